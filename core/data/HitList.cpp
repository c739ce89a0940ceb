// CHitList and its array.
#include "core/data/HitList.h"

#include <new>

IMPLEMENT_DYNAMIC(CTextLocationArray, CObject)
IMPLEMENT_DYNAMIC(CHitList, CObject)
IMPLEMENT_FIXED_ALLOC(CTextLocationArray, 64)
IMPLEMENT_FIXED_ALLOC(CHitList, 64)

long CTextLocationArray::s_nAllocations = 0;

namespace {
// Runs the destructors only; the storage is released separately.
void DestroyAll(CTextLocation* data, int count) {
    for (int i = 0; i < count; ++i)
        data[i].~CTextLocation();
}

// Most lists hold a few locations: their storage comes from equal-sized units.
constexpr int kSmall = 8;
// The allocator is never deleted, so lists destroyed while the program exits can still give their
// units back.
CFixedAlloc& SmallStorage() {
    static CFixedAlloc* s_alloc = new CFixedAlloc(sizeof(CTextLocation) * kSmall, 256);
    return *s_alloc;
}
// Gives raw storage, in which the caller constructs the elements. Any count up to 8 takes a whole
// unit.
CTextLocation* NewStorage(int nCount) {
    if (nCount <= kSmall)
        return static_cast<CTextLocation*>(SmallStorage().Alloc());
    return static_cast<CTextLocation*>(
        ::operator new(sizeof(CTextLocation) * static_cast<size_t>(nCount), std::nothrow));
}
// nCount must be the capacity the storage was requested with, not the number of elements in use,
// because it decides which allocator gets the block back.
void DeleteStorage(CTextLocation* data, int nCount) {
    if (data && nCount <= kSmall)
        SmallStorage().Free(data);
    else
        ::operator delete(data);
}
} // namespace

CTextLocationArray::~CTextLocationArray() {
    DestroyAll(m_pData, m_nSize);
    DeleteStorage(m_pData, m_nMaxSize);
}

// Has four cases: release everything at 0, make first storage of exactly the size asked for,
// adjust within the capacity, or move to larger storage. Shrinking to a size above 0 keeps the
// capacity.
void CTextLocationArray::SetSize(int nNewSize) {
    if (nNewSize < 0)
        nNewSize = 0;
    if (nNewSize == 0) {
        DestroyAll(m_pData, m_nSize);
        DeleteStorage(m_pData, m_nMaxSize);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (!m_pData) {
        m_pData = NewStorage(nNewSize);
        if (!m_pData)
            AfxThrowMemoryException();
        ++s_nAllocations;
        for (int i = 0; i < nNewSize; ++i)
            new (&m_pData[i]) CTextLocation;
        m_nSize = m_nMaxSize = nNewSize;
        return;
    }
    if (nNewSize <= m_nMaxSize) {
        for (int i = m_nSize; i < nNewSize; ++i)
            new (&m_pData[i]) CTextLocation;
        if (nNewSize < m_nSize)
            DestroyAll(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
        return;
    }
    // With CHitList's step of 10, adding one by one gives capacities 1, 11 and 21: the second
    // element needs max(2, 1 + 10) = 11, the twelfth max(12, 11 + 10) = 21.
    const int grow = m_nGrowBy > 0 ? m_nGrowBy : 1;
    const int newMax = nNewSize > m_nMaxSize + grow ? nNewSize : m_nMaxSize + grow;
    CTextLocation* data = NewStorage(newMax);
    if (!data)
        AfxThrowMemoryException();
    ++s_nAllocations;
    for (int i = 0; i < m_nSize; ++i) {
        new (&data[i]) CTextLocation(m_pData[i]);
        m_pData[i].~CTextLocation();
    }
    for (int i = m_nSize; i < nNewSize; ++i)
        new (&data[i]) CTextLocation;
    // The old capacity is still needed here, so m_nMaxSize changes only afterwards.
    DeleteStorage(m_pData, m_nMaxSize);
    m_pData = data;
    m_nSize = nNewSize;
    m_nMaxSize = newMax;
}

void CTextLocationArray::SetAtGrow(int nIndex, const CTextLocation& element) {
    if (nIndex < 0)
        return;
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1);
    m_pData[nIndex] = element;
}

// If the array can't be allocated, m_pArray stays null and the methods treat the list as empty.
CHitList::CHitList() : m_pArray(new (std::nothrow) CTextLocationArray) {
    if (m_pArray)
        m_pArray->SetGrowBy(10);
}

CHitList::~CHitList() {
    delete m_pArray;
}

void CHitList::Add(const CTextLocation& location) {
    if (m_pArray)
        m_pArray->SetAtGrow(m_pArray->GetSize(), location);
}

CTextLocation* CHitList::GetFirst() {
    m_nCursor = 0;
    return GetNext();
}

// The pointer leads into the array's storage, so it is good only until the list grows, shrinks or
// is emptied.
CTextLocation* CHitList::GetNext() {
    if (!m_pArray || m_nCursor >= m_pArray->GetSize() || !m_pArray->GetData())
        return nullptr;
    return &m_pArray->GetData()[m_nCursor++];
}

int CHitList::GetSize() const {
    return m_pArray ? m_pArray->GetSize() : 0;
}

// A negative index converted to unsigned becomes very large and fails the same bound check.
CTextLocation* CHitList::GetAt(unsigned int nIndex) const {
    if (!m_pArray || nIndex >= static_cast<unsigned int>(m_pArray->GetSize()))
        return nullptr;
    return &m_pArray->GetData()[nIndex];
}

void CHitList::CopyTo(CHitList* pDest) const {
    if (!pDest || !m_pArray || !pDest->m_pArray || pDest == this)
        return;
    // Dropping the old storage first makes SetSize allocate exactly the source's size. Copying a
    // list to itself would lose its contents here, hence the test above.
    pDest->m_pArray->RemoveAll();
    pDest->m_pArray->SetSize(m_pArray->GetSize());
    for (int i = 0; i < m_pArray->GetSize(); ++i)
        pDest->m_pArray->GetData()[i] = m_pArray->GetData()[i];
}

void CHitList::SetSize(int nNewSize) {
    if (m_pArray)
        m_pArray->SetSize(nNewSize);
}

void CHitList::RemoveAll() {
    if (m_pArray)
        m_pArray->RemoveAll();
}
