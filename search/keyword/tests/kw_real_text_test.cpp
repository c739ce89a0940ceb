// The builder and the engine on real English prose: the paragraphs of the
// Python manual's HTML pages (Debian's python3.11-doc), converted here to
// Windows-1252 text, eight paragraphs a document. What the builder stores is
// checked against the text itself where the rules matter (a word before
// "?", accented letters, a sentence that ends after a closing bracket or
// quote), and the engine's answers against the brute-force evaluator.
// OV_REAL_TEXT_DOCS sets how many documents are used (5,000 by default).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/keyword/KeywordIndexBuilder.h"
#include "kw_fixture.h"
#include "kw_reference.h"
#include "platform/base/cp1252.h"

using namespace ov::authoring;
using namespace kwref;
namespace fs = std::filesystem;

namespace {

const char kManual[] = "/usr/share/doc/python3.11/html";

// "&amp;", "&#8217;", "&#x2019;" and the few named ones the manual uses.
std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out += s[i++];
            continue;
        }
        size_t semi = s.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out += s[i++];
            continue;
        }
        std::string name = s.substr(i + 1, semi - i - 1);
        char32_t cp = 0;
        if (name == "amp")
            cp = '&';
        else if (name == "lt")
            cp = '<';
        else if (name == "gt")
            cp = '>';
        else if (name == "quot")
            cp = '"';
        else if (name == "nbsp")
            cp = 0xA0;
        else if (name.size() > 1 && name[0] == '#')
            cp = static_cast<char32_t>(std::strtoul(name.c_str() + (name[1] == 'x' ? 2 : 1),
                                                    nullptr, name[1] == 'x' ? 16 : 10));
        if (cp == 0) {
            out += s[i++];
            continue;
        }
        char32_t c = cp;
        // Back to UTF-8, to be turned into Windows-1252 with the rest.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        i = semi + 1;
    }
    return out;
}

// The paragraphs of a page: the text of each <p> element, tags taken out,
// entities decoded, runs of white space one blank, in Windows-1252 (a
// character it lacks becomes a blank).
std::vector<std::string> Paragraphs(const std::string& html) {
    std::vector<std::string> out;
    for (size_t at = 0;;) {
        size_t open = html.find("<p", at);
        if (open == std::string::npos)
            break;
        if (html[open + 2] != '>' && html[open + 2] != ' ') {
            at = open + 2;
            continue;
        }
        size_t start = html.find('>', open), end = html.find("</p>", open);
        if (start == std::string::npos || end == std::string::npos)
            break;
        std::string text;
        bool inTag = false;
        for (size_t i = start + 1; i < end; ++i) {
            if (html[i] == '<')
                inTag = true;
            else if (html[i] == '>')
                inTag = false;
            else if (!inTag)
                text += html[i];
        }
        std::string cp = pl::Utf8ToCp1252(Decode(text), ' ');
        std::string tidy;
        for (char c : cp) {
            bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (blank && (tidy.empty() || tidy.back() == ' '))
                continue;
            tidy += blank ? ' ' : c;
        }
        while (!tidy.empty() && tidy.back() == ' ')
            tidy.pop_back();
        if (!tidy.empty())
            out.push_back(tidy);
        at = end + 4;
    }
    return out;
}

struct RealText {
    std::vector<KeywordDocument> docs;
    KeywordIndexBuilder builder;
    std::map<std::string, List> postings;
};

RealText* Load(size_t wanted) {
    std::vector<fs::path> pages;
    for (const auto& e : fs::recursive_directory_iterator(kManual))
        if (e.path().extension() == ".html" && e.path().string().find("/_") == std::string::npos)
            pages.push_back(e.path());
    std::sort(pages.begin(), pages.end());
    auto* t = new RealText;
    for (const fs::path& page : pages) {
        std::ifstream in(page, std::ios::binary);
        std::stringstream html;
        html << in.rdbuf();
        std::vector<std::string> ps = Paragraphs(html.str());
        for (size_t i = 0; i < ps.size() && t->docs.size() < wanted; i += 8) {
            KeywordDocument d;
            d.number = static_cast<uint16_t>(t->docs.size() + 1);
            d.sections.push_back(KeywordSection{0, {}});
            for (size_t k = i; k < ps.size() && k < i + 8; ++k)
                d.sections[0].paragraphs.push_back(ps[k]);
            t->docs.push_back(std::move(d));
        }
        if (t->docs.size() >= wanted)
            break;
    }
    for (const KeywordDocument& d : t->docs)
        t->builder.Add(d);
    t->postings = t->builder.Postings();
    return t;
}

bool Letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool WordChar(unsigned char c) {
    return Letter(c) || (c >= '0' && c <= '9') || c == '&' || c == '.' || c == '\'' || c == 0x8A ||
           c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}
// Upper case as Windows writes it, for the letters these checks take.
std::string Upper(const std::string& w) {
    std::string u = w;
    for (char& ch : u) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c != 0xF7 && c != 0xFF))
            ch = static_cast<char>(c - 0x20);
    }
    return u;
}

// The occurrence of a keyword at a place of a document's text, if stored.
const KeywordOccurrence* At(const RealText& t, const std::string& key, uint16_t doc,
                            unsigned offset) {
    auto it = t.postings.find(key);
    if (it == t.postings.end())
        return nullptr;
    const List& l = it->second;
    auto o = std::lower_bound(l.begin(), l.end(), doc,
                              [](const KeywordOccurrence& x, uint16_t d) { return x.doc < d; });
    for (; o != l.end() && o->doc == doc; ++o)
        if (((o->location >> 8) & 0x1FFFF) == offset)
            return &*o;
    return nullptr;
}

class RealTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!fs::is_directory(kManual))
            return;
        size_t wanted = 5000;
        if (const char* n = std::getenv("OV_REAL_TEXT_DOCS"))
            wanted = std::max<size_t>(1, std::strtoul(n, nullptr, 10));
        s_text = Load(std::min<size_t>(wanted, 65535));
    }
    static void TearDownTestSuite() {
        delete s_text;
        s_text = nullptr;
    }
    void SetUp() override {
        if (!s_text)
            GTEST_SKIP() << kManual << " is missing: install python3.11-doc (scripts/deps.d)";
    }
    static RealText* s_text;
};

RealText* RealTextTest::s_text = nullptr;

// Words as the text has them, found where they stand: before "?", with
// accented letters, and after a sentence that ends after a closing bracket
// or quote (it starts a sentence of its own).
TEST_F(RealTextTest, TheBuilderStoresWhatTheTextSays) {
    const RealText& t = *s_text;
    ASSERT_GE(t.docs.size(), 5000u) << "the manual gives fewer documents than wanted";
    std::set<std::string> stop(t.builder.StopWords().begin(), t.builder.StopWords().end());
    int beforeQuestion = 0, accented = 0, afterBracket = 0;
    for (const KeywordDocument& d : t.docs) {
        // Offsets run on through a section's paragraphs; words do not.
        unsigned base = 0;
        for (const std::string& text : d.sections[0].paragraphs) {
            auto u = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
            for (size_t i = 0; i < text.size(); ++i) {
                if (!Letter(u(i)) || (i > 0 && WordChar(u(i - 1))))
                    continue;
                size_t e = i;
                bool accent = false;
                while (e < text.size() && Letter(u(e))) {
                    accent = accent || u(e) >= 0xC0;
                    ++e;
                }
                std::string word = text.substr(i, e - i), key = Upper(word);
                bool whole = e >= text.size() || !WordChar(u(e));
                // (A text location holds offsets below 131,072; the manual's longest tables go
                // past.)
                if (!whole || stop.count(key) || key.size() > 80 || base + e + 100 >= 0x20000)
                    continue;
                if (e < text.size() && text[e] == '?') {
                    EXPECT_NE(At(t, key, d.number, base + unsigned(i)), nullptr)
                        << word << "? in document " << d.number;
                    ++beforeQuestion;
                }
                if (accent) {
                    EXPECT_NE(At(t, key, d.number, base + unsigned(i)), nullptr)
                        << word << " in document " << d.number;
                    ++accented;
                }
                // "word)." or "word”." then a blank and a word: the next sentence.
                size_t q = e;
                while (q < text.size() && std::strchr(")]}\"\x94", text[q]) && text[q])
                    ++q;
                if (q == e || q + 2 >= text.size() || text[q] != '.' || text[q + 1] != ' ' ||
                    !Letter(u(q + 2)))
                    continue;
                size_t n = q + 2, ne = n;
                while (ne < text.size() && Letter(u(ne)))
                    ++ne;
                std::string next = Upper(text.substr(n, ne - n));
                if (stop.count(next) || (ne < text.size() && WordChar(u(ne))))
                    continue;
                const KeywordOccurrence* a = At(t, key, d.number, base + unsigned(i));
                const KeywordOccurrence* b = At(t, next, d.number, base + unsigned(n));
                ASSERT_TRUE(a && b) << word << " / " << next << " in document " << d.number;
                EXPECT_EQ((b->position >> 8) & 0x3F, ((a->position >> 8) + 1) & 0x3F)
                    << text.substr(i, ne - i) << " in document " << d.number;
                EXPECT_EQ(b->position & 0xFF, 0u) << text.substr(i, ne - i);
                ++afterBracket;
            }
            base += unsigned(text.size());
        }
    }
    EXPECT_GT(beforeQuestion, 20);
    EXPECT_GT(accented, 20);
    EXPECT_GT(afterBracket, 20);
}

// The engine against the brute-force evaluator over the builder's postings,
// with words typed as a reader types them.
TEST_F(RealTextTest, TheEngineAnswersAsTheEvaluator) {
    const RealText& t = *s_text;
    RefEngine ref{t.postings, {}};
    for (const auto& w : t.builder.StopWords())
        ref.stop.insert(w);
    // Frequent words, rare ones, and those the text rules are about.
    std::vector<std::string> frequent, rare, special;
    for (const auto& [word, list] : t.postings) {
        if (word.find_first_of("&.'") != std::string::npos)
            continue;
        if (list.size() > 2000)
            frequent.push_back(word);
        else if (list.size() > 3 && list.size() < 100)
            rare.push_back(word);
        if (std::any_of(word.begin(), word.end(), [](char c) { return (unsigned char)c >= 0xC0; }))
            special.push_back(word);
    }
    for (const char* w : {"WHY", "WHAT", "HOW", "TRUE", "FALSE"})
        if (t.postings.count(w))
            special.push_back(w);
    ASSERT_GT(frequent.size(), 10u);
    ASSERT_GT(special.size(), 5u);
    KwFixture f;
    f.Write(t.builder);
    ASSERT_TRUE(f.Start());
    std::mt19937 rng(2001);
    auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    auto word = [&]() {
        int k = int(rng() % 10);
        return k < 4 ? pick(frequent) : k < 8 ? pick(rare) : pick(special);
    };
    auto typed = [&](std::string w) {
        if (rng() % 2) // lower case, accented letters too
            for (char& ch : w) {
                auto c = static_cast<unsigned char>(ch);
                if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
                    ch = static_cast<char>(c + 0x20);
            }
        return w;
    };
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        std::string a = word(), b = word();
        if (a == b)
            continue;
        std::string ta = typed(a), tb = typed(b);
        Ref want;
        std::string q;
        switch (i % 7) {
        case 0:
            q = ta, want = ref.Word(a);
            break;
        case 1:
            q = ta + " and " + tb, want = RefEngine::And(ref.Word(a), ref.Word(b), 2, 1);
            break;
        case 2:
            q = ta + " anda " + tb, want = RefEngine::And(ref.Word(a), ref.Word(b), 5, 0);
            break;
        case 3:
            q = ta + " or " + tb, want = RefEngine::Or(ref.Word(a), ref.Word(b));
            break;
        case 4:
            q = ta + " nota " + tb, want = RefEngine::Not(ref.Word(a), ref.Word(b), 5, 0);
            break;
        case 5:
            q = ta + " notp " + tb, want = RefEngine::Not(ref.Word(a), ref.Word(b), 3, 1);
            break;
        default:
            q = "\"" + ta + " " + tb + "\"", want = RefEngine::Quoted({ref.Word(a), ref.Word(b)});
        }
        KwTerm* got = kw_search(q.c_str());
        if (want.kind == Ref::Null) {
            EXPECT_EQ(got, nullptr) << q;
            continue;
        }
        ASSERT_NE(got, nullptr) << q;
        EXPECT_TRUE(SameList(EngineList(got), want.list))
            << q << ": " << got->count << " records, expected " << want.list.size();
        ++checked;
    }
    EXPECT_GT(checked, 200);
    EXPECT_TRUE(f.messages.empty()) << f.messages[0];
}

} // namespace
