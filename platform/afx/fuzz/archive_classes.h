#pragma once
// The classes the archive fuzzer loads and its seed writer stores: objects
// holding strings, numbers, string arrays, maps and pointers to other objects
// (shared, cyclic or NULL). Every live one is known, so a fuzz run can delete
// what a damaged archive left half built.
#include "platform/afx/afx.h"

#include <set>

std::set<CObject*>& LiveFuzzObjects();

class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode() { LiveFuzzObjects().insert(this); }
    ~CFuzzNode() override { LiveFuzzObjects().erase(this); }
    CString name;
    DWORD value = 0;
    CObject* link = nullptr;
    CStringArray words; // stored when value is odd
    void Serialize(CArchive& ar) override;
};

class CFuzzLeaf : public CObject {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    CFuzzLeaf() { LiveFuzzObjects().insert(this); }
    ~CFuzzLeaf() override { LiveFuzzObjects().erase(this); }
    double d = 0;
    CMapStringToString map;
    void Serialize(CArchive& ar) override;
};
