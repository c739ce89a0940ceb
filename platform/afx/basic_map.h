/*
 * Chains heap-allocated pairs from a vector of buckets, a key's bucket being its hash modulo
 * m_nHashTableSize. Lookup, operator[] and SetAt go through Find, and a missing key is added by
 * operator[] alone, which also allocates the table on first use. A walk starts with
 * GetStartPosition and goes on through GetNextAssoc until the position turns NULL.
 */
#pragma once
// The hash map behind CMapStringToString and the other maps: MFC's hash
// functions and bucket count (17 unless InitHashTable says otherwise), new
// keys at the front of their bucket, and GetNextAssoc walking the buckets in
// order, so that walks (and the archives written from them) come out in the
// same order as before.
#include "platform/afx/afx_object.h"
#include "platform/afx/afx_string.h"
#include "platform/afx/position.h"

#include <vector>

namespace pl::afx {

// Multiplies by 33 and adds each character: "ab" gives 97, then 97 * 33 + 98 = 3299, which is
// bucket 1 of 17. Where char is signed, bytes from 0x80 up add a negative number. NULL hashes to
// 0, like an empty string.
inline UINT HashKey(LPCTSTR key) {
    UINT nHash = 0;
    if (key)
        while (*key)
            nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(*key++));
    return nHash;
}
// The address is cut to 32 bits before the shift, so 0x1000 and 0x100F both hash to 0x100.
inline UINT HashKey(const void* key) {
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(key)) >> 4;
}
inline UINT HashKey(WORD key) {
    return static_cast<UINT>(key) >> 4;
}

template <class K, class KArg, class V, class VArg> class BasicMap : public CObject {
    struct Assoc {
        Assoc* next;
        UINT hash;
        K key;
        V value;
    };

public:
    BasicMap() = default;
    explicit BasicMap(int /*nBlockSize*/) {}
    ~BasicMap() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(KArg key, V& rValue) const {
        const Assoc* a = Find(key);
        if (!a)
            return FALSE;
        rValue = a->value;
        return TRUE;
    }
    // Reading a missing key this way adds it with V(); Lookup leaves the map alone. The reference
    // outlives later insertions, since pairs don't move, and ends with its key.
    V& operator[](KArg key) {
        if (Assoc* a = Find(key))
            return a->value;
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, nullptr);
        const UINT h = HashKey(key);
        Assoc*& head = m_buckets[h % m_nHashTableSize];
        head = new Assoc{head, h, K(key), V()};
        ++m_nCount;
        return head->value;
    }
    void SetAt(KArg key, VArg newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(KArg key) {
        if (m_buckets.empty())
            return FALSE;
        // link points at the pointer that leads to the pair, so the first pair of a bucket is
        // unhooked like any other.
        for (Assoc** link = &m_buckets[HashKey(key) % m_nHashTableSize]; *link;
             link = &(*link)->next) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->next;
                delete gone;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll() {
        for (Assoc*& head : m_buckets)
            for (Assoc* a = head; a;) {
                Assoc* next = a->next;
                delete a;
                a = next;
            }
        // The table goes but m_nHashTableSize stays, so the next insertion allocates the same
        // number of buckets.
        m_buckets.clear();
        m_nCount = 0;
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, K& rKey, V& rValue) const {
        const Assoc* a = reinterpret_cast<const Assoc*>(rNextPosition);
        if (!rNextPosition || m_buckets.empty())
            CollectionFault("map position");
        if (rNextPosition == BEFORE_START_POSITION) {
            a = nullptr;
            for (UINT b = 0; b < m_nHashTableSize && !a; ++b)
                a = m_buckets[b];
            if (!a)
                CollectionFault("map position");
        }
        // The position names the pair to be returned next, so the following one is found now:
        // first down the chain, then in later buckets. The pair just returned may be removed
        // during a walk, but not the one the position names.
        const Assoc* next = a->next;
        for (UINT b = a->hash % m_nHashTableSize + 1; !next && b < m_nHashTableSize; ++b)
            next = m_buckets[b];
        rNextPosition = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
        rKey = a->key;
        rValue = a->value;
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Takes effect while the map is empty, as in MFC.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
        // A size of 0 is ignored, as it would make the modulo divide by zero.
        if (m_nCount != 0 || hashSize == 0)
            return;
        m_buckets.clear();
        m_nHashTableSize = hashSize;
        if (bAllocNow)
            m_buckets.assign(m_nHashTableSize, nullptr);
    }

private:
    const Assoc* Find(KArg key) const {
        if (m_buckets.empty())
            return nullptr;
        for (const Assoc* a = m_buckets[HashKey(key) % m_nHashTableSize]; a; a = a->next)
            if (a->key == key)
                return a;
        return nullptr;
    }
    Assoc* Find(KArg key) {
        return const_cast<Assoc*>(static_cast<const BasicMap*>(this)->Find(key));
    }

    // Either empty or exactly m_nHashTableSize long, which the indexing relies on.
    std::vector<Assoc*> m_buckets;
    UINT m_nHashTableSize = 17;
    int m_nCount = 0;
};

} // namespace pl::afx
