#pragma once
// A URL transfer as the caller asks for it, and the entry the connection
// manager keeps for it while the transfer library works on it. Both cross
// the libraries as plain records.
#include "connection/manager/NetvoraStatus.h"
#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_string.h"

#include <cstdint>

class CNetvora;
struct CRequestUrlEntry;

// Called with the entry (as a pointer-sized number) and 0; it reads the
// state from the entry's status and must not delete the entry.
typedef void (*NETVORA_REQUEST_CALLBACK)(intptr_t entry, intptr_t unused);

// Made, filled and owned by the caller, and kept unchanged until the last
// callback of its transfer.
struct CRequestUrl {
    CString* m_pURL = nullptr;         // scheme://host[:port]/object
    CString* m_pDestination = nullptr; // full path of the file to make or replace
    NETVORA_REQUEST_CALLBACK m_pCallback = nullptr;
    DWORD m_dwReserved = 0;                      // neither read nor written by the family
    CMapStringToString* m_pPostFields = nullptr; // null: a GET
};

// Owned by the manager's queue; its status is its own.
struct CRequestUrlEntry {
    CRequestUrlEntry(CRequestUrl* request, CNetvora* manager)
        : m_pRequest(request), m_pStatus(new CStatus), m_pNetvora(manager) {}
    ~CRequestUrlEntry() { delete m_pStatus; }
    CRequestUrlEntry(const CRequestUrlEntry&) = delete;
    CRequestUrlEntry& operator=(const CRequestUrlEntry&) = delete;

    CRequestUrl* m_pRequest;
    CStatus* m_pStatus;
    CNetvora* m_pNetvora;
    long m_lTotalBytes = -1; // Content-Length once the head arrived; -1 unknown
    long m_lBytesSoFar = 0;  // body bytes written to the file
    // Beyond the five shared words: called by the transfer library once the
    // transfer has ended and none of its callbacks runs any more, so that
    // the manager can let the entry go. Null: the entry stays with its owner.
    void (*m_pfnFinished)(CRequestUrlEntry* entry) = nullptr;
};
