// Feeds arbitrary bytes to the index readers as the six index files, then
// starts the engine, looks words up and runs a few searches.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "platform/fs/drive_table.h"
#include "search/keyword/keyword.h"
#include "search/keyword/keyword_index.h"
#include "search/keyword/kw_locator.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/kw_wild.h"

namespace {

// Every index file lies in one folder; messages are not shown.
struct InFolder : IDataFileLocator {
    std::string folder;
    BOOL LocateDataFile(std::string& out, int, int, BOOL) override {
        out = folder;
        return TRUE;
    }
};
struct Quiet : IMessageBoxService {
    int ShowMessageBox(LPCTSTR, LPCTSTR, UINT) override { return IDOK; }
};

const char* const kFiles[6] = {"KWMST.NDX",   "REVKWMST.NDX", "KEYWORD.LST",
                               "KEYWORD.REV", "OCCURENC.LST", "dropword.lst"};

// A drive C: of its own for the files and the swap file, removed at exit.
std::string Folder() {
    static std::string folder = [] {
        // Under TMPDIR, which the fuzz run points into a folder it removes.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "fuzz_keyword_XXXXXX").string();
        const char* d = ::mkdtemp(tmpl.data());
        if (!d)
            std::abort();
        std::string root = d;
        std::filesystem::create_directories(root + "/OV01K7MS/TEMP");
        pl::DriveTable table;
        table.Set({'C', root, pl::DriveKind::Fixed, "", ""});
        pl::SetDrives(table);
        static Quiet quiet;
        SetMessageBoxService(&quiet);
        static std::string removeAtExit = root;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return root;
    }();
    return folder;
}

void Put(const std::string& path, const uint8_t* data, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (n)
        std::fwrite(data, 1, n, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string folder = Folder();
    // Five 16-bit lengths, then the files end to end; the stop words take the rest.
    size_t at = 10;
    if (size < at)
        return 0;
    for (int i = 0; i < 6; ++i) {
        size_t n = i < 5 ? size_t(data[2 * i] | data[2 * i + 1] << 8) : size - at;
        if (n > size - at)
            n = size - at;
        Put(folder + "/" + kFiles[i], data + at, n);
        at += n;
    }
    static InFolder locator;
    locator.folder = "C:\\";
    SetDataFileLocator(&locator);
    if (kw_init()) {
        static const char* const words[] = {"A", "CAT", "DOG", "ZZZZ", "KALO", "U.S.A."};
        for (const char* w : words)
            kw_lookup(w, nullptr);
        static const char* const queries[] = {"cat and dog", "cat or dog", "\"cat dog\"",
                                              "cat nota dog", "cat dog /t"};
        for (const char* q : queries)
            kw_records(kw_search(q));
        // Patterns through both lists, and the spelling list's patterns.
        static const char* const wild[] = {"CA*", "*OG", "D?G", "KAL#", "A19##D", "K*A"};
        for (const char* q : wild)
            kw_records(kw_search(q));
        kw_spell_list("CAX");
    }
    kw_end();
    return 0;
}
