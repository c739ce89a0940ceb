#pragma once
// The article files of a disc folder, from the corpus: ov.dat (every article's
// record deflated into its run of blocks) and ROM_LINK.DAT (each article's run).
#include <string>
#include <vector>

#include "authoring/articles/ArticleSource.h"
#include "authoring/articles/RomLinkWriter.h"

namespace ov::authoring {

struct ArticleDiscResult {
    std::vector<RomLinkEntry> links; // one per article, in RIN order
    size_t storeBytes = 0;
};

// A media item stored in ov.dat as it stands (a graphic record and its pictures).
struct StoredItem {
    int32_t rin = 0;
    int mediaTypeDigit = 3; // 3 picture, 6 map
    std::vector<uint8_t> bytes;
};

// Writes outFolder/OV.DAT and outFolder/ROM_LINK.DAT (host folders, upper case
// as on a pressed disc), the media items behind the articles; throws
// std::runtime_error with the reason on a bad article or a write error.
ArticleDiscResult WriteArticleDisc(const std::vector<ArticleSource>& articles,
                                   const std::string& outFolder,
                                   const std::vector<StoredItem>& media = {});
// Writes outFolder/NNNNNN.rcv for each article: the uncompressed record.
void WriteRcvFiles(const std::vector<ArticleSource>& articles, const std::string& outFolder);
// Fuzzer seeds: records of every edition and the corpus, and small stores.
void WriteFuzzSeeds(const std::vector<ArticleSource>& articles, const std::string& recordFolder,
                    const std::string& storeFolder);

} // namespace ov::authoring
