// Loads arbitrary bytes as an archive of an object array whose objects hold
// strings, numbers, string arrays and pointers to other objects (shared,
// cyclic or NULL). Damage must end in a CArchiveException, never a crash.
#include "platform/afx/fuzz/archive_classes.h"

#include <cstddef>
#include <cstdint>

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
    while (!LiveFuzzObjects().empty())
        delete *LiveFuzzObjects().begin();
    return 0;
}
