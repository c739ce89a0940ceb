// The rich-text reader: a group stack of character formats and where the
// group's text goes (shown, the font table, the colour table, or nowhere).
#include "platform/user/src/rtf_reader.h"

#include "platform/base/cp1252.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace pl::user::rtf {

namespace {

// Turns RTF source into text in which every character carries the index of its format. Read checks
// the opening, hands anything else to Plain, and otherwise runs one Reader over the bytes. Run
// splits them into braces, control words and characters; Control feeds Symbol and Word, which
// change the top group or pass characters on to Char. Char routes by the group's destination, so
// the font and colour tables fill as they are met, and Emit looks them up at the moment text is
// stored. A table must therefore come before the text that uses it.
constexpr size_t kMaxFormats = 1024;
constexpr int kMaxDepth = 100;
constexpr size_t kMaxTableEntries = 256;
constexpr size_t kMaxFaceLength = 31;
constexpr int kDefaultHalfPoints = 24;

enum class Dest { text, skip, fontTable, colorTable };

// Font and colour stay as table numbers here; Emit turns them into a face and a colour value when
// characters are stored.
struct Format {
    int font = -1; // -1: the default font
    int halfPoints = 0;
    bool bold = false, italic = false, underline = false;
    int color = -1; // colour table index; -1 is the auto colour
};

// The state a closing brace brings back. Open copies it whole, so a nested group starts with its
// parent's format, destination and uc.
struct Group {
    Format fmt;
    Dest dest = Dest::text;
    int uc = 1;
};

// Destinations whose text is never shown. Groups inside them go too.
constexpr std::array kSkipped = {
    "annotation",   "atnauthor",
    "atnid",        "author",
    "bkmkend",      "bkmkstart",
    "buptim",       "colorschememapping",
    "comment",      "creatim",
    "datastore",    "docvar",
    "doccomm",      "fldinst",
    "filetbl",      "footer",
    "footerf",      "footerl",
    "footerr",      "footnote",
    "generator",    "header",
    "headerf",      "headerl",
    "headerr",      "hlinkbase",
    "info",         "keywords",
    "latentstyles", "listoverridetable",
    "listtable",    "mmathPr",
    "nonshppict",   "object",
    "objdata",      "operator",
    "pgdsctbl",     "pict",
    "pntxta",       "pntxtb",
    "printim",      "private",
    "revtbl",       "revtim",
    "rsidtbl",      "rxe",
    "shp",          "shpinst",
    "sn",           "sp",
    "stylesheet",   "subject",
    "sv",           "tc",
    "template",     "themedata",
    "title",        "txe",
    "userprops",    "xe",
    "xmlnstbl",
};

bool Skipped(std::string_view word) {
    return std::any_of(kSkipped.begin(), kSkipped.end(), [&](const char* s) { return word == s; });
}

class Reader {
public:
    // The stack starts with one group, which stands for the opening brace that Read has already
    // cut off. Its font and colour stay at -1, so until the source picks others Emit falls back on
    // the face and colour of base.
    Reader(std::string_view src, const CharFormat& base) : src_(src), base_(base) {
        Group top;
        top.fmt.halfPoints = base.halfPoints;
        top.fmt.bold = base.bold;
        top.fmt.italic = base.italic;
        top.fmt.underline = base.underline;
        stack_.push_back(top);
    }

    // Stops at the end of the source or at the brace that closes the document; bytes after that
    // brace are ignored. The result is moved out, so a Reader serves for one run.
    RichText Run() {
        while (pos_ < src_.size() && !done_) {
            const char c = src_[pos_++];
            switch (c) {
            case '{':
                Open();
                break;
            case '}':
                Close();
                break;
            case '\\':
                Control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                Char(static_cast<unsigned char>(c));
                break;
            }
        }
        return std::move(out_);
    }

private:
    Group& Top() { return stack_.back(); }

    void Open() {
        if (overflow_ > 0 || static_cast<int>(stack_.size()) >= kMaxDepth) {
            ++overflow_; // too deep: the group and what it holds are dropped
            return;
        }
        stack_.push_back(Top());
    }

    void Close() {
        // Braces past the cap are matched by count alone. With 100 groups on the stack, two more
        // "{" make overflow_ 2, the next two "}" bring it back to 0, and the third pops a real
        // group.
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // Stores an entry that ends at the brace with no ";". After a ";" fontNumber_ is already
        // -1, and the call adds nothing.
        if (Top().dest == Dest::fontTable)
            EndFont();
        if (stack_.size() <= 1) {
            done_ = true; // the document's own group has ended
            return;
        }
        stack_.pop_back();
        if (Top().dest == Dest::fontTable)
            fontName_.clear();
    }

    void Control() {
        if (pos_ >= src_.size())
            return;
        const char c = src_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            // The symbol is consumed before Symbol looks at the depth, so "\{" and "\}" are not
            // counted as braces even in a group that is being dropped.
            ++pos_;
            Symbol(c);
            return;
        }
        const size_t start = pos_;
        while (pos_ < src_.size() && std::isalpha(static_cast<unsigned char>(src_[pos_])))
            ++pos_;
        // Only the first 32 letters are kept for comparison, but pos_ has moved past the whole
        // word, so the tail of an overlong one does not show up as text.
        const std::string_view word = src_.substr(start, std::min<size_t>(pos_ - start, 32));
        bool has = false, negative = false;
        long long value = 0;
        // A minus belongs to the word only when a digit follows; in "\b-x" the "-x" stays text.
        if (pos_ < src_.size() && src_[pos_] == '-' && pos_ + 1 < src_.size() &&
            std::isdigit(static_cast<unsigned char>(src_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) {
            has = true;
            // Capping at every digit keeps the product within long long however many digits
            // follow, and the result, negated or not, within int.
            value = std::min<long long>(value * 10 + (src_[pos_] - '0'), 1000000000LL);
            ++pos_;
        }
        // A single space ends the word and is swallowed with it; a second one is text.
        if (pos_ < src_.size() && src_[pos_] == ' ')
            ++pos_;
        if (overflow_ > 0)
            return;
        Word(word, has, static_cast<int>(negative ? -value : value));
    }

    void Symbol(char c) {
        if (overflow_ > 0)
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Char(static_cast<unsigned char>(c));
            break;
        case '~':
            Char(0xA0);
            break;
        case '_':
            Char('-');
            break;
        case '*':
            Top().dest = Dest::skip;
            break;
        case '\'': {
            // Two hex digits; a broken escape drops the digits it has.
            int value = 0, digits = 0;
            while (digits < 2 && pos_ < src_.size() &&
                   std::isxdigit(static_cast<unsigned char>(src_[pos_]))) {
                const char h = src_[pos_++];
                // For "\'e9" value is 14 after the first digit and 14 * 16 + 9 = 233 after the
                // second.
                value = value * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                          ? h - '0'
                                          : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
                ++digits;
            }
            if (digits == 2)
                Char(static_cast<unsigned char>(value));
            break;
        }
        // With a backslash before CR LF, the CR makes the paragraph and Run then passes over the
        // LF, so the pair gives one paragraph, not two.
        case '\r':
        case '\n':
            Paragraph();
            break;
        default:
            break; // \- (optional hyphen) and the rest show nothing
        }
    }

    // The order of the tests matters. Words that open a table or a dropped group come first, then
    // the group's destination claims the rest, and only in shown text does a word change the
    // format. So "\f2" starts an entry inside the font table but selects a font in text.
    void Word(std::string_view w, bool has, int value) {
        Group& g = Top();
        Format& f = g.fmt;
        // A switch word is on when bare or non-zero: "\b" and "\b1" turn bold on, "\b0" turns it
        // off.
        const bool on = !has || value != 0;
        if (w == "bin") {
            // Binary data is skipped unread wherever it stands.
            pos_ += std::min<size_t>(static_cast<size_t>(std::max(0, value)), src_.size() - pos_);
        } else if (w == "fonttbl") {
            g.dest = Dest::fontTable;
            fontNumber_ = -1;
            fontName_.clear();
        } else if (w == "colortbl") {
            g.dest = Dest::colorTable;
            red_ = green_ = blue_ = -1;
        } else if (Skipped(w)) {
            g.dest = Dest::skip;
        } else if (g.dest == Dest::fontTable) {
            if (w == "f" && has) {
                // Saves the entry before this one first, in case its name was not ended by ";".
                EndFont();
                fontNumber_ = value;
                fontName_.clear();
            }
        } else if (g.dest == Dest::colorTable) {
            const int v = std::clamp(value, 0, 255);
            if (w == "red")
                red_ = v;
            else if (w == "green")
                green_ = v;
            else if (w == "blue")
                blue_ = v;
        } else if (g.dest == Dest::skip) {
            // nothing in a dropped group takes effect
        } else if (w == "par" || w == "line") {
            Paragraph();
        } else if (w == "tab") {
            Char('\t');
        } else if (w == "plain") {
            // Goes back to the document's defaults, not to base: 12 points, the \deff font, no
            // bold, italic or underline, and the auto colour.
            f = Format{};
            f.font = deff_;
            f.halfPoints = kDefaultHalfPoints;
        } else if (w == "b") {
            f.bold = on;
        } else if (w == "i") {
            f.italic = on;
        } else if (w == "ul") {
            f.underline = on;
        } else if (w == "ulnone") {
            f.underline = false;
        } else if (w == "cf") {
            f.color = std::max(0, value);
        } else if (w == "fs" && has) {
            f.halfPoints = std::clamp(value, kMinHalfPoints, kMaxHalfPoints);
        } else if (w == "f" && has) {
            f.font = value;
        } else if (w == "deff" && has) {
            deff_ = value;
            // Fills in only a group that has picked no font yet; elsewhere Emit applies deff_ to a
            // font of -1.
            if (f.font < 0)
                f.font = value;
        } else if (w == "u" && has) {
            // A Unicode character, then uc characters that stand in for it.
            const int cp = value < 0 ? value + 65536 : value;
            Char(pl::UnicodeToCp1252(static_cast<char32_t>(cp)));
            skipChars_ = Top().uc;
        } else if (w == "uc" && has) {
            g.uc = std::clamp(value, 0, 16);
        }
        // Any other control word is dropped.
    }

    void Char(unsigned char c) {
        Group& g = Top();
        if (overflow_ > 0)
            return;
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        switch (g.dest) {
        case Dest::text:
            // Control characters other than tab are dropped, which is why Paragraph sends its CR
            // LF straight to Emit.
            if (c < 0x20 && c != '\t')
                return;
            Emit(std::string_view(reinterpret_cast<const char*>(&c), 1));
            break;
        case Dest::fontTable:
            if (c == ';')
                EndFont();
            else if (fontName_.size() < kMaxFaceLength && c >= 0x20)
                fontName_ += static_cast<char>(c);
            break;
        case Dest::colorTable:
            if (c == ';') {
                // An entry with no component set is the auto colour. In "{\colortbl;\red255;}" the
                // first ";" makes entry 0 auto and the second makes entry 1 RGB(255, 0, 0), so
                // "\cf1" is red. Entries past the cap are ignored.
                if (colors_.size() < kMaxTableEntries)
                    colors_.push_back(red_ < 0 && green_ < 0 && blue_ < 0
                                          ? Color{true, 0}
                                          : Color{false, RGB(std::max(0, red_), std::max(0, green_),
                                                             std::max(0, blue_))});
                red_ = green_ = blue_ = -1;
            }
            break;
        case Dest::skip:
            break;
        }
    }

    // Stores the collected name, trimmed of spaces, under the pending number. An empty name or a
    // negative number stores nothing, and the pending entry is cleared either way, so repeated
    // calls do no harm.
    void EndFont() {
        if (fontNumber_ >= 0 && fonts_.size() < kMaxTableEntries) {
            std::string name = fontName_;
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            while (!name.empty() && name.front() == ' ')
                name.erase(name.begin());
            if (!name.empty())
                fonts_[fontNumber_] = name;
        }
        fontNumber_ = -1;
        fontName_.clear();
    }

    void Paragraph() {
        if (Top().dest == Dest::text && overflow_ == 0) {
            skipChars_ = 0;
            Emit("\r\n");
        }
    }

    void Emit(std::string_view chars) {
        const Format& f = Top().fmt;
        CharFormat cf = base_;
        cf.halfPoints = f.halfPoints;
        cf.bold = f.bold;
        cf.italic = f.italic;
        cf.underline = f.underline;
        // Falls back from the group's font to the \deff font, then to the face of base when the
        // table has no such number.
        const int font = f.font >= 0 ? f.font : deff_;
        if (auto it = fonts_.find(font); it != fonts_.end())
            cf.face = it->second;
        // An index past the table, like an auto entry, gives the base colour.
        if (f.color >= 0 && static_cast<size_t>(f.color) < colors_.size() &&
            !colors_[static_cast<size_t>(f.color)].isAuto) {
            cf.autoColor = false;
            cf.color = colors_[static_cast<size_t>(f.color)].value;
        } else {
            cf.autoColor = base_.autoColor;
            cf.color = base_.color;
        }
        out_.Append(chars, cf);
    }

    struct Color {
        bool isAuto;
        COLORREF value;
    };

    std::string_view src_;
    CharFormat base_;
    size_t pos_ = 0;
    bool done_ = false;
    int overflow_ = 0;
    int skipChars_ = 0;
    // The font number from \deff; -1 until one is read, which matches no table entry, as EndFont
    // stores only numbers from 0 up.
    int deff_ = -1;
    std::vector<Group> stack_;
    std::map<int, std::string> fonts_;
    int fontNumber_ = -1;
    std::string fontName_;
    std::vector<Color> colors_;
    // Components of the colour being read; -1 means not given, which tells an auto entry from
    // black.
    int red_ = -1, green_ = -1, blue_ = -1;
    RichText out_;
};

} // namespace

// Searches from the newest format back, as text often returns to a recent one. The cap also keeps
// each index within the uint16_t that format holds.
int RichText::FormatIndex(const CharFormat& f) {
    for (size_t i = formats.size(); i-- > 0;)
        if (formats[i] == f)
            return static_cast<int>(i);
    if (formats.size() >= kMaxFormats)
        return 0; // beyond the cap a character takes the first format
    formats.push_back(f);
    return static_cast<int>(formats.size() - 1);
}

void RichText::Append(std::string_view chars, const CharFormat& f) {
    if (chars.empty())
        return;
    // A run in the same format as the last one added skips the search.
    const int index = !formats.empty() && formats.back() == f ? static_cast<int>(formats.size() - 1)
                                                              : FormatIndex(f);
    text.append(chars);
    // text and format must stay the same length, so the index is repeated for every byte, the CR
    // and LF of a paragraph included.
    format.insert(format.end(), chars.size(), static_cast<uint16_t>(index));
}

RichText Read(std::string_view source, const CharFormat& base) {
    size_t i = 0;
    while (i < source.size() && std::isspace(static_cast<unsigned char>(source[i])))
        ++i;
    // Leading white space is passed over only for this test; Plain still gets the source with it.
    if (source.substr(i, 5) != "{\\rtf")
        return Plain(source, base);
    // Cuts the opening brace, since Reader starts with that group on its stack. "\rtf" itself then
    // goes through Word, which drops it as unknown.
    return Reader(source.substr(i + 1), base).Run();
}

RichText Plain(std::string_view source, const CharFormat& base) {
    RichText out;
    std::string text;
    text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        // CR LF, a lone CR and a lone LF each become one CR LF, so "a\nb\r\nc" gives two paragraph
        // ends. Zero bytes are left out.
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            if (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n')
                ++i;
        } else if (c != 0) {
            text += c;
        }
    }
    out.Append(text, base);
    return out;
}

} // namespace pl::user::rtf
