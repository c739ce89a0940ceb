/*
 * Writes mini-article markup from a record's raw text, and parses such markup into a flat list of
 * styled words. SectionMarkup turns control bytes and hit ranges into tags; ParseMiniArtMarkup
 * reads tags back as attribute bits. The parser takes its tokens from NextMarkupWord, gathers the
 * bits of known tags and gives them to the words that follow.
 */
#include "media/thumbs/MiniArtMarkup.h"

#include <cstdlib>
#include <cstring>

#include "media/thumbs/WordSplit.h"

namespace {

// The closing flag just picks which field of the word, opened or closed, records the bit. The bit
// goes into attributes either way, and layout and painting treat the two fields alike.
struct Tag {
    const char* name;
    DWORD bit;
    bool closing;
};
const Tag kTags[] = {
    {"STRONG", kMiniBoldOn, false},  {"B", kMiniBoldOn, false},
    {"TITLE", kMiniBoldOn, false},   {"HEAD", kMiniBoldOn, false},
    {"/STRONG", kMiniBoldOff, true}, {"/B", kMiniBoldOff, true},
    {"/TITLE", kMiniBoldOff, true},  {"/HEAD", kMiniBoldOff, true},
    {"I", kMiniItalicOn, false},     {"EM", kMiniItalicOn, false},
    {"/I", kMiniItalicOff, true},    {"/EM", kMiniItalicOff, true},
    {"RED", kMiniRedOn, false},      {"/RED", kMiniRedOff, true},
    {"U", kMiniUnderlineOn, false},  {"/U", kMiniUnderlineOff, false},
};

} // namespace

std::vector<MiniArtWord> ParseMiniArtMarkup(const CString& strText) {
    std::vector<MiniArtWord> words;
    // A guess of one word to three characters saves regrowth: 300 characters reserve 101 entries,
    // and more are added if needed.
    words.reserve(static_cast<size_t>(strText.GetLength() / 3 + 1));
    // The entry that the next word goes into; tags gather in it first.
    MiniArtWord next;
    // The bits given to each stored word until another known tag comes.
    DWORD current = 0;
    bool first = true;
    auto store = [&](const CString& text) {
        next.text = text;
        next.attributes = current;
        words.push_back(next);
        next = MiniArtWord();
    };
    int pos = 0;
    for (CString token = NextMarkupWord(strText, pos); !token.IsEmpty();
         token = NextMarkupWord(strText, pos)) {
        const bool wasFirst = first;
        // Cleared ahead of the skips below, so even a line end alone counts as the first token and
        // a P tag after it makes a paragraph.
        first = false;
        // A carriage return and line feed after a word join it to the next;
        // a bare line feed (a text written elsewhere) parts words as a space.
        // Either way no letter goes, and a line end alone is no word.
        const bool lineEnd = token.Find('\n') >= 0;
        while (token.Right(2) == "\r\n")
            token = token.Left(token.GetLength() - 2);
        while (token.Right(1) == "\n")
            token = token.Left(token.GetLength() - 1) + " ";
        if (lineEnd && token.SpanIncluding(" \r\n").GetLength() == token.GetLength())
            continue;
        const int close = token.Find('>');
        if (token.Left(1) == "<" && close == token.GetLength() - 1) {
            CString name = token.Mid(1, close - 1);
            name.MakeUpper();
            const Tag* tag = nullptr;
            for (const Tag& t : kTags)
                if (name == t.name)
                    tag = &t;
            if (tag) {
                next.attributes |= tag->bit;
                (tag->closing ? next.closed : next.opened) |= tag->bit;
                // Tags in a row add up, but the first tag after a word starts from zero: an italic
                // tag following bold words leaves the italic bit alone in current.
                current = next.attributes;
                continue;
            }
            if (name == "HTML" || name == "/HTML" || name == "BODY" || name == "/BODY")
                continue;
            if (name == "P" || name == "/P") {
                if (wasFirst)
                    continue;
                // The end is marked on the word before, and an empty word opens the new paragraph.
                // A closing and an opening P in a row therefore leave an empty word with an end of
                // its own, which lays out as a blank line.
                if (!words.empty())
                    words.back().brk = MiniArtWord::kParagraph;
                store(CString());
                continue;
            }
            store(token);
            continue;
        }
        const int amp = token.Find('&');
        if (amp >= 0 && token.Right(1) == ";") {
            const CString name = token.Mid(amp + 1, token.GetLength() - amp - 2);
            if (name.Left(1) == "#") {
                // Decimal codes from 1 to 255 become that one byte, so 169 gives the same byte as
                // copy. Zero, larger codes and text that is no number store nothing.
                const long code = std::strtol(static_cast<LPCTSTR>(name) + 1, nullptr, 10);
                if (code > 0 && code < 256)
                    store(CString(static_cast<char>(code)));
            } else if (name.Left(3) == "reg") {
                store(CString('\xAE'));
            } else if (name.Left(4) == "copy") {
                store(CString('\xA9'));
            }
            continue;
        }
        store(token);
    }
    // A P tag at the end marks the word before its empty word. Clearing that mark keeps the empty
    // word from taking a line of its own; SectionMarkup ends its texts in this way.
    if (words.size() >= 2)
        words[words.size() - 2].brk = MiniArtWord::kGoesOn;
    return words;
}

// Offsets count the bytes of the raw text, before tags go in. The hits must come in rising order
// without overlap: one index walks through them, and a hit whose offset has been passed would hold
// up those behind it.
CString SectionMarkup(LPCTSTR pszText, const std::vector<MiniArtHit>& hits) {
    CString out;
    if (!pszText)
        return out;
    size_t hit = 0;
    bool open = false, italic = false, bold = false;
    int returns = 0;
    for (int i = 0; pszText[i]; ++i) {
        // A hit of no length marks nothing: its run would never close.
        while (hit < hits.size() && hits[hit].length <= 0)
            ++hit;
        // The loop lets one hit close and the next open at the same byte: with hits (0, 3) and (3,
        // 2) both tags are written before byte 3.
        while (hit < hits.size()) {
            const MiniArtHit& h = hits[hit];
            if (!open && i == h.offset) {
                out += "<RED>";
                open = true;
                break;
            }
            if (open && i == h.offset + h.length) {
                out += "</RED>";
                open = false;
                ++hit;
                while (hit < hits.size() && hits[hit].length <= 0)
                    ++hit;
                continue;
            }
            break;
        }
        const unsigned char c = static_cast<unsigned char>(pszText[i]);
        if (c == 13) {
            out += ++returns % 2 ? "</P>" : "<P>";
        } else if (c == 129) {
            out += "<I>";
            italic = true;
        } else if (c == 130) {
            out += "<STRONG>";
            bold = true;
        } else if (c == 128) {
            if (italic)
                out += "</I>";
            if (bold)
                out += "</STRONG>";
            italic = bold = false;
        } else {
            out += static_cast<char>(c);
        }
    }
    // A hit that reaches the end of the text finds no byte to close at, as with offset 2 and
    // length 3 in a text of 5.
    if (open)
        out += "</RED>";
    out += "<P>";
    return out;
}
