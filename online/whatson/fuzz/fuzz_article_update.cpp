// Downloaded article-update files are outside input. The input is cut at
// "\x01" into up to three files of one download folder (two of them sharing
// a key in different case); each is given a matching checksum unless it
// starts with "!". The folder is scanned twice, the second time from the
// cache, and both readers must come to the same lists both times.
#include "authoring/flagfile/FlagFileWriter.h"
#include "online/whatson/ArticleUpdateLists.h"
#include "testing/fuzz_drive.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Lists {
    std::vector<ArticleUpdateItem> items;
    std::vector<ArticleUpdateListLine> lines;
    bool itemsFailed = false, linesFailed = false;
};

Lists Read(CArticleUpdateFolder& folder, long rin) {
    Lists out;
    try {
        if (!folder.Scan("C:\\dl\\"))
            return out;
    } catch (CException* e) {
        e->Delete();
        return out;
    }
    try {
        CollectArticleUpdates(folder, rin, out.items);
    } catch (CException* e) {
        e->Delete();
        out.itemsFailed = true;
    }
    try {
        BuildArticleUpdateList(folder, out.lines);
    } catch (CException* e) {
        e->Delete();
        out.linesFailed = true;
    }
    return out;
}

bool Same(const Lists& a, const Lists& b) {
    if (a.items.size() != b.items.size() || a.lines.size() != b.lines.size() ||
        a.itemsFailed != b.itemsFailed || a.linesFailed != b.linesFailed)
        return false;
    for (size_t i = 0; i < a.items.size(); ++i)
        if (a.items[i].code != b.items[i].code || a.items[i].text != b.items[i].text)
            return false;
    for (size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].text != b.lines[i].text || a.lines[i].nData != b.lines[i].nData)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    const std::string dir = FuzzDriveC() + "/dl";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    static const char* const kNames[] = {"dl/up200101.001", "dl/UP200101.002", "dl/up200102.001"};
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int n = 0; n < 3 && start <= input.size(); ++n) {
        size_t end = input.find('\x01', start);
        if (end == std::string::npos)
            end = input.size();
        std::string bytes = input.substr(start, end - start);
        if (bytes.empty() || bytes[0] != '!')
            bytes = ov::authoring::WithChecksum(bytes);
        PutFuzzFile(kNames[n], bytes);
        start = end + 1;
    }
    CArticleUpdateFolder cached;
    const Lists first = Read(cached, 123);
    const Lists again = Read(cached, 123);
    CArticleUpdateFolder fresh(FALSE);
    const Lists uncached = Read(fresh, 123);
    if (!Same(first, again) || !Same(first, uncached))
        __builtin_trap();
    return 0;
}
