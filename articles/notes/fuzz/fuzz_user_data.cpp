// Fuzzes the reading of hilite.dat and sticky.nte: whatever the bytes, the
// reader ends, keeps only whole objects and writes them back readable.
#include <cstring>
#include <vector>

#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/notes/UserDataFile.h"
#include "platform/afx/mem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20)
        return 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    bytes.push_back(0);
    CMemFile in(bytes.data(), static_cast<UINT>(size - 1));
    const CRuntimeClass* cls =
        data[0] & 1 ? RUNTIME_CLASS(CStickyNote) : RUNTIME_CLASS(CHiliteRecord);
    CObArray arr;
    ReadUserDataArchive(in, arr, cls);
    CMemFile out;
    WriteUserDataArchive(out, arr);
    const UINT n = out.GetLength();
    BYTE* written = out.Detach();
    CMemFile back(written, n);
    CObArray again;
    if (!ReadUserDataArchive(back, again, cls) || again.GetSize() != arr.GetSize())
        __builtin_trap();
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
        delete arr.GetAt(i);
        delete again.GetAt(i);
    }
    std::free(written);
    return 0;
}
