#include "core/data/WayBackList.h"

CWayBackList::~CWayBackList() {
    DeleteAll();
}

void CWayBackList::Push(COVStateObj* pState) {
    try {
        AddHead(pState);
    } catch (...) {
        // The list owns the state from the call on, even when it could not keep it.
        delete pState;
        throw;
    }
    while (GetCount() > MaxStates)
        delete static_cast<COVStateObj*>(RemoveTail());
}

COVStateObj* CWayBackList::Pop() {
    if (IsEmpty())
        return NULL;
    return static_cast<COVStateObj*>(RemoveHead());
}

void CWayBackList::DeleteAll() {
    while (!IsEmpty())
        delete static_cast<COVStateObj*>(RemoveHead());
}
