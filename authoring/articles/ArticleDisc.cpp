#include "authoring/articles/ArticleDisc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/ArticleStoreWriter.h"
#include "authoring/articles/SampleArticle.h"
#include "authoring/common/WholeFile.h"

namespace ov::authoring {
namespace {
void MustWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(path, bytes);
}
std::string RinName(uint32_t rin) {
    char name[32];
    std::snprintf(name, sizeof name, "%06u", rin);
    return name;
}
// The size of a file, or -1 when there is none.
long long SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}
[[noreturn]] void CannotWrite(const std::string& path) {
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
}

// Built whole in one buffer: appending to a two-byte vector trips GCC 12's -Warray-bounds.
std::vector<uint8_t> StoreSeed(uint8_t mode, uint8_t blocks, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> seed(2 + file.size());
    seed[0] = mode;
    seed[1] = blocks;
    std::copy(file.begin(), file.end(), seed.begin() + 2);
    return seed;
}
} // namespace

ArticleDiscResult WriteArticleDisc(const std::vector<ArticleSource>& articles,
                                   const std::string& outFolder,
                                   const std::vector<StoredItem>& media) {
    std::filesystem::create_directories(outFolder);
    ArticleStoreWriter store;
    ArticleDiscResult result;
    for (const ArticleSource& a : articles) {
        StoreRun run;
        try {
            run = store.Add(WriteArticleRecord(a));
        } catch (const std::exception& e) {
            throw std::runtime_error("article " + std::to_string(a.rin) + " (" + a.title +
                                     "): " + e.what());
        }
        result.links.push_back({static_cast<int32_t>(a.rin), a.category, 0, 0, 1,
                                static_cast<int32_t>(run.firstBlock),
                                static_cast<int>(run.blockCount)});
    }
    for (const StoredItem& m : media) {
        const StoreRun run = store.AddStored(m.bytes);
        result.links.push_back({m.rin, 1, m.mediaTypeDigit, 0, 1,
                                static_cast<int32_t>(run.firstBlock),
                                static_cast<int>(run.blockCount)});
    }
    std::vector<uint8_t> bytes = store.Bytes();

    // The two files go in as a pair: each is written beside its old self, then
    // renamed over it. Between the two renames a reader sees one old and one
    // new file; the order makes that a pair whose table reaches past its
    // store, which a loader refuses (RomLinksFitStore): a bigger store follows
    // its table, a smaller one goes first. A store as big as the old one is
    // made one block bigger, with a blank block in front.
    const std::string storePath = outFolder + "/OV.DAT", linkPath = outFolder + "/ROM_LINK.DAT";
    const long long oldSize = SizeOf(storePath);
    if (oldSize >= 0 && static_cast<long long>(bytes.size()) == oldSize) {
        bytes.insert(bytes.begin(), 512, 0);
        for (RomLinkEntry& e : result.links)
            ++e.location;
    }
    const std::string links = FormatRomLinks(result.links);
    if (!WritePart(storePath,
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        CannotWrite(storePath);
    if (!WritePart(linkPath, links)) {
        const int err = errno;
        DiscardPart(storePath);
        errno = err;
        CannotWrite(linkPath);
    }
    const bool grows = static_cast<long long>(bytes.size()) > oldSize;
    const std::string& first = grows ? linkPath : storePath;
    const std::string& second = grows ? storePath : linkPath;
    if (!CommitPart(first)) {
        const int err = errno;
        DiscardPart(storePath);
        DiscardPart(linkPath);
        errno = err;
        CannotWrite(first);
    }
    if (!CommitPart(second))
        CannotWrite(second); // its temporary stays for the next run to replace
    result.storeBytes = bytes.size();
    return result;
}

void WriteRcvFiles(const std::vector<ArticleSource>& articles, const std::string& outFolder) {
    std::filesystem::create_directories(outFolder);
    for (const ArticleSource& a : articles)
        MustWrite(outFolder + "/" + RinName(a.rin) + ".rcv", WriteArticleRecord(a));
}

void WriteFuzzSeeds(const std::vector<ArticleSource>& articles, const std::string& recordFolder,
                    const std::string& storeFolder) {
    std::filesystem::create_directories(recordFolder);
    std::filesystem::create_directories(storeFolder);
    std::vector<ArticleSource> all = articles;
    for (int year : {1997, 1999, 2001})
        all.push_back(SampleArticle(year));
    for (size_t i = 0; i < all.size(); ++i) {
        std::vector<uint8_t> record = WriteArticleRecord(all[i]);
        MustWrite(recordFolder + "/record-" + std::to_string(i), record);
        // Store seeds: a mode byte (0 the store, 1 a single-article file), the block count, the
        // file.
        ArticleStoreWriter store;
        StoreRun run = store.Add(record);
        MustWrite(storeFolder + "/store-" + std::to_string(i),
                  StoreSeed(0, static_cast<uint8_t>(run.blockCount), store.Bytes()));
        MustWrite(storeFolder + "/rcv-" + std::to_string(i), StoreSeed(1, 0, record));
    }
}

} // namespace ov::authoring
