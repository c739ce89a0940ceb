// ParseArticleRecord: walks the record's tables and string area once, keeping
// pointers into the buffer, and refuses a record whose counts or offsets do not fit.
#include <cstring>
#include <memory>
#include <string>

#include "articles/data/ArticleRecord.h"
#include "articles/data/ArticleSection.h"
#include "articles/data/KeptBlock.h"
#include "articles/data/Paragraph.h"
#include "platform/base/sanitizer.h"

using namespace ov::articles;

namespace {

// What the last record of a thread gave back: its buffer, when small (for a
// long article the allocation is nothing beside its inflating).
constexpr DWORD kSpareBufferLimit = 64 * 1024;

// A plain bool has no destructor, so it can still be read after the thread's Spare is gone.
thread_local bool t_spareGone = false;

// Holds at most one buffer; room is its allocated size and counts only while buffer is set.
struct Spare {
    std::unique_ptr<BYTE[]> buffer;
    DWORD room = 0;

    ~Spare() { t_spareGone = true; }
};

// NULL once the thread's spare has been destroyed (records outliving it).
Spare* TheSpare() {
    if (t_spareGone)
        return nullptr;
    thread_local Spare spare;
    return &spare;
}

// A buffer given back may serve a request a little smaller than it.
bool Fits(DWORD room, DWORD size) {
    // The waste allowed is an eighth of the request plus 256 bytes, so a request for 8000 takes a
    // room of 8000 to 9256. Testing room >= size first keeps the unsigned subtraction from
    // wrapping.
    return room >= size && room - size <= size / 8 + 256;
}

} // namespace

void* ArticleRecord::operator new(size_t size) {
    if (void* p = KeptBlock<ArticleRecord>::New(size))
        return p;
    throw std::bad_alloc();
}

void* ArticleRecord::operator new(size_t size, const std::nothrow_t&) noexcept {
    return KeptBlock<ArticleRecord>::New(size);
}

void ArticleRecord::operator delete(void* p) noexcept {
    KeptBlock<ArticleRecord>::Delete(p);
}

ArticleRecord::~ArticleRecord() {
    // Decided by the allocated room, not by the bytes delivered, so a reused buffer is judged by
    // its real size.
    ReleaseBuffer(allocatedRoom <= kSpareBufferLimit);
}

void ArticleRecord::ReleaseBuffer(bool giveBack) {
    // Only a buffer this record made itself, so that its room is known.
    if (slot[0].memory && slot[0].memory.get() == allocatedBuffer) {
        // AllocateBuffer may have poisoned the tail, and the whole buffer must be accessible again
        // before it is reused or freed.
        pl::UnpoisonMemory(allocatedBuffer, allocatedRoom);
        if (giveBack) {
            if (Spare* spare = TheSpare()) {
                // A buffer kept from an earlier record is freed by this assignment, so the latest
                // one given back wins.
                spare->buffer = std::move(slot[0].memory);
                spare->room = allocatedRoom;
            }
        }
    }
    // Frees the buffer unless it was moved to the spare, in which case the pointer is already
    // null.
    slot[0].memory.reset();
    slot[0].size = 0;
    allocatedBuffer = nullptr;
    allocatedRoom = 0;
}

bool ArticleRecord::AllocateBuffer(DWORD size) {
    // Ends the old buffer first, even if the new request is then refused. Pointers that an earlier
    // parse left into it are invalid from here on.
    ReleaseBuffer(false);
    if (size > kArticleBufferSize)
        return false;
    // An empty record still gets one byte, so success comes with a buffer that is not null, while
    // slot[0].size stays 0.
    const DWORD want = size ? size : 1;
    Spare* spare = TheSpare();
    if (spare && spare->buffer && Fits(spare->room, want)) {
        // Moving the spare out leaves it empty, so two live records cannot share one buffer.
        slot[0].memory = std::move(spare->buffer);
        allocatedRoom = spare->room;
        spare->room = 0;
        // What lies past the size stays out of reach of a checked build.
        pl::PoisonMemory(slot[0].memory.get() + want, allocatedRoom - want);
    } else {
        slot[0].memory.reset(new (std::nothrow) BYTE[want]);
        allocatedRoom = want;
    }
    if (!slot[0].memory)
        return false;
    slot[0].size = size;
    allocatedBuffer = slot[0].memory.get();
    return true;
}

// Counts back from the end of the section data, which is the start of the first table's data if
// there is a table. With textStart 1000, an end offset of 5000 and a length of 800, the block
// starts at 5200. The parse checks that this cannot fall before textStart.
const BYTE* ArticleRecord::PictureBlock() const {
    DWORD end =
        TableCount() > 0 ? textStart + ReadDword(TableEntry(0)) : textStart + SectionDataEnd();
    return Buffer() + end - PictureBlockLength();
}

namespace {

// Most strings here are titles of a few words: a plain look at their first
// bytes ends sooner than a call does.
const BYTE* FindNul(const BYTE* p, DWORD n) {
    // Limits the plain loop to 48 bytes; only a longer string pays for the memchr call, which
    // continues where the loop stopped.
    const DWORD near = n < 48 ? n : 48;
    for (DWORD i = 0; i < near; ++i)
        if (p[i] == 0)
            return p + i;
    return n > near ? static_cast<const BYTE*>(memchr(p + near, 0, n - near)) : nullptr;
}

// Steps through the string area. Every string it hands out ends with a NUL
// inside the delivered bytes; each string's end is looked for once.
class StringCursor {
public:
    // start must not exceed length. From then on m_p never passes m_length, because SkipString
    // stops at most one byte after a NUL inside the bytes and SkipBytes checks first.
    StringCursor(const BYTE* buffer, DWORD length, DWORD start)
        : m_buffer(buffer), m_length(length), m_p(start) {}

    DWORD Position() const { return m_p; }
    const char* Here() const { return reinterpret_cast<const char*>(m_buffer) + m_p; }
    bool Terminated() { return End() != nullptr; }
    // May leave the cursor exactly at the end of the bytes; End then finds no string there, and
    // the next Terminated or SkipString fails.
    bool SkipString() {
        const BYTE* end = End();
        if (!end)
            return false;
        Move(static_cast<DWORD>(end - m_buffer) + 1);
        return true;
    }
    bool SkipBytes(DWORD n) {
        // Comparing with the bytes left cannot wrap, as m_p is at most m_length; adding n to m_p
        // first could.
        if (n > m_length - m_p)
            return false;
        Move(m_p + n);
        return true;
    }

private:
    // The NUL ending the string here, or NULL when the bytes end first.
    const BYTE* End() {
        // A separate flag is needed because a null m_end is itself a remembered answer. Terminated
        // followed by SkipString therefore searches once.
        if (!m_endKnown) {
            m_end = m_p < m_length ? FindNul(m_buffer + m_p, m_length - m_p) : nullptr;
            m_endKnown = true;
        }
        return m_end;
    }
    // The only way the position changes, so that the remembered end is dropped with it.
    void Move(DWORD to) {
        m_p = to;
        m_endKnown = false;
    }

    const BYTE* m_buffer;
    DWORD m_length;
    DWORD m_p;
    const BYTE* m_end = nullptr;
    bool m_endKnown = false;
};

// Carries one cursor through all the lists, so they must be read in the order in which they are
// stored. skipFirst tells whether the cursor still stands on a string that was already handed out.
struct Parser {
    ArticleRecord& r;
    StringCursor cursor;
    bool skipFirst = false;

    // Returns false so that a caller can store the reason and refuse in one statement.
    bool Fail(const std::string& why) {
        r.parseError = why;
        return false;
    }

    // Lists 2 and 3: each entry is the string after the current one.
    bool ReadAfterEach(int count, std::vector<const char*>& out, const char* what) {
        out.clear();
        if (count > 0)
            out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The cursor ends on the last string handed out, not behind it. With the title T and
            // sections A and B, it skips T and takes A, then skips A and takes B; a count of 0
            // leaves it on T.
            if (!cursor.SkipString() || !cursor.Terminated())
                return Fail(std::string("string area ends inside the ") + what);
            out.push_back(cursor.Here());
        }
        return true;
    }

    // The rule of every later list: the first entry may be the current string.
    bool ReadEntry(std::vector<const char*>& out, int i, const char* what) {
        // Only the very first entry after the identifier map is taken without skipping. An empty
        // list leaves skipFirst as it was, so the next list that has entries still starts at the
        // right string.
        if ((i > 0 || skipFirst) && !cursor.SkipString())
            return Fail(std::string("string area ends inside the ") + what);
        skipFirst = true;
        if (!cursor.Terminated())
            return Fail(std::string("string area ends inside the ") + what);
        out.push_back(cursor.Here());
        return true;
    }

    bool ReadList(int count, int capacity, std::vector<const char*>& out, const char* what) {
        out.clear();
        // Refused before the reserve below, so the memory set aside is bounded by the capacity.
        if (count > capacity)
            return Fail(std::string("too many ") + what);
        if (count > 0)
            out.reserve(static_cast<size_t>(count) + 1); // before 1998 a null may follow
        for (int i = 0; i < count; ++i)
            if (!ReadEntry(out, i, what))
                return false;
        return true;
    }
};

// Needs year, sectionTable and textStart already set. It repeats the layout arithmetic of
// CArticleSection and CParagraph, which read without checks of their own, so a change to the
// layout must be made in both places.
bool CheckSections(const ArticleRecord& r, std::string& why) {
    const DWORD length = r.dataLength;
    const BYTE* b = r.Buffer();
    const int sections = r.SectionCount();
    const uint64_t textStart = r.textStart;
    const bool old = r.year < 1998;
    const int headerSize = SectionHeaderSize(r.year);
    for (int s = 0; s < sections; ++s) {
        const uint64_t start = textStart + ReadDword(b + r.sectionTable + 8 * s);
        // The header must fit before its counts are read. The sums are 64-bit because the offset
        // comes from the record and could wrap a DWORD.
        if (start + headerSize > length) {
            why = "section " + std::to_string(s) + " starts outside the record";
            return false;
        }
        const BYTE* h = b + start;
        const uint64_t paragraphs = ReadWord(h), textLength = ReadWord(h + 2);
        const uint64_t runs = ReadWord(h + (old ? 8 : 4)), skipped = ReadWord(h + (old ? 10 : 6));
        const uint64_t indents = h[old ? 12 : 9];
        const uint64_t text =
            start + headerSize + paragraphs * 10 + runs * 2 + skipped + indents * 4;
        if (text + textLength > length) {
            why = "section " + std::to_string(s) + " runs past the record";
            return false;
        }
        // Each paragraph's text must lie inside the record.
        uint64_t position = text;
        const BYTE* entries = h + headerSize;
        for (uint64_t n = 0; n < paragraphs; ++n) {
            const BYTE* e = entries + n * 10;
            const bool picture = old ? (ReadWord(e) & 0x10) != 0 : (e[0] >> 4) == 3;
            if (picture)
                continue;
            // Adds up the lengths as GetTextPosition does, passing over pictures. Old entries hold
            // 32-bit lengths, so the sum is kept in 64 bits and tested after each paragraph.
            position += old ? ReadDword(e + 2) : ReadWord(e + 4);
            if (position > length) {
                why = "paragraph " + std::to_string(n) + " of section " + std::to_string(s) +
                      " runs past the record";
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Works in stages: the tables are placed from the header counts, the string area is walked in
// stored order, and then the offsets inside the entries are checked. On FALSE the results may be
// partly filled and must not be used.
BOOL ParseArticleRecord(ArticleRecord& r) {
    r.parseError.clear();
    r.title = nullptr;
    r.idMap = nullptr;
    r.sectionTitles.clear();
    r.tableTitles.clear();
    r.popupTitles.clear();
    r.mediaCaptions.clear();
    r.linkTexts.clear();
    r.relatedTexts.clear();
    r.relatedLinkTexts.clear();
    r.remainingStrings.clear();
    BYTE* b = r.Buffer();
    if (!b || r.dataLength > r.slot[0].size)
        return FALSE;
    // The header accessors read fixed offsets up to byte 81, so none of them may be called before
    // this test.
    if (r.dataLength < kArticleHeaderSize) {
        r.parseError = "record shorter than its header";
        return FALSE;
    }
    // The year selects the section and paragraph layouts and which string lists exist, so it must
    // be known before anything below.
    r.year = LeadingNumber(b + 26, 4);
    const bool from1998 = r.year >= 1998, from2001 = r.year >= 2001;

    // The tables, end to end after the header.
    if (r.SpareCount() < 0) {
        // The count is a signed byte; as the unsigned count that place takes, a negative one would
        // become enormous.
        r.parseError = "negative spare entry count";
        return FALSE;
    }
    uint64_t offset = kArticleHeaderSize;
    auto place = [&](DWORD& field, uint64_t count, uint64_t size) {
        // The counts are bytes and words, so the offset stays below two million and the cast loses
        // nothing.
        field = static_cast<DWORD>(offset);
        offset += count * size;
    };
    // The order of these calls is the stored order of the tables. With 3 sections and 1 table,
    // sectionTable is 82, tableList 106 and mediaTable 114.
    place(r.sectionTable, r.SectionCount(), 8);
    place(r.tableList, r.TableCount(), 8);
    place(r.mediaTable, r.MediaCount(), 10);
    place(r.linkTable, r.LinkCount(), 10);
    place(r.relatedTable, r.RelatedCount(), 6);
    place(r.linkPositionTable, r.LinkPositionCount(), 4);
    place(r.spareTable, r.SpareCount(), 10);
    if (offset > r.dataLength) {
        r.parseError = "tables run past the record";
        return FALSE;
    }
    r.tablesEnd = static_cast<DWORD>(offset);
    const uint64_t stringLimit = offset + r.StringAreaLength();
    // Twelve bytes separate the string area from the section data; textStart below adds the same
    // 12, so this test also keeps it inside the record.
    if (stringLimit + 12 > r.dataLength) {
        r.parseError = "string area runs past the record";
        return FALSE;
    }
    if (r.SectionCount() > kMaxSections || r.TableCount() > kMaxTables) {
        r.parseError = "too many sections or tables";
        return FALSE;
    }

    Parser p{r, StringCursor(b, r.dataLength, r.tablesEnd)};
    if (!p.cursor.Terminated())
        return p.Fail("string area ends inside the title");
    r.title = p.cursor.Here();
    if (!p.ReadAfterEach(r.SectionCount(), r.sectionTitles, "section titles"))
        return FALSE;
    if (!p.ReadAfterEach(r.TableCount(), r.tableTitles, "table titles"))
        return FALSE;

    if (from2001) {
        // Leaves the last title, so the map begins right behind its NUL. The map is raw bytes,
        // skipped by length because it may contain zeros.
        if (!p.cursor.SkipString())
            return p.Fail("string area ends before the identifier map");
        r.idMap = b + p.cursor.Position();
        if (!p.cursor.SkipBytes(kArticleIdMapSize))
            return p.Fail("identifier map runs past the record");
        // After the map the cursor stands on a string nobody has taken yet, so the next list must
        // not skip it.
        p.skipFirst = false;
    } else {
        p.skipFirst = true;
    }

    if (from1998 && !p.ReadList(r.PopupCount(), kMaxPopups, r.popupTitles, "pop-up titles"))
        return FALSE;
    // Before 1998 there is one caption for two media entries, rounded up: 5 entries give 3
    // captions.
    const int captions = from1998 ? r.MediaCount() : (r.MediaCount() + 1) / 2;
    if (!p.ReadList(captions, kMaxMediaCaptions, r.mediaCaptions, "media captions"))
        return FALSE;
    if (!p.ReadList(r.LinkCount(), kMaxLinkTexts, r.linkTexts, "link texts"))
        return FALSE;
    if (!p.ReadList(r.RelatedCount(), kMaxRelatedTexts, r.relatedTexts, "related texts"))
        return FALSE;

    if (!from1998) {
        int links = 0;
        // Before 1998 the number of link texts is not taken from the header but counted from the
        // related entries whose last byte is 0.
        for (int i = 0; i < r.RelatedCount(); ++i)
            if (r.RelatedEntry(i)[5] == 0)
                ++links;
        if (!p.ReadList(links, kMaxRelatedLinkTexts, r.relatedLinkTexts, "related link texts"))
            return FALSE;
        // The list therefore holds one element more than links, and code that walks it by size
        // must expect the null.
        r.relatedLinkTexts.push_back(nullptr);
        int remaining = 0;
        while (p.cursor.Position() < stringLimit) {
            if (remaining == kMaxRemainingStrings)
                return p.Fail("too many remaining strings");
            if (!p.ReadEntry(r.remainingStrings, remaining++, "remaining strings"))
                return FALSE;
        }
    } else {
        const WORD count = static_cast<WORD>(ReadWord(b + 74) + 1);
        // The count is changed in the record's own buffer, so after a successful parse
        // RelatedLinkCount equals the size of relatedLinkTexts.
        WriteWord(b + 74, count);
        for (int i = 0; i < count; ++i) {
            if (!p.cursor.Terminated())
                return p.Fail("string area ends inside the related link texts");
            // The cursor still stands on the string before entry i, so an empty entry is listed
            // first and ends the list on the next pass. For A followed by an empty string, the
            // loop stops at i = 2 and the count becomes 2.
            if (*p.cursor.Here() == '\0') {
                WriteWord(b + 74, static_cast<WORD>(i));
                break;
            }
            if (i == kMaxRelatedLinkTexts)
                return p.Fail("too many related link texts");
            if (!p.ReadEntry(r.relatedLinkTexts, i, "related link texts"))
                return FALSE;
        }
    }

    // Set before the checks below, because section, table and picture offsets are all relative to
    // it.
    r.textStart = static_cast<DWORD>(r.tablesEnd + r.StringAreaLength() + 12);
    r.zero0 = r.zero1 = 0;

    // Everything the views and the document reach through the record.
    std::string why;
    if (!CheckSections(r, why))
        return p.Fail(why);
    for (int t = 0; t < r.TableCount(); ++t)
        if (static_cast<uint64_t>(r.textStart) + ReadDword(r.TableEntry(t)) > r.dataLength)
            return p.Fail("table data outside the record");
    // The same end that PictureBlock computes. It is never below textStart, so the subtraction in
    // the test cannot wrap.
    const uint64_t pictureEnd =
        static_cast<uint64_t>(r.textStart) +
        (r.TableCount() > 0 ? ReadDword(r.TableEntry(0)) : r.SectionDataEnd());
    if (pictureEnd > r.dataLength || r.PictureBlockLength() > pictureEnd - r.textStart)
        return p.Fail("picture block outside the record");
    for (int i = 0; i < r.LinkCount(); ++i) {
        const BYTE* e = r.LinkEntry(i);
        // The first word must index an existing link text, and the sum of the next two must stay
        // within the link positions: with 4 and 3, at least 7 positions must exist. The sum is
        // taken as int, so it cannot wrap at 65536.
        if (ReadWord(e) >= r.LinkCount() ||
            static_cast<int>(ReadWord(e + 4)) + ReadWord(e + 2) > r.LinkPositionCount())
            return p.Fail("link entry " + std::to_string(i) +
                          " names a text or position that does not exist");
    }
    return TRUE;
}
