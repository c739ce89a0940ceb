// Loads arbitrary bytes as an archive of an object array whose objects hold
// strings, numbers, string arrays and pointers to other objects (shared,
// cyclic or NULL). Damage must end in a CArchiveException, never a crash.
#include "platform/afx/afx.h"

#include <cstddef>
#include <cstdint>
#include <set>

namespace {

std::set<CObject*> g_live;

class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode() { g_live.insert(this); }
    ~CFuzzNode() override { g_live.erase(this); }
    CString name;
    DWORD value = 0;
    CObject* link = nullptr;
    CStringArray words;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << name << value << link;
        } else {
            ar >> name >> value >> link;
            if (value & 1)
                words.Serialize(ar);
        }
    }
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 1)

class CFuzzLeaf : public CObject {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    CFuzzLeaf() { g_live.insert(this); }
    ~CFuzzLeaf() override { g_live.erase(this); }
    double d = 0;
    CMapStringToString map;
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading()) {
            ar >> d;
            map.Serialize(ar);
        }
    }
};
IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 2)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    {
        CArchive ar(&file, CArchive::load, 128);
        CObArray items;
        try {
            items.Serialize(ar);
            CString tail;
            ar >> tail;
        } catch (CException* e) {
            e->Delete();
        }
        ar.Abort();
    }
    while (!g_live.empty())
        delete *g_live.begin();
    return 0;
}
