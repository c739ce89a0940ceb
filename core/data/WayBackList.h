#pragma once
// One of the frame's two history lists; the head is the newest state.
#include "core/data/OVStateObj.h"

class CWayBackList : public CObList {
public:
    enum { MaxStates = 30 };

    CWayBackList() : CObList(10) {}
    ~CWayBackList() override;
    CWayBackList(const CWayBackList&) = delete;
    CWayBackList& operator=(const CWayBackList&) = delete;

    // Takes the state (NULL: an empty entry); the oldest beyond 30 is deleted.
    void Push(COVStateObj* pState);
    // Hands the head to the caller; NULL when empty or for an empty entry.
    COVStateObj* Pop();
    // Pops and deletes every state.
    void DeleteAll();
};
