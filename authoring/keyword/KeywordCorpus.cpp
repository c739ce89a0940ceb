/*
 * Supplies keyword documents from three sources: a seeded generator, a marked-up text file and
 * article sources. All of them keep to the same numbering, in which sections below 200 are text
 * and those from 200 up are tables. The generator draws everything from one random sequence, so
 * adding, removing or reordering a draw changes all the text after it.
 */
#include "authoring/keyword/KeywordCorpus.h"

#include <cmath>
#include <fstream>
#include <random>

#include "authoring/keyword/TableBlockText.h"

namespace ov::authoring {

// Spells rank + 20 in base 20, lowest digit first, with a syllable for each digit. Rank 0 is 20,
// digits 0 and 1, so "KALO"; rank 1 is 21, "LOLO". The 20 added gives even the lowest ranks two
// syllables, and rank 380 is the first with three.
std::string CorpusWord(int rank) {
    static const char* const syllables[] = {"ka", "lo",  "mi",  "ren", "tu",  "sa", "vor",
                                            "el", "di",  "pan", "qu",  "is",  "ob", "nar",
                                            "te", "gul", "fe",  "ha",  "zor", "wy"};
    std::string w;
    int r = rank + 20;
    while (r > 0) {
        w += syllables[r % 20];
        r /= 20;
    }
    for (char& c : w)
        c = static_cast<char>(c - 'a' + 'A');
    return w;
}

std::vector<KeywordDocument> GenerateKeywordCorpus(const CorpusShape& shape) {
    // The standard fixes this generator's numbers but not how uniform_real_distribution uses them,
    // so exact results for a seed hold for one standard library.
    std::mt19937 rng(shape.seed);
    // Zipf-like ranks: frequent words are common, most are rare.
    std::vector<double> cumulative(static_cast<size_t>(shape.vocabulary));
    double sum = 0;
    for (int i = 0; i < shape.vocabulary; ++i)
        cumulative[static_cast<size_t>(i)] = sum += 1.0 / std::pow(i + 1.0, 0.9);
    // cumulative holds running totals, ascending as lower_bound needs. The first two are 1 and
    // about 1.54, so a draw of 1.2 picks rank 1. A rank's chance is its own share of sum.
    auto pickWord = [&]() {
        double x = std::uniform_real_distribution<double>(0, sum)(rng);
        return static_cast<int>(std::lower_bound(cumulative.begin(), cumulative.end(), x) -
                                cumulative.begin());
    };
    static const char* const stop[] = {"the", "of", "and", "a", "in"};
    std::vector<KeywordDocument> docs;
    for (int d = 1; d <= shape.documents; ++d) {
        KeywordDocument doc;
        doc.number = static_cast<uint16_t>(d);
        int sections = 1 + static_cast<int>(rng() % 3);
        for (int s = 0; s < sections; ++s) {
            KeywordSection sec;
            // Only the last section can become a table, one time in ten, and the number for that
            // is drawn only there. A document with a single section may thus be a table alone.
            sec.section = (s == sections - 1 && rng() % 10 == 0) ? 200 : s;
            int paragraphs = 1 + static_cast<int>(rng() % 3);
            for (int p = 0; p < paragraphs; ++p) {
                std::string text;
                int sentences = 1 + static_cast<int>(rng() % 3);
                for (int k = 0; k < sentences; ++k) {
                    int words = 3 + static_cast<int>(rng() % 9);
                    for (int w = 0; w < words; ++w) {
                        if (!text.empty())
                            text += ' ';
                        std::string word =
                            rng() % 8 == 0 ? stop[rng() % 5] : CorpusWord(pickWord());
                        // About a third of the words are put in lower case. The index builder
                        // makes keys from upper case, so both spellings must land under one
                        // keyword.
                        if (rng() % 3 == 0)
                            for (char& c : word)
                                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                        text += word;
                    }
                    // The full stop follows the last word directly, and the next sentence brings
                    // its own leading blank, which is what the builder takes for a sentence end.
                    text += '.';
                }
                sec.paragraphs.push_back(text);
            }
            doc.sections.push_back(std::move(sec));
        }
        docs.push_back(std::move(doc));
    }
    return docs;
}

// Adds to docs and stops at the first bad line; documents read before it stay.
bool ReadKeywordCorpus(const std::string& hostPath, std::vector<KeywordDocument>& docs,
                       std::string* error) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + hostPath;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // stol skips leading blanks, so "@ 12" and "@12" are the same, and it ignores what follows
        // the digits. It throws when there is no number or one too large, which is turned into
        // false here.
        auto number = [&](size_t from, long lo, long hi, long& out) {
            try {
                out = std::stol(line.substr(from));
            } catch (...) {
                return false;
            }
            return out >= lo && out <= hi;
        };
        long n = 0;
        // The first character alone decides what a line is, so a paragraph cannot begin with "@"
        // or "#".
        if (line[0] == '@') {
            if (!number(1, 1, 65535, n)) {
                if (error)
                    *error =
                        "line " + std::to_string(lineNo) + ": a document number from 1 to 65535";
                return false;
            }
            docs.push_back(KeywordDocument{static_cast<uint16_t>(n), {}});
        } else if (line[0] == '#') {
            if (docs.empty() || !number(1, 0, 255, n)) {
                if (error)
                    *error = "line " + std::to_string(lineNo) +
                             ": a section from 0 to 255 inside a document";
                return false;
            }
            docs.back().sections.push_back(KeywordSection{static_cast<int>(n), {}});
        } else {
            if (docs.empty()) {
                if (error)
                    *error = "line " + std::to_string(lineNo) + ": text before the first document";
                return false;
            }
            // Text straight after an "@" line, with no "#" line between, opens section 0.
            if (docs.back().sections.empty())
                docs.back().sections.push_back(KeywordSection{0, {}});
            docs.back().sections.back().paragraphs.push_back(line);
        }
    }
    return true;
}

KeywordDocument KeywordDocumentFromArticle(const ArticleSource& article, uint16_t number) {
    KeywordDocument doc;
    doc.number = number;
    // Stops at 200 sections, because the numbers from there on belong to the tables.
    for (size_t s = 0; s < article.sections.size() && s < 200; ++s) {
        KeywordSection sec;
        sec.section = static_cast<int>(s);
        // A paragraph of type 3 leaves an empty string in its place, so those after it keep their
        // paragraph numbers.
        for (const ParagraphSource& p : article.sections[s].paragraphs)
            sec.paragraphs.push_back(p.type == 3 ? std::string() : p.text);
        doc.sections.push_back(std::move(sec));
    }
    // Tables are sections 200 and up, one paragraph per text item; a block
    // whose counts do not fit it is left out rather than read past its end.
    for (size_t t = 0; t < article.tables.size() && t < 20; ++t)
        if (auto text = TableBlockText(article.tables[t].data))
            doc.sections.push_back(
                KeywordSection{static_cast<int>(200 + t), TableBlockItems(*text)});
    return doc;
}

} // namespace ov::authoring
