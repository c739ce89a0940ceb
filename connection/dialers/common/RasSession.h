#pragma once
// The dial-up connection a plug-in holds: listing the phone book, dialling
// an entry with its credentials, watching and hanging up. A connection that
// another program made is adopted to watch it, but it stays that program's:
// it is reported as the provider's own and never hung up from here.
#include "platform/afx/afx_string.h"
#include "platform/ras/ras.h"

#include <vector>

class CRasSession {
public:
    // The phone book's entry names; FALSE when it cannot be read.
    static BOOL ListEntries(std::vector<CString>* names, BOOL* outOfMemory = nullptr);
    // The user name and password saved with an entry (empty when none).
    static void SavedCredentials(LPCSTR entry, CString* user, CString* password);
    // The credentials the settings keep for a session of a provider, each one
    // that is empty filled from those saved with the entry.
    static void ShownCredentials(LPCSTR isp, LPCSTR entry, CString* user, CString* password);

    // Dials entry synchronously; FALSE on failure (the partial line is freed).
    BOOL Dial(LPCSTR entry, LPCSTR user, LPCSTR password);
    // 16424 our line is up, 16422 a line another program made is up (adopted
    // now if none was held), 16425 none.
    int State();
    // Hangs up the line this plug-in dialled: 16401; a failing hang-up 16391
    // (the handle is kept); a line of another program's is let be: 16427.
    // waitUntilGone: ask until the system no longer knows the handle.
    int HangUp(BOOL waitUntilGone = FALSE);
    BOOL Holds() const { return m_hConn != nullptr; }
    BOOL Ours() const { return m_bOurs; }

private:
    HRASCONN m_hConn = nullptr;
    BOOL m_bOurs = FALSE;
};
