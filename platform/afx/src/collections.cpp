/*
 * Gives the array, list and map classes their runtime class records and their storage in an
 * archive. Each Serialize works in both directions: storing writes a count and then the elements,
 * loading reads the count and adds that many. The two branches must keep the same order of fields,
 * as nothing in the stream separates or names the elements. Loading an array replaces its
 * contents, while lists and maps are added to without being emptied.
 */
#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_coll.h"

#include <cstdio>
#include <cstdlib>

namespace pl::afx {
void CollectionFault(const char* what) {
    // Goes to stderr directly, then abort ends the process without running destructors, so
    // buffered archives are not flushed.
    std::fprintf(stderr, "collection fault: bad %s\n", what);
    std::abort();
}
} // namespace pl::afx

// IMPLEMENT_SERIAL lets an archive create the class by name, with the given schema;
// IMPLEMENT_DYNAMIC gives type information only. Raising a schema makes ReadClass refuse files
// written with the old number unless the class is marked versionable.
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)

namespace {

// Elem is named separately because loading needs a local value to read into before it is added.
template <class Array, class Elem> void SerializeArray(Array& a, CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(a.GetSize()));
        for (int i = 0; i < a.GetSize(); ++i)
            ar << a.ElementAt(i);
        return;
    }
    // Old elements go first, so the array ends up with the stored ones only. No space is reserved
    // from the count, as it comes from the file.
    a.RemoveAll();
    const DWORD n = ar.ReadCount();
    for (DWORD i = 0; i < n; ++i) {
        Elem e{};
        ar >> e;
        a.Add(e);
    }
}

} // namespace

void CObArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    // The array holds pointers. Removing elements does not delete the objects, so whoever loads
    // the array has to see to them.
    SerializeArray<CObArray, CObject*>(*this, ar);
}
void CStringArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeArray<CStringArray, CString>(*this, ar);
}
void CDWordArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeArray<CDWordArray, DWORD>(*this, ar);
}
void CWordArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeArray<CWordArray, WORD>(*this, ar);
}
void CByteArray::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    SerializeArray<CByteArray, BYTE>(*this, ar);
}

void CObList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        // GetNext returns the element and moves p on; p becomes null after the last one, which
        // ends the loop.
        for (POSITION p = GetHeadPosition(); p;)
            ar << GetNext(p);
        return;
    }
    // Elements are appended in stored order, so a list that already has some keeps them in front.
    // Load into an empty list to get an exact copy.
    const DWORD n = ar.ReadCount();
    for (DWORD i = 0; i < n; ++i) {
        CObject* pOb;
        ar >> pOb;
        AddTail(pOb);
    }
}

void CStringList::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        for (POSITION p = GetHeadPosition(); p;)
            ar << GetNext(p);
        return;
    }
    const DWORD n = ar.ReadCount();
    for (DWORD i = 0; i < n; ++i) {
        CString s;
        ar >> s;
        AddTail(s);
    }
}

void CMapStringToString::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        CString key, value;
        // Pairs are written in the map's own walking order, which carries no meaning; the reader
        // finds them by key.
        for (POSITION p = GetStartPosition(); p;) {
            GetNextAssoc(p, key, value);
            ar << key << value;
        }
        return;
    }
    const DWORD n = ar.ReadCount();
    for (DWORD i = 0; i < n; ++i) {
        CString key, value;
        ar >> key >> value;
        // A key that is already in the map gets the stored value, and other old keys stay.
        SetAt(key, value);
    }
}

void CMapStringToOb::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        CString key;
        CObject* value;
        for (POSITION p = GetStartPosition(); p;) {
            GetNextAssoc(p, key, value);
            ar << key << value;
        }
        return;
    }
    const DWORD n = ar.ReadCount();
    for (DWORD i = 0; i < n; ++i) {
        CString key;
        CObject* value;
        ar >> key >> value;
        SetAt(key, value);
    }
}
