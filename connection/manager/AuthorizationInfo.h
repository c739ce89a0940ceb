#pragma once
// The online service's credentials: user identifier, password, realm and the
// host they are for, with the Base64 form of "user:password" that goes into
// HTTP Basic authorisation. Texts longer than a field are cut to it.
#include "platform/afx/afx_string.h"

class CAuthorizationInfo {
public:
    CAuthorizationInfo(LPCSTR userId, LPCSTR password, LPCSTR realm, LPCSTR host);
    // Loads the record the settings keep.
    CAuthorizationInfo();
    ~CAuthorizationInfo() = default;

    void SetUserId(LPCSTR text);
    void SetPassword(LPCSTR text);
    void SetRealm(LPCSTR text);
    void SetHost(LPCSTR text);
    CString GetUserId() const { return CString(m_userId); }
    CString GetPassword() const { return CString(m_password); }
    CString GetRealm() const { return CString(m_realm); }
    CString GetHost() const { return CString(m_host); }
    CString GetUserIdPasswordBase64() const { return CString(m_credentials); }
    // 0 and the field when it has at most size characters (the buffer holds
    // size + 1 bytes); otherwise 1 and an empty buffer.
    int GetUserId(char* buffer, int size) const;
    int GetHost(char* buffer, int size) const;
    int GetUserIdPasswordBase64(char* buffer, int size) const;

    // Recomputes the credentials and stores "credentials,host,realm" in the settings.
    void Save();

    // The Base64 of RFC 2045 with "=" padding, and back (up to a short group).
    static CString Base64Encode(const CString& text);
    static CString Base64Decode(const CString& text);

private:
    void Recompute();

    char m_userId[30] = {};
    char m_password[30] = {};
    char m_realm[30] = {};
    char m_host[256] = {};
    char m_credentials[256] = {};
};
