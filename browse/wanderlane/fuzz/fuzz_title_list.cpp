// A browse title list from the program folder is fuzzed (its index is made by
// the list when it does not fit): rows, finds and seeks must answer or
// refuse cleanly, and no row's text may pass the title's 100 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/data/DataServices.h"
#include "core/data/Reference.h"
#include "core/services/MessageBoxService.h"
#include "platform/afx/afx_exception.h"
#include "testing/fuzz_drive.h"
#include "ui/lists/WanderlaneFileVirtualList.h"

namespace {

struct Quiet : IMessageBoxService {
    int ShowMessageBox(LPCTSTR, LPCTSTR, UINT) override { return IDOK; }
};

struct Folder : CDataServices {
    BOOL GetRomLinkRecord(long, RomLinkRecord*) override { return FALSE; }
    CString GetProgramFolder() override { return "C:\\"; }
    CReference* CreateOnlineReference(const CRin&, LPCTSTR) override { return nullptr; }
    COVDatabase* GetDatabase() override { return nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Quiet quiet;
    static Folder folder;
    SetMessageBoxService(&quiet);
    SetDataServices(&folder);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PutFuzzFile("Wlshow.dat", bytes);
    PutFuzzFile("Wlshow.ndx", "");
    try {
        CWanderlaneFileVirtualList list("Wlshow.dat");
        const int n = list.GetCount();
        for (const char* text : {"", "a", "Vol", "zz", "\xff"})
            (void)list.FindItem(text);
        for (int i : {0, 1, n / 2, n - 1, n, n + 1}) {
            TV_ITEM item{};
            item.hItem = OVItemHandle(i + 1);
            if (list.GetItem(&item) && item.cchTextMax > CWanderlaneFileVirtualList::TitleSize)
                std::abort();
        }
        (void)list.SeekToRecord(0);
        (void)list.SeekToRecord(static_cast<long>(bytes.size() / 2));
        long value = 0;
        CString title;
        while (list.ReadRecord(&value, &title, nullptr, nullptr) >= 0)
            if (title.GetLength() > CWanderlaneFileVirtualList::TitleSize)
                std::abort();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
