#pragma once
// The collection classes: arrays, lists and maps of the element types the
// program keeps. Serialisable ones write the MFC archive layout (a count, then
// the elements). Loading adds the elements as they are read, so a damaged
// count cannot ask for more memory than the data holds, and after a failure
// the collection holds the elements read completely.
#include "platform/afx/basic_array.h"
#include "platform/afx/basic_list.h"
#include "platform/afx/basic_map.h"

class CObArray : public pl::afx::BasicArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override;
};

class CPtrArray : public pl::afx::BasicArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CStringArray : public pl::afx::BasicArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
};

class CDWordArray : public pl::afx::BasicArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CWordArray : public pl::afx::BasicArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CByteArray : public pl::afx::BasicArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override;
};

class CUIntArray : public pl::afx::BasicArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CObList : public pl::afx::BasicList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    using BasicList::BasicList;
    void Serialize(CArchive& ar) override;
};

class CPtrList : public pl::afx::BasicList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    using BasicList::BasicList;
};

class CStringList : public pl::afx::BasicList<CString, LPCTSTR> {
    DECLARE_SERIAL(CStringList)
public:
    using BasicList::BasicList;
    void Serialize(CArchive& ar) override;
};

class CMapStringToString : public pl::afx::BasicMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    using BasicMap::BasicMap;
    void Serialize(CArchive& ar) override;
};

class CMapStringToOb : public pl::afx::BasicMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    using BasicMap::BasicMap;
    void Serialize(CArchive& ar) override;
};

class CMapStringToPtr : public pl::afx::BasicMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    using BasicMap::BasicMap;
};

class CMapPtrToPtr : public pl::afx::BasicMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    using BasicMap::BasicMap;
};

class CMapWordToPtr : public pl::afx::BasicMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    using BasicMap::BasicMap;
};
