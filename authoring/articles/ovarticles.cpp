// ovarticles: writes the article files of a disc folder from the corpus.
//   ovarticles [--corpus DIR] --disc DISC      DISC/INFO_DAT/OV.DAT and ROM_LINK.DAT
//   ovarticles --corpus DIR --out FOLDER       the same two files in FOLDER
//   ovarticles --corpus DIR --rcv DIR          one NNNNNN.rcv per article
//   ovarticles [--corpus DIR] --seeds RECORDDIR STOREDIR   fuzzer seeds
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"

int main(int argc, char** argv) {
    std::string corpus, out, rcv, seedRecords, seedStores;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--corpus")
                corpus = next();
            else if (arg == "--disc")
                out = next() + "/INFO_DAT";
            else if (arg == "--out")
                out = next();
            else if (arg == "--rcv")
                rcv = next();
            else if (arg == "--seeds") {
                seedRecords = next();
                seedStores = next();
            } else
                throw std::runtime_error("unknown argument " + arg);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ovarticles: %s\n", e.what());
            return 2;
        }
    }
    if (out.empty() && rcv.empty() && seedRecords.empty()) {
        std::fprintf(stderr, "usage: ovarticles [--corpus DIR] (--disc DISC | --out FOLDER | --rcv "
                             "FOLDER | --seeds RECORDDIR STOREDIR)\n");
        return 2;
    }
    try {
        // The repository's own corpus unless told otherwise.
        if (corpus.empty() && (!out.empty() || !rcv.empty()))
            corpus = OV_ARTICLE_CORPUS;
        std::vector<ov::authoring::ArticleSource> articles;
        if (!corpus.empty())
            articles = ov::authoring::ReadCorpus(corpus);
        if (!out.empty()) {
            auto result = ov::authoring::WriteArticleDisc(articles, out);
            std::printf("ovarticles: %zu articles, %zu bytes of OV.DAT in %s\n", articles.size(),
                        result.storeBytes, out.c_str());
        }
        if (!rcv.empty())
            ov::authoring::WriteRcvFiles(articles, rcv);
        if (!seedRecords.empty())
            ov::authoring::WriteFuzzSeeds(articles, seedRecords, seedStores);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovarticles: %s\n", e.what());
        return 1;
    }
    return 0;
}
