// Passwords and the authorisation record: in the user's secret store, with
// only a reference in the settings. Values that earlier versions kept in
// their scrambled form are still read, and moved into the store when met.
#include "connection/settings/SettingsStore.h"
#include "connection/settings/netvcmn.h"

#include "platform/base/crt_rand.h"
#include "platform/cred/wincred.h"

#include <cstring>

namespace netvcmn {

// Never a scrambled password's form: unscrambled it gives control characters.
const char kSecretReference[] = "*in secret store*";

namespace {

// The old format's generator start; only ever used to read what it wrote.
constexpr unsigned kLegacyScrambleSeed = 1997;

std::string Target(const char* isp, const std::string& key) {
    std::string t = "Netvora\\" + ProgramName() + "\\";
    if (isp) {
        for (const char* p = isp; *p; ++p)
            if (*p != ' ')
                t += *p;
        t += "\\";
    }
    return t + key;
}

bool StoreSecret(const std::string& target, const std::string& value) {
    CREDENTIAL c{};
    c.Type = CRED_TYPE_GENERIC;
    c.TargetName = const_cast<LPSTR>(target.c_str());
    c.CredentialBlobSize = static_cast<DWORD>(value.size());
    c.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(value.data()));
    c.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWrite(&c, 0) != FALSE;
}

std::optional<std::string> LoadSecret(const std::string& target) {
    PCREDENTIAL c = nullptr;
    if (!CredRead(target.c_str(), CRED_TYPE_GENERIC, 0, &c))
        return std::nullopt;
    std::string value(reinterpret_cast<const char*>(c->CredentialBlob), c->CredentialBlobSize);
    CredFree(c);
    return value;
}

bool IsAuthorization(const std::string& key) {
    return CString(key.c_str()).CompareNoCase("Authorization") == 0;
}

// The record's plain form: Base64 credentials (or none), then a comma.
bool IsPlainAuthorization(const std::string& v) {
    const size_t comma = v.find(',');
    if (comma == std::string::npos)
        return false;
    for (size_t i = 0; i < comma; ++i) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!base64)
            return false;
    }
    return true;
}

std::string FromLegacy(const std::string& key, const std::string& stored) {
    if (IsAuthorization(key) && IsPlainAuthorization(stored))
        return stored;
    return LegacyScramble(stored);
}

int WriteBack(Source source, const char* isp, const std::string& key, const std::string& value) {
    return source == Source::Ini ? WriteIni(isp, key.c_str(), value)
                                 : WriteRaw(isp, key.c_str(), value);
}

} // namespace

std::string LegacyScramble(const std::string& text) {
    pl::CrtRand generator(kLegacyScrambleSeed);
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ (generator.Next() & 0xFF));
    return out;
}

bool IsSecretKey(const char* isp, const std::string& key) {
    if (!isp)
        return IsAuthorization(key);
    return CString(key.c_str()).Left(8).CompareNoCase("Password") == 0;
}

std::string ReadSecret(const char* isp, const std::string& key) {
    const Stored stored = ReadRaw(isp, key.c_str());
    if (stored.value.empty())
        return "";
    const std::string target = Target(isp, key);
    if (stored.value == kSecretReference)
        return LoadSecret(target).value_or("");
    // Kept the old way: into the store, and the reference where the old form was.
    const std::string plain = FromLegacy(key, stored.value);
    if (StoreSecret(target, plain))
        WriteBack(stored.source, isp, key, kSecretReference);
    return plain;
}

int WriteSecret(const char* isp, const std::string& key, const std::string& value) {
    if (value.size() > ReadLimit(key))
        return ERROR_INVALID_PARAMETER;
    const std::string target = Target(isp, key);
    if (value.empty()) {
        CredDelete(target.c_str(), CRED_TYPE_GENERIC, 0);
        return WriteRaw(isp, key.c_str(), "");
    }
    if (!StoreSecret(target, value)) {
        const DWORD e = GetLastError();
        return e ? static_cast<int>(e) : ERROR_ACCESS_DENIED;
    }
    return WriteRaw(isp, key.c_str(), kSecretReference);
}

void MigrateSecret(const char* isp, const std::string& key, const std::string& iniValue) {
    if (iniValue == kSecretReference) {
        WriteRaw(isp, key.c_str(), kSecretReference);
        return;
    }
    if (StoreSecret(Target(isp, key), FromLegacy(key, iniValue))) {
        WriteRaw(isp, key.c_str(), kSecretReference);
        WriteIni(isp, key.c_str(), kSecretReference);
    } else {
        // No store to be had: the old form moves as it is, still readable.
        WriteRaw(isp, key.c_str(), iniValue);
    }
}

} // namespace netvcmn

using namespace netvcmn;

extern "C" {

CString dlrGetPassword(LPCSTR isp, LPCSTR entry) {
    if (!isp)
        return CString();
    return ReadSecret(isp, std::string("Password-") + (entry ? entry : ""));
}

int dlrSetPassword(LPCSTR isp, LPCSTR value, LPCSTR entry) {
    if (!isp)
        return ERROR_INVALID_PARAMETER;
    return WriteSecret(isp, std::string("Password-") + (entry ? entry : ""), value ? value : "");
}

CString dlrGetAuthorization() {
    return ReadSecret(nullptr, "Authorization");
}

int dlrSetAuthorization(LPCSTR value) {
    return WriteSecret(nullptr, "Authorization", value ? value : "");
}

} // extern "C"
