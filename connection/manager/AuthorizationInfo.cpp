/*
 * Holds the user id, password, realm and host of one HTTP login in fixed-size fields and keeps
 * them in the settings as a single text, "credentials,host,realm". The credentials are the Base64
 * form of "user:password", built by `Recompute`. The default constructor reads that text back and
 * splits it; the other one fills the fields from its arguments. Setters change their own field
 * only, so the credentials keep their earlier value until `Save`, which recomputes them before
 * storing.
 */
#include "connection/manager/AuthorizationInfo.h"

#include "connection/settings/netvcmn.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Cuts text that is too long to N - 1 characters and ends it with a zero; null gives an empty
// field.
template <size_t N> void Put(char (&field)[N], LPCSTR text) {
    const size_t n = text ? std::strlen(text) : 0;
    const size_t kept = n < N - 1 ? n : N - 1;
    if (kept)
        std::memcpy(field, text, kept);
    field[kept] = 0;
}

int Value(char c) {
    // `strchr` also finds the ending zero, which would give 64, so a zero character is sorted out
    // first. Characters outside the alphabet, the padding included, count as 0.
    const char* at = c ? std::strchr(kAlphabet, c) : nullptr;
    return at ? static_cast<int>(at - kAlphabet) : 0;
}

// Returns 0 when copied and 1 when not. `size` leaves out the ending zero, so the buffer needs
// size + 1 bytes. Text that is too long empties the buffer.
int Copy(const char* field, char* buffer, int size) {
    if (!buffer)
        return 1;
    const int n = static_cast<int>(std::strlen(field));
    if (size < 0 || n > size) {
        if (size >= 0)
            buffer[0] = 0;
        return 1;
    }
    std::memcpy(buffer, field, n + 1);
    return 0;
}

} // namespace

CString CAuthorizationInfo::Base64Encode(const CString& text) {
    CString out;
    const auto* p = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(text));
    const int n = text.GetLength();
    for (int i = 0; i < n; i += 3) {
        const int left = n - i;
        // Three bytes make 24 bits, read out as four groups of 6. "Hi" is 48 69, so v is 486900
        // hex, the groups are 18, 6 and 36, and the result is "SGk=".
        const unsigned v =
            (p[i] << 16) | (left > 1 ? p[i + 1] << 8 : 0) | (left > 2 ? p[i + 2] : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

CString CAuthorizationInfo::Base64Decode(const CString& text) {
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i + 4 <= n; i += 4) {
        const char g[4] = {text[i], text[i + 1], text[i + 2], text[i + 3]};
        // Each pad means one byte less: "SGk=" has one and gives 2 bytes. A last group of fewer
        // than four characters is ignored.
        const int pads = (g[3] == '=') + (g[2] == '=' && g[3] == '=');
        const unsigned v =
            (Value(g[0]) << 18) | (Value(g[1]) << 12) | (Value(g[2]) << 6) | Value(g[3]);
        const char bytes[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                               static_cast<char>(v)};
        for (int k = 0; k < 3 - pads; ++k) {
            if (!bytes[k])
                return out; // appended as text: a zero ends it
            out += bytes[k];
        }
    }
    return out;
}

CAuthorizationInfo::CAuthorizationInfo(LPCSTR userId, LPCSTR password, LPCSTR realm, LPCSTR host) {
    Put(m_userId, userId);
    Put(m_password, password);
    Put(m_realm, realm);
    Put(m_host, host);
    // Works on the fields, so the credentials match the id and password as cut to size.
    Recompute();
}

CAuthorizationInfo::CAuthorizationInfo() {
    const CString stored = dlrGetAuthorization();
    const int comma = stored.Find(',');
    if (stored.IsEmpty() || comma < 0)
        return;
    Put(m_credentials, stored.Left(comma));
    const CString decoded = Base64Decode(m_credentials);
    // The first colon splits, so a password may contain colons but a user id may not.
    if (const int colon = decoded.Find(':'); colon >= 0) {
        Put(m_userId, decoded.Left(colon));
        Put(m_password, decoded.Mid(colon + 1));
    }
    const CString rest = stored.Mid(comma + 1);
    // Commas after the second one stay in the realm.
    if (const int second = rest.Find(','); second >= 0) {
        Put(m_host, rest.Left(second));
        Put(m_realm, rest.Mid(second + 1));
    }
}

void CAuthorizationInfo::SetUserId(LPCSTR text) {
    Put(m_userId, text);
}
void CAuthorizationInfo::SetPassword(LPCSTR text) {
    Put(m_password, text);
}
void CAuthorizationInfo::SetRealm(LPCSTR text) {
    Put(m_realm, text);
}
void CAuthorizationInfo::SetHost(LPCSTR text) {
    Put(m_host, text);
}

int CAuthorizationInfo::GetUserId(char* buffer, int size) const {
    return Copy(m_userId, buffer, size);
}
int CAuthorizationInfo::GetHost(char* buffer, int size) const {
    return Copy(m_host, buffer, size);
}
int CAuthorizationInfo::GetUserIdPasswordBase64(char* buffer, int size) const {
    return Copy(m_credentials, buffer, size);
}

void CAuthorizationInfo::Recompute() {
    CString pair;
    pair.Format("%s:%s", m_userId, m_password);
    Put(m_credentials, Base64Encode(pair));
}

void CAuthorizationInfo::Save() {
    Recompute();
    CString value;
    value.Format("%s,%s,%s", m_credentials, m_host, m_realm);
    dlrSetAuthorization(value);
}
