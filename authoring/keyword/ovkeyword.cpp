// ovkeyword: writes the full-text index of a corpus.
//   ovkeyword [--articles CORPUS] --disc DISC         the index files in DISC/INFO_DAT
//   ovkeyword --out DIR (--articles CORPUS | --generate N [--seed S] [--vocabulary V])
//   any of them with [--stopwords FILE]
// CORPUS is the article corpus folder (*.art, the sample disc's articles by
// default; article n in number order is document n) or a plain-text corpus
// file ("@ N" starts document N, "# S" section S, other lines are paragraphs).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "authoring/articles/CorpusReader.h"
#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "search/keyword/kw_text.h"

using namespace ov::authoring;

namespace {
int Usage() {
    std::fprintf(
        stderr, "usage: ovkeyword ([--articles CORPUS] --disc DISC | --out DIR (--articles CORPUS |"
                " --generate N [--seed S] [--vocabulary V])) [--stopwords FILE]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string out, corpus, stopFile;
    CorpusShape shape;
    bool generate = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--out")
            out = value();
        else if (a == "--disc")
            out = value() + "/INFO_DAT";
        else if (a == "--articles" || a == "--corpus")
            corpus = value();
        else if (a == "--stopwords")
            stopFile = value();
        else if (a == "--generate") {
            generate = true;
            shape.documents = std::atoi(value().c_str());
        } else if (a == "--seed")
            shape.seed = static_cast<uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        else if (a == "--vocabulary")
            shape.vocabulary = std::atoi(value().c_str());
        else
            return Usage();
    }
    if (!generate && corpus.empty())
        corpus = OV_ARTICLE_CORPUS;
    if (out.empty() || (generate && (shape.documents < 1 || shape.documents > 65535)))
        return Usage();
    std::vector<KeywordDocument> docs;
    std::string error;
    struct stat st;
    if (generate) {
        docs = GenerateKeywordCorpus(shape);
    } else if (::stat(corpus.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        try {
            auto articles = ReadCorpus(corpus);
            if (articles.size() > 65535)
                throw std::runtime_error("more than 65,535 articles");
            for (size_t i = 0; i < articles.size(); ++i)
                docs.push_back(
                    KeywordDocumentFromArticle(articles[i], static_cast<uint16_t>(i + 1)));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ovkeyword: %s\n", e.what());
            return 1;
        }
    } else if (!ReadKeywordCorpus(corpus, docs, &error)) {
        std::fprintf(stderr, "ovkeyword: %s\n", error.c_str());
        return 1;
    }
    KeywordIndexBuilder builder;
    if (!stopFile.empty()) {
        std::ifstream in(stopFile);
        if (!in) {
            std::fprintf(stderr, "ovkeyword: cannot open %s\n", stopFile.c_str());
            return 1;
        }
        std::vector<std::string> words;
        for (std::string w; std::getline(in, w);) {
            if (!w.empty() && w.back() == '\r')
                w.pop_back();
            if (!w.empty())
                words.push_back(kw_upper(w));
        }
        std::sort(words.begin(), words.end());
        builder.SetStopWords(words);
    }
    for (const KeywordDocument& d : docs)
        builder.Add(d);
    if (!builder.Write(out, &error)) {
        std::fprintf(stderr, "ovkeyword: %s\n", error.c_str());
        return 1;
    }
    std::printf("ovkeyword: %zu documents, %zu keywords indexed in %s\n", builder.DocumentCount(),
                builder.Postings().size(), out.c_str());
    return 0;
}
