#pragma once
// The credential store with the Windows names: secrets kept by target name for
// this user. Where the session offers the desktop's secret service (a D-Bus
// session bus), a secret lives there; otherwise, or when the service refuses,
// in a file of the program folder that only the user may read or write
// (credentials.dat, mode 0600, replaced whole on every change). Reading looks
// in the secret service first, then in the file; a secret written to the
// service leaves the file.
#include "platform/base/windef.h"

#include <string>

#define CRED_TYPE_GENERIC 1
#define CRED_PERSIST_SESSION 1
#define CRED_PERSIST_LOCAL_MACHINE 2
#define CRED_PERSIST_ENTERPRISE 3
#define CRED_MAX_CREDENTIAL_BLOB_SIZE 2560
#define CRED_MAX_GENERIC_TARGET_NAME_LENGTH 32767

#ifndef ERROR_NOT_FOUND
#define ERROR_NOT_FOUND 1168L
#endif
#ifndef ERROR_NO_SUCH_LOGON_SESSION
#define ERROR_NO_SUCH_LOGON_SESSION 1312L
#endif

typedef struct _CREDENTIAL_ATTRIBUTE {
    LPSTR Keyword;
    DWORD Flags;
    DWORD ValueSize;
    LPBYTE Value;
} CREDENTIAL_ATTRIBUTE, *PCREDENTIAL_ATTRIBUTE;

typedef struct _CREDENTIAL {
    DWORD Flags;
    DWORD Type;
    LPSTR TargetName;
    LPSTR Comment;
    FILETIME LastWritten;
    DWORD CredentialBlobSize;
    LPBYTE CredentialBlob;
    DWORD Persist;
    DWORD AttributeCount;
    PCREDENTIAL_ATTRIBUTE Attributes;
    LPSTR TargetAlias;
    LPSTR UserName;
} CREDENTIAL, *PCREDENTIAL, CREDENTIALA, *PCREDENTIALA;

// Only generic credentials are kept: the target name and the blob (up to
// CRED_MAX_CREDENTIAL_BLOB_SIZE bytes, NULs allowed). Other types answer
// ERROR_INVALID_PARAMETER; a store that cannot be written ERROR_NO_SUCH_LOGON_SESSION.
BOOL CredWrite(PCREDENTIAL Credential, DWORD Flags);
// *Credential is one block for CredFree; ERROR_NOT_FOUND when there is none.
BOOL CredRead(LPCSTR TargetName, DWORD Type, DWORD Flags, PCREDENTIAL* Credential);
BOOL CredDelete(LPCSTR TargetName, DWORD Type, DWORD Flags);
void CredFree(PVOID Buffer);

namespace pl::cred {
enum class Store { None, SecretService, PrivateFile };
// Where the last successful CredWrite put its secret.
Store LastWriteStore();
// The host path of the fallback file (it may not exist).
std::string PrivateFilePath();
} // namespace pl::cred
