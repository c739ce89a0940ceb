// The dictionary writer and the conversion of a dictd database: the files'
// layout, the styles of a definition, and the database read back whole.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "authoring/dictionary/DictdConversion.h"
#include "authoring/dictionary/DictdDatabase.h"
#include "authoring/dictionary/DictionaryWriter.h"
#include "authoring/dictionary/GcideStyle.h"
#include "dictionary/engine/DictionaryMarkup.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;

namespace {

// The markup bytes spelled out, so that a styled text reads in a test.
std::string Show(const std::string& s) {
    // Codes with the same look share a tag, so a comparison through this does not tell kBold from
    // kBold2. Line feeds pass through unchanged.
    std::string out;
    for (char ch : s) {
        // Where plain char is signed, a byte above 0x7F would be negative and miss its case label.
        switch (static_cast<unsigned char>(ch)) {
        case dict::kEntryMark:
            out += "<E>";
            break;
        case dict::kHeadwordEnd:
            out += "<H>";
            break;
        case dict::kBold:
        case dict::kBold2:
            out += "<b>";
            break;
        case dict::kItalic:
        case dict::kItalic3:
            out += "<i>";
            break;
        case dict::kNormal:
        case dict::kNormal2:
            out += "<n>";
            break;
        case '\t':
            out += "<t>";
            break;
        default:
            out.push_back(ch);
        }
    }
    return out;
}

TEST(DictionaryWriter, FilesHaveTheirLayout) {
    std::vector<std::string> entries;
    std::vector<DictionaryKeyRef> keys;
    for (int i = 0; i < 100; ++i) {
        // Counting from 1000 keeps the numbers at four digits, so that byte order and numeric
        // order agree.
        const std::string w = "headword" + std::to_string(1000 + i);
        entries.push_back(EntryFirstLine(w, ", n.") + "\nbody");
        keys.push_back({w, entries.size() - 1});
        // A second key for the same entry. It sorts ahead of the headwords but is handed over
        // between them, so the keys reach the writer unsorted.
        keys.push_back({"Alias-" + w, entries.size() - 1});
    }
    keys.push_back({"--", 0}); // no letters: no key
    // A restart interval of 4 instead of the default 16 makes restarts frequent enough to check in
    // a small index.
    const DictionaryFiles f = BuildDictionaryFiles(entries, keys, 4);
    // Entries close with their end line; the file with Ctrl-Z.
    EXPECT_EQ(f.definitions.substr(f.offsets[1] - 7, 7), "body\n\xCA\n");
    EXPECT_EQ(f.definitions.back(), '\x1A');
    ASSERT_EQ(f.mainIndex.size() % 512, 0u);
    // Six bytes for each block's closing key: the length of the prefix shared with the key before,
    // then five characters.
    EXPECT_EQ(f.masterIndex.size(), f.mainIndex.size() / 512 * 6);
    // Every key in byte order, none across a block, each with its offset.
    std::string previous;
    size_t count = 0;
    for (size_t b = 0; b < f.mainIndex.size(); b += 512) {
        size_t at = b;
        // An entry is a four-byte offset, a length byte, the key and a zero, n + 6 bytes together:
        // HEADWORD1000 takes 18. A length of 0 ends the block early; the first condition keeps the
        // length byte itself inside the block.
        while (at + 5 <= b + 512 && f.mainIndex[at + 4] != 0) {
            const size_t n = static_cast<unsigned char>(f.mainIndex[at + 4]);
            // Counts the closing zero too, so an entry has to fit its block whole. It is an ASSERT
            // because the reads below rely on it.
            ASSERT_LE(at + 6 + n, b + 512);
            const std::string key = f.mainIndex.substr(at + 5, n);
            // Previous carries over from block to block, so the order is checked across block
            // borders as well.
            EXPECT_LE(previous, key);
            EXPECT_EQ(f.mainIndex[at + 5 + n], '\0');
            uint32_t offset = 0;
            // Entries start at any byte, so the offset may be unaligned and is copied out rather
            // than read in place.
            std::memcpy(&offset, &f.mainIndex[at], 4);
            EXPECT_EQ(static_cast<unsigned char>(f.definitions[offset]), dict::kEntryMark);
            previous = key;
            at += n + 6;
            ++count;
        }
    }
    // 100 entries with two keys each; the key "--" must have added nothing.
    EXPECT_EQ(count, 200u);
    // Master entries restart every fourth; the others share a prefix.
    for (size_t i = 0; i < f.masterIndex.size() / 6; ++i)
        EXPECT_EQ(f.masterIndex[i * 6] == 0, i % 4 == 0) << i;
}

// Each case runs a whole definition through StyleDictdDefinition and compares it in Show's tags.
// The first has a header over two lines and notes on lines of their own, which must leave no
// trace.
TEST(DictionaryWriter, DefinitionsTakeTheirStyles) {
    struct {
        const char* what;
        const char* dictd;
        // One expected text is split after \x8C because a hex escape takes in the hex digits that
        // follow it, and the next letter is a d.
        const char* styled;
    } cases[] = {
        {"headword, pronunciation, part of speech, etymology and senses",
         "Cat \\Cat\\ (k[a^]t), n. [AS. cat; akin to\n   {Kitten}.]\n"
         "   1. (Zool.) Any animal of the family\n      {Felidae}.\n      [1913 Webster]\n\n"
         "   2. A double tripod.\n      [1913 Webster]\n",
         "<E><b>Cat<H><n> \\Cat\\ (k[a^]t)<i>, n. <n>[AS. cat; akin to <i>Kitten<n>.]\n"
         "<b>1.<n> (Zool.) Any animal of the family <i>Felidae<n>.\n"
         "<b>2.<n> A double tripod."},
        {"sub-senses, notes and quotations",
         "Gripe \\Gripe\\, v. t.\n   (a) A grasp.\n   Note: Rare.\n\n"
         "            A barren scepter in my gripe.         --Shak.\n      [1913 Webster]\n",
         "<E><b>Gripe<H><n> \\Gripe\\<i>, v. t.<n>\n<t><b>(a)<n> A grasp.\n<b>Note:<n> Rare.\n"
         "<t>A barren scepter in my gripe. --Shak."},
        {"no pronunciation", "ab, prep. [L.] From.\n", "<E><b>ab<H><n><i>, prep. <n>[L.] From."},
        {"markup bytes in the source never come through", "x\xB3y \\x\\, n.\n   Odd\xCA.\n",
         "<E><b>x?y<H><n> \\x\\<i>, n.<n>\nOdd?."},
        // The source's letter codes: a Windows-1252 letter where the file
        // can hold one, the base letter for capitals (their bytes are the
        // file's markup), marks without a letter and bracketed words kept.
        {"letter codes",
         "Cafe \\Ca*f['e]\\, n. [F. caf['e].]\n"
         "   A Ph[oe]nician [sect] 3, 40[deg], [aum] as in far; ['E]tude, [,c], [\"o]l.\n"
         "   [=a] and [a^] stay, as do [OE]dipus, [He], [A] and [ae]on.\n",
         "<E><b>Cafe<H><n> \\Ca*f\xE9\\<i>, n. <n>[F. caf\xE9.]\n"
         "A Ph\x9Cnician \xA7 3, 40\xB0, \xE4 as in far; Etude, \xE7, \xF6l. "
         "[=a] and [a^] stay, as do \x8C"
         "dipus, [He], [A] and \xE6on."},
    };
    // The fallback must not turn up: each of these texts begins with a headword of its own.
    for (const auto& c : cases)
        EXPECT_EQ(Show(StyleDictdDefinition(c.dictd, "fallback").text), c.styled) << c.what;
}

std::string Gzip(const std::string& text) {
    z_stream z{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of its own
    // format.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so that a single deflate call with Z_FINISH completes the stream;
    // the string is cut to the bytes really written afterwards.
    std::string out(deflateBound(&z, text.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The same database is loaded once packed and once plain, then converted. Offsets and lengths in
// the index are base-64 numbers with A as 0: b is 27 and V is 21.
TEST(DictdDatabase, IsReadPackedOrPlainAndConvertedInKeyOrder) {
    ov::testing::TempDir dir;
    const std::string text = "zebra \\ze\\, n.\n   A horse.\nape, n.\n   A monkey.\n";
    // zebra at 0 (27 bytes), ape at 27 (21 bytes); "ape-man" indexes ape's too.
    const std::string index = "00-database-short\tA\tB\nape\tb\tV\nape-man\tb\tV\nzebra\tA\tb\n";
    ov::testing::WriteHostFile(dir / "t.index", index);
    ov::testing::WriteHostFile(dir / "t.dict.dz", Gzip(text));
    const DictdDatabase packed = LoadDictdDatabase(dir / "t");
    EXPECT_EQ(packed.text, text);
    ov::testing::WriteHostFile(dir / "p.index", index);
    ov::testing::WriteHostFile(dir / "p.dict", text);
    const DictdDatabase db = LoadDictdDatabase(dir / "p");
    // The database's own note counts as an index line here but gives no key below, where three are
    // left.
    ASSERT_EQ(db.index.size(), 4u);
    EXPECT_EQ(db.Definition(db.index[1]), "ape, n.\n   A monkey.\n");
    const ConvertedDictionary c = ConvertDictd(db);
    // Key order, although zebra comes first in the text; ape and ape-man point to the same
    // definition and share entry 0.
    EXPECT_EQ(c.headwords, (std::vector<std::string>{"ape", "zebra"}));
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[1].word, "ape-man");
    EXPECT_EQ(c.keys[1].entry, 0u);
    EXPECT_EQ(c.keys[2].entry, 1u);

    // ZZZZ is 25 in each of four base-64 digits, a length of 6657625, far past the 48 bytes of
    // text.
    ov::testing::WriteHostFile(dir / "bad.index", "ape\tb\tZZZZ\n");
    ov::testing::WriteHostFile(dir / "bad.dict", text);
    EXPECT_THROW(LoadDictdDatabase(dir / "bad"), std::runtime_error);
    ov::testing::WriteHostFile(dir / "cut.index", index);
    // The index is good here, so the failure has to come from unpacking: 20 bytes end shortly
    // after the ten-byte gzip header, inside the packed data.
    ov::testing::WriteHostFile(dir / "cut.dict.dz", Gzip(text).substr(0, 20));
    EXPECT_THROW(LoadDictdDatabase(dir / "cut"), std::runtime_error);
}

} // namespace
