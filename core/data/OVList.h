#pragma once
// An owning list of objects with one built-in iteration cursor.
#include "platform/afx/afx.h"

class COVList : public CObList {
    DECLARE_DYNAMIC(COVList)
public:
    COVList() : CObList(10) {}

    int GetCount() const { return static_cast<int>(CObList::GetCount()); }
    BOOL IsEmpty() const { return CObList::IsEmpty() ? TRUE : FALSE; }
    // The cursor: GetFirst starts it at the head, GetNext walks it; one
    // iteration per list at a time.
    CObject* GetFirst();
    CObject* GetNext();
    using CObList::GetNext;
    CObject* RemoveFirst();
    virtual void Add(CObject* pObject);
    CObject* GetAt(int nIndex) const;
    // Removes and deletes the element; non-NULL (not to be used) when one was found.
    void* DeleteAt(int nIndex);

protected:
    POSITION m_posCursor = NULL;
};
