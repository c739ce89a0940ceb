/*
 * Adds a built-in cursor to the MFC object list. The cursor holds the node to be returned next, so
 * both removal methods step it forward when it stands on the node they take out. RemoveFirst hands
 * the object to the caller, while DeleteAt destroys it.
 */
#include "core/data/OVList.h"

IMPLEMENT_DYNAMIC(COVList, CObList)

CObject* COVList::GetFirst() {
    m_posCursor = GetHeadPosition();
    return GetNext();
}

CObject* COVList::GetNext() {
    if (!m_posCursor)
        return NULL;
    return CObList::GetNext(m_posCursor);
}

CObject* COVList::RemoveFirst() {
    if (CObList::IsEmpty())
        return NULL;
    // The cursor must not keep pointing at a node that is gone.
    if (m_posCursor == GetHeadPosition()) {
        POSITION pos = m_posCursor;
        CObList::GetNext(pos);
        m_posCursor = pos;
    }
    return RemoveHead();
}

void COVList::Add(CObject* pObject) {
    AddTail(pObject);
}

CObject* COVList::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return NULL;
    // FindIndex walks from the head, so looping over GetAt takes quadratic time.
    POSITION pos = FindIndex(nIndex);
    return pos ? CObList::GetAt(pos) : NULL;
}

void* COVList::DeleteAt(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount())
        return NULL;
    POSITION pos = FindIndex(nIndex);
    if (!pos)
        return NULL;
    if (pos == m_posCursor) {
        POSITION next = pos;
        CObList::GetNext(next);
        m_posCursor = next;
    }
    CObject* p = CObList::GetAt(pos);
    RemoveAt(pos);
    delete p;
    return p;
}
