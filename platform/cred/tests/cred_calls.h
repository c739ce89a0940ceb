#pragma once
// The credential calls as the tests use them: a blob in, a blob (or the
// error) out.
#include "platform/cred/wincred.h"

#include <gtest/gtest.h>

#include <string>

inline BOOL Write(const std::string& target, const std::string& blob) {
    CREDENTIAL c{};
    c.Type = CRED_TYPE_GENERIC;
    c.TargetName = const_cast<LPSTR>(target.c_str());
    c.CredentialBlobSize = static_cast<DWORD>(blob.size());
    c.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(blob.data()));
    c.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWrite(&c, 0);
}

// The blob, or "<error n>".
inline std::string Read(const std::string& target) {
    PCREDENTIAL c = nullptr;
    if (!CredRead(target.c_str(), CRED_TYPE_GENERIC, 0, &c))
        return "<error " + std::to_string(GetLastError()) + ">";
    std::string blob(reinterpret_cast<const char*>(c->CredentialBlob), c->CredentialBlobSize);
    EXPECT_STREQ(c->TargetName, target.c_str());
    CredFree(c);
    return blob;
}
