// Fuzzes the store reader. Byte 0: odd for a single-article file, even for the
// store; byte 1: the block count (0 read as 255); the rest: the file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "articles/data/ArticleServices.h"
#include "articles/data/ArticleStore.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "platform/fs/drive_table.h"

namespace {
std::string g_root;

// The store lies at the root of C:; messages are not shown.
struct StoreOnC : IDataFileLocator {
    BOOL LocateDataFile(std::string& folder, int, int, BOOL) override {
        folder = "C:\\";
        return TRUE;
    }
};
struct Quiet : IMessageBoxService {
    int ShowMessageBox(LPCTSTR, LPCTSTR, UINT) override { return IDOK; }
};

void Setup() {
    // Under TMPDIR, which the fuzz run points into a folder it removes (a crash skips atexit).
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ov-fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_root = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    pl::DriveTable table;
    table.drives.clear();
    table.Set({'C', g_root, pl::DriveKind::Fixed, "", ""});
    pl::SetDrives(table);
    static StoreOnC locator;
    static Quiet quiet;
    SetDataFileLocator(&locator);
    SetMessageBoxService(&quiet);
    ov::articles::Services().log = [](const std::string&) {};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_root.empty())
        Setup();
    if (size < 2)
        return 0;
    const DWORD blocks = data[1] ? data[1] : 255;
    const bool single = (data[0] & 1) != 0;
    const std::string name = single ? "article.rcv" : "ov.dat";
    FILE* f = std::fopen((g_root + "/" + name).c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data + 2, 1, size - 2, f);
    std::fclose(f);
    auto view = LoadArticleView(("C:\\" + name).c_str(), 0, blocks);
    volatile char first = view && view->record->title ? view->record->title[0] : 0;
    (void)first;
    return 0;
}
