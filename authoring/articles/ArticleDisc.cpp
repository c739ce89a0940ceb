#include "authoring/articles/ArticleDisc.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/ArticleStoreWriter.h"
#include "authoring/articles/SampleArticle.h"

namespace ov::authoring {
namespace {
void MustWrite(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!WriteHostFile(path, bytes))
        throw std::runtime_error("cannot write " + path);
}
std::string RinName(uint32_t rin) {
    char name[32];
    std::snprintf(name, sizeof name, "%06u", rin);
    return name;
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
                                   const std::string& outFolder) {
    std::filesystem::create_directories(outFolder);
    ArticleStoreWriter store;
    ArticleDiscResult result;
    for (const ArticleSource& a : articles) {
        StoreRun run = store.Add(WriteArticleRecord(a));
        result.links.push_back({static_cast<int32_t>(a.rin), 1, 0, 0, 1,
                                static_cast<int32_t>(run.firstBlock),
                                static_cast<int>(run.blockCount)});
    }
    MustWrite(outFolder + "/OV.DAT", store.Bytes());
    const std::string links = FormatRomLinks(result.links);
    MustWrite(outFolder + "/ROM_LINK.DAT", std::vector<uint8_t>(links.begin(), links.end()));
    result.storeBytes = store.Bytes().size();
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
