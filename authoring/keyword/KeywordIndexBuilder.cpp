#include "authoring/keyword/KeywordIndexBuilder.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "authoring/common/FrontCoding.h"
#include "authoring/common/PutBytes.h"
#include "authoring/keyword/KeywordIndexSet.h"
#include "search/keyword/keyword.h"
#include "search/keyword/kw_set_stamp.h"
#include "search/keyword/kw_text.h"

namespace ov::authoring {

namespace {

constexpr size_t kPage = 1024;
constexpr size_t kMaxKeyword = 80;
constexpr size_t kMaxMasterBytes = 63000;

// Closing brackets and quotes, which may stand between a word and the full
// stop that ends its sentence, and after it: "(see X). ", "stop." ", "end.) ".
bool IsClosing(unsigned char c) {
    return c == ')' || c == ']' || c == '}' || c == '"' || c == '\'' || c == 0x92 || c == 0x94 ||
           c == 0x9B || c == 0xBB;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0;
}

// Whether the sentence ends after the word raw, which stops at `end`: a
// full stop, "!" or "?" follows it (blanks and closing brackets or quotes may
// stand between), and after that comes a blank or the paragraph's end, so
// ".NET", "C.name" and "n.,vt." end nothing. A word ending in its own single
// full stop ("dog.") counts; an abbreviation of several ("U.S.A.") does not.
bool EndsSentence(const std::string& text, size_t end, const std::string& raw) {
    auto at = [&](size_t q) { return static_cast<unsigned char>(text[q]); };
    size_t q = end;
    if (!raw.empty() && raw.back() == '.') {
        if (raw.find('.') != raw.size() - 1 || !kw_is_letter(static_cast<unsigned char>(raw[0])))
            return false;
    } else {
        while (q < text.size() && (at(q) == ' ' || IsClosing(at(q))))
            ++q;
        if (q >= text.size() || !std::strchr(".!?", text[q]))
            return false;
        while (q < text.size() && text[q] && std::strchr(".!?", text[q]))
            ++q;
    }
    while (q < text.size() && IsClosing(at(q)))
        ++q;
    return q >= text.size() || IsBlank(at(q));
}

bool IsBlankInTable(unsigned char c) {
    return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Pages {
    std::string list;   // the pages end to end
    std::string master; // 6 bytes a page
};

// Packs entries (text, first, count) into pages and front-codes the last
// keyword of each page into the master index.
Pages PackList(const std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>>& entries) {
    Pages out;
    std::string page;
    std::string lastOnPage;
    std::vector<std::string> pageKeys; // the last keyword of each page
    auto closePage = [&]() {
        if (page.empty())
            return;
        page.resize(kPage, '\0');
        out.list += page;
        page.clear();
        pageKeys.push_back(lastOnPage);
    };
    for (const auto& e : entries) {
        const std::string& text = e.first;
        // Page 0 keeps room at its end for the set's stamp.
        size_t room = out.list.empty() ? kPage - kKwStampRoom : kPage;
        if (page.size() + text.size() + 8 > room)
            closePage();
        PutU32(page, e.second.first);
        PutU16(page, static_cast<uint16_t>(e.second.second));
        page += static_cast<char>(text.size());
        page += text;
        page += '\0';
        lastOnPage = text;
    }
    closePage();
    out.master = FrontCodeKeys(pageKeys);
    return out;
}

} // namespace

std::vector<std::string> DefaultStopWords() {
    std::vector<std::string> w = {"A",  "AN",  "AND",  "ARE",   "AS",  "AT",   "BE",
                                  "BY", "FOR", "FROM", "HAS",   "HE",  "IN",   "IS",
                                  "IT", "ITS", "OF",   "ON",    "OR",  "THAT", "THE",
                                  "TO", "WAS", "WERE", "WHICH", "WITH"};
    std::sort(w.begin(), w.end());
    return w;
}

KeywordIndexBuilder::KeywordIndexBuilder() {
    SetStopWords(DefaultStopWords());
}

void KeywordIndexBuilder::SetStopWords(std::vector<std::string> words) {
    m_stop = std::move(words);
    m_stopSet = std::set<std::string>(m_stop.begin(), m_stop.end());
}

void KeywordIndexBuilder::Add(const KeywordDocument& doc) {
    if (doc.number == 0)
        return;
    ++m_documents;
    const std::set<std::string>& stop = m_stopSet;
    for (const KeywordSection& sec : doc.sections) {
        bool table = sec.section >= 200;
        unsigned sub = table ? static_cast<unsigned>(std::min(220 + (sec.section - 200), 255))
                             : static_cast<unsigned>(std::min(sec.section, 219));
        unsigned base = 0;
        unsigned paragraph = 0;
        for (const std::string& text : sec.paragraphs) {
            unsigned sentence = 0, word = 0;
            size_t i = 0;
            // A table position counts the characters that are not blank, as the
            // table window finds it again.
            size_t counted = 0;
            unsigned nonBlank = 0;
            auto offsetOf = [&](size_t at) {
                if (!table)
                    return base + static_cast<unsigned>(at);
                for (; counted < at; ++counted)
                    nonBlank += IsBlankInTable(static_cast<unsigned char>(text[counted])) ? 0 : 1;
                return base + nonBlank;
            };
            while (i < text.size()) {
                size_t len = 0;
                if (!kw_text_term_length(text.c_str(), i, len)) {
                    ++i;
                    continue;
                }
                std::string raw = text.substr(i, len);
                size_t at = i;
                i += len;
                std::string key = kw_normalise_word(kw_upper(raw));
                if (!key.empty()) {
                    if (word > 255) {
                        word = 0;
                        ++sentence;
                    }
                    if (sentence > 63) {
                        sentence = 0;
                        paragraph = std::min(paragraph + 1, 1023u);
                    }
                    if (key.size() <= kMaxKeyword && !stop.count(key)) {
                        // The mark covers the word, not the full stop after
                        // it; an abbreviation's last dot ("U.S.A.") is its own.
                        size_t marked = len;
                        if (marked > 1 && raw.back() == '.' && raw.find('.') == raw.size() - 1)
                            --marked;
                        KeywordOccurrence o;
                        o.doc = doc.number;
                        o.location =
                            PackTextLocation(static_cast<unsigned>(sec.section), offsetOf(at),
                                             static_cast<unsigned>(std::min<size_t>(marked, 127)));
                        o.position = PackIndexPosition(word, sentence, paragraph, sub);
                        m_postings[key].push_back(o);
                    }
                    ++word;
                }
                if (EndsSentence(text, i, raw) && word > 0) {
                    ++sentence;
                    word = 0;
                }
            }
            base = offsetOf(text.size());
            paragraph = std::min(paragraph + 1, 1023u);
        }
    }
}

size_t KeywordIndexBuilder::OverfullKeywords() const {
    size_t n = 0;
    for (const auto& [word, list] : m_postings)
        n += list.size() > kMaxOccurrences;
    return n;
}

std::map<std::string, std::vector<KeywordOccurrence>> KeywordIndexBuilder::Postings() const {
    std::map<std::string, std::vector<KeywordOccurrence>> out(m_postings.begin(), m_postings.end());
    for (auto& [k, v] : out) {
        std::stable_sort(v.begin(), v.end(),
                         [](const KeywordOccurrence& a, const KeywordOccurrence& b) {
                             return a.doc != b.doc ? a.doc < b.doc : a.position < b.position;
                         });
        if (v.size() > kMaxOccurrences)
            v.resize(kMaxOccurrences);
    }
    return out;
}

bool KeywordIndexBuilder::Write(const std::string& folder, std::string* error, IndexSetFiles* files,
                                std::vector<IndexSetFile> alongside) const {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_stop.size() > 200 || !std::is_sorted(m_stop.begin(), m_stop.end()))
        return fail("the stop words must be at most 200, sorted");
    auto postings = Postings();
    std::string occurrences;
    std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> forward, reverse;
    uint32_t next = 0;
    for (const auto& [word, list] : postings) {
        forward.push_back({word, {next, static_cast<uint32_t>(list.size())}});
        std::string r(word.rbegin(), word.rend());
        reverse.push_back({r, {next, static_cast<uint32_t>(list.size())}});
        for (const KeywordOccurrence& o : list) {
            PutU16(occurrences, o.doc);
            PutU32(occurrences, o.location);
            PutU32(occurrences, o.position);
        }
        next += static_cast<uint32_t>(list.size());
    }
    std::sort(reverse.begin(), reverse.end());
    Pages fw = PackList(forward), rv = PackList(reverse);
    if (fw.master.size() > kMaxMasterBytes || rv.master.size() > kMaxMasterBytes)
        return fail("too many keywords: a master index would exceed 63,000 bytes");
    if (forward.empty())
        return fail("no keywords to index");
    std::string stop;
    for (const std::string& w : m_stop)
        stop += w + "\r\n";
    if (stop.empty())
        stop = "\r\n"; // the reader refuses an empty file

    // The stamp: one number for the whole set, the hashes of what the lists
    // are read with.
    uint64_t set = kw_hash64(fw.list.data(), fw.list.size());
    for (const std::string* part : {&rv.list, &occurrences, &fw.master, &rv.master, &stop})
        set = kw_hash64(part->data(), part->size(), set);
    uint32_t stopHash = kw_hash32(stop.data(), stop.size());
    auto stampList = [&](std::string& list, const std::string& master) {
        KwSetStamp s{set, kw_hash32(master.data(), master.size()), stopHash};
        kw_write_stamp(reinterpret_cast<unsigned char*>(&list[kPage - kKwStampBytes]), s);
    };
    stampList(fw.list, fw.master);
    stampList(rv.list, rv.master);
    unsigned char record[10];
    kw_write_set_record(record, set);
    occurrences.append(reinterpret_cast<const char*>(record), sizeof record);

    // KEYWORD.LST goes in first: a set caught halfway always holds the new
    // one, whose stamp the engine checks the others against.
    std::vector<IndexSetFile> setFiles = {
        {"KEYWORD.LST", std::move(fw.list)},      {"KEYWORD.REV", std::move(rv.list)},
        {"KWMST.NDX", std::move(fw.master)},      {"REVKWMST.NDX", std::move(rv.master)},
        {"OCCURENC.LST", std::move(occurrences)}, {"dropword.lst", std::move(stop)},
    };
    for (IndexSetFile& f : alongside)
        setFiles.push_back(std::move(f));
    IndexSetFiles runtime;
    return InstallIndexSet(folder, setFiles, files ? *files : runtime, error);
}

} // namespace ov::authoring
