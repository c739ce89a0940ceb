/*
 * Holds the elements in a std::vector and keeps MFC's notion of capacity beside it in m_nMaxSize.
 * SetSize, Append and both InsertAt forms call Reserve before the vector lengthens, so the growth
 * rule sits in one place; Add gets there through SetAtGrow. GetAt, SetAt and ElementAt check the
 * index through Check. Bad arguments go to CollectionFault, and the code after such a call relies
 * on it not returning.
 */
#pragma once
// The growable array behind CObArray, CStringArray, CDWordArray and the other
// arrays: indexes from 0, SetSize/Add/InsertAt/RemoveAt as MFC has them, and
// MFC's growth (the first storage exactly the size asked for, later the larger
// of the size asked for and the capacity plus the grow-by count).
#include "platform/afx/afx_object.h"
#include "platform/afx/position.h"

#include <algorithm>
#include <vector>

namespace pl::afx {

template <class T, class Arg = const T&> class BasicArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // A negative nGrowBy keeps the earlier step. Shrinking leaves m_nMaxSize alone, so growing
    // back within it reserves nothing; added elements are T(), which is zero for numbers and
    // pointers.
    void SetSize(int nNewSize, int nGrowBy = -1) {
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        if (nNewSize < 0)
            CollectionFault("array size");
        Reserve(nNewSize);
        m_data.resize(static_cast<size_t>(nNewSize), T());
    }
    void FreeExtra() {
        m_data.shrink_to_fit();
        m_nMaxSize = GetSize();
    }
    // The capacity returns to 0, so the next growth again takes exactly the size asked for;
    // SetSize(0) would keep the old capacity.
    void RemoveAll() {
        m_data.clear();
        m_data.shrink_to_fit();
        m_nMaxSize = 0;
    }

    T GetAt(int nIndex) const { return m_data[Check(nIndex)]; }
    void SetAt(int nIndex, Arg newElement) { m_data[Check(nIndex)] = newElement; }
    T& ElementAt(int nIndex) { return m_data[Check(nIndex)]; }
    const T* GetData() const { return m_data.data(); }
    T* GetData() { return m_data.data(); }

    void SetAtGrow(int nIndex, Arg newElement) {
        if (nIndex < 0)
            CollectionFault("array index");
        if (nIndex >= GetSize()) {
            T copy(newElement); // the element may live in this array
            SetSize(nIndex + 1);
            m_data[nIndex] = copy;
            return;
        }
        m_data[nIndex] = newElement;
    }
    int Add(Arg newElement) {
        const int at = GetSize();
        SetAtGrow(at, newElement);
        return at;
    }
    int Append(const BasicArray& src) {
        const int at = GetSize();
        // src may be this array, so its elements are copied out before the storage can move.
        const std::vector<T> copy(src.m_data);
        Reserve(at + static_cast<int>(copy.size()));
        m_data.insert(m_data.end(), copy.begin(), copy.end());
        return at;
    }
    void Copy(const BasicArray& src) {
        if (&src == this)
            return;
        m_data = src.m_data;
        // The vector may keep larger storage than src needs, so the recorded capacity can rise
        // here but not fall.
        m_nMaxSize = std::max(m_nMaxSize, GetSize());
    }

    T operator[](int nIndex) const { return GetAt(nIndex); }
    T& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, Arg newElement, int nCount = 1) {
        if (nIndex < 0 || nCount < 0)
            CollectionFault("array index");
        if (nCount == 0)
            return;
        T copy(newElement);
        if (nIndex >= GetSize()) {
            // Starting past the end leaves a gap of T() elements: with 2 elements, InsertAt(4, x,
            // 2) gives size 6, where 2 and 3 are T() and 4 and 5 are x.
            SetSize(nIndex + nCount);
            std::fill(m_data.begin() + nIndex, m_data.end(), copy);
            return;
        }
        Reserve(GetSize() + nCount);
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), copy);
    }
    void InsertAt(int nStartIndex, BasicArray* pNewArray) {
        if (nStartIndex < 0 || !pNewArray)
            CollectionFault("array index");
        const std::vector<T> copy(pNewArray->m_data);
        // An empty source changes nothing, even when nStartIndex lies past the end.
        if (copy.empty())
            return;
        if (nStartIndex > GetSize())
            SetSize(nStartIndex);
        Reserve(GetSize() + static_cast<int>(copy.size()));
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(int nIndex, int nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize())
            CollectionFault("array index");
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

protected:
    size_t Check(int nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize())
            CollectionFault("array index");
        return static_cast<size_t>(nIndex);
    }
    // With the default step, adding one element at a time gives capacities 1, 5, 9: the first is
    // exact, then each step is at least 4 and at most 1024, an eighth of the size in between. A
    // grow-by of 0 also means this automatic step.
    void Reserve(int nNewSize) {
        if (nNewSize <= m_nMaxSize)
            return;
        int newMax = nNewSize;
        if (m_nMaxSize > 0) {
            int grow = m_nGrowBy;
            if (grow <= 0)
                grow = std::min(1024, std::max(4, GetSize() / 8));
            newMax = std::max(nNewSize, m_nMaxSize + grow);
        }
        m_data.reserve(static_cast<size_t>(newMax));
        m_nMaxSize = newMax;
    }

    std::vector<T> m_data;
    int m_nMaxSize = 0;
    int m_nGrowBy = -1;
};

} // namespace pl::afx
