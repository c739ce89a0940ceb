// One place list's data file is fuzzed (its index is made by the list when
// it does not fit); rows, finds and records must answer or refuse cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "atlas/places/AtlasDistCalcVirtualList.h"
#include "atlas/places/AtlasVirtualList.h"
#include "core/services/MessageBoxService.h"
#include "platform/afx/afx_exception.h"
#include "testing/fuzz_drive.h"

namespace {

// Answers every message with OK at once, so that a failed open cannot hold up the run.
struct Quiet : IMessageBoxService {
    int ShowMessageBox(LPCTSTR, LPCTSTR, UINT) override { return IDOK; }
};

template <class List> void Exercise(const char* name, std::string_view bytes) {
    PutFuzzFile(std::string(name) + ".dat", bytes);
    PutFuzzFile(std::string(name) + ".ndx", "");
    try {
        List list("C:\\");
        const int n = list.GetCount();
        for (const char* text : {"", "a", "Lisb", "zz", "\xff"})
            (void)list.FindItem(text);
        // Handles count from 1, so with n rows these reach the first, a middle and the last row
        // and then two past the end; with no rows, n - 1 gives handle 0.
        for (int i : {0, 1, n / 2, n - 1, n, n + 1}) {
            VirtualDataEntry e;
            VirtualDataEntryEx ex;
            (void)list.GetRecord(OVItemHandle(i + 1), &e);
            (void)list.GetRecordEx(OVItemHandle(i + 1), &ex);
        }
        // The seeks come after a close and a reopen, so they also exercise the list's state across
        // the two; the second lands mid-file, most likely inside a line.
        list.CloseFiles();
        list.ReopenFiles();
        (void)list.SeekToRecord(0);
        (void)list.SeekToRecord(static_cast<long>(bytes.size() / 2));
    } catch (CException* e) {
        // MFC exceptions are thrown by pointer, and whoever catches one must delete it.
        e->Delete();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Static because the service is registered by address and must outlive this call.
    static Quiet quiet;
    SetMessageBoxService(&quiet);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
#if defined(OV_FUZZ_PLACES)
    Exercise<CAtlasVirtualList>("map_loc", bytes);
#else
    Exercise<CAtlasDistCalcVirtualList>("distcalc", bytes);
#endif
    return 0;
}
