#pragma once
// The decompressed article record and the results of parsing it. The parse
// keeps pointers into the record's own buffer, which lives as long as the record.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "articles/data/RecordBytes.h"
#include "platform/base/types.h"

inline constexpr DWORD kArticleRecordTag = 0x2141;
// The largest record: a run that decompresses to more is refused.
inline constexpr DWORD kArticleBufferSize = 307200;
inline constexpr DWORD kArticleHeaderSize = 82;
inline constexpr int kArticleIdMapSize = 220;

// The capacities of the parse results; a record that needs more is refused.
inline constexpr int kMaxSections = 200;
inline constexpr int kMaxTables = 20;
inline constexpr int kMaxPopups = 20;
inline constexpr int kMaxMediaCaptions = 500;
inline constexpr int kMaxLinkTexts = 1000;
inline constexpr int kMaxRelatedTexts = 500;
inline constexpr int kMaxRelatedLinkTexts = 500;
inline constexpr int kMaxRemainingStrings = 500;

// Where one section's parts start; shared by the section views of a record.
struct ArticleSectionDescriptor {
    const BYTE* header = nullptr;
    const BYTE* paragraphs = nullptr;
    const BYTE* runs = nullptr;
    const BYTE* skipped = nullptr;
    const BYTE* indents = nullptr;
    const BYTE* text = nullptr;
};

struct ArticleBufferSlot {
    std::unique_ptr<BYTE[]> memory;
    DWORD size = 0;
    DWORD reserved = 0;
};

struct ArticleRecord {
    // A record gives its buffer back to its thread for the next record of
    // about the same size: opening one article after another allocates less.
    ArticleRecord() = default;
    ~ArticleRecord();
    ArticleRecord(const ArticleRecord&) = delete;
    ArticleRecord& operator=(const ArticleRecord&) = delete;
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;

    DWORD tag = kArticleRecordTag;
    DWORD reserved0 = 0;
    DWORD one = 1;
    DWORD reserved1 = 0;
    DWORD firstBlock = 0;
    DWORD constant600 = 600;
    ArticleBufferSlot slot[2];
    // How many bytes of the buffer the store or the file delivered.
    DWORD dataLength = 0;

    // Parse results (offsets from the record start).
    DWORD sectionTable = 0, tableList = 0, mediaTable = 0, linkTable = 0, relatedTable = 0;
    DWORD linkPositionTable = 0, spareTable = 0, tablesEnd = 0, unused = 0;
    int year = 0;
    const char* title = nullptr;
    std::vector<const char*> sectionTitles;
    const BYTE* idMap = nullptr;
    std::vector<const char*> tableTitles;
    std::vector<const char*> popupTitles;
    std::vector<const char*> mediaCaptions;
    std::vector<const char*> linkTexts;
    std::vector<const char*> relatedTexts;
    // Before 1998 a null pointer follows the last one.
    std::vector<const char*> relatedLinkTexts;
    std::vector<const char*> remainingStrings;
    DWORD textStart = 0;
    DWORD zero0 = 0;
    ArticleSectionDescriptor section;
    DWORD zero1 = 0;

    // Why the last parse refused the record (for the log; the user sees the load message).
    std::string parseError;

    // Allocates the buffer of the first slot for a record of that many bytes; FALSE above
    // kArticleBufferSize, the most a record may take (only dataLength bytes of it are ever read).
    bool AllocateBuffer(DWORD size);
    // The buffer AllocateBuffer made and how much it holds (a little more than
    // asked when an earlier record gave it back); set by AllocateBuffer only.
    const BYTE* allocatedBuffer = nullptr;
    DWORD allocatedRoom = 0;
    BYTE* Buffer() { return slot[0].memory.get(); }
    const BYTE* Buffer() const { return slot[0].memory.get(); }

    // Header fields (valid once the record holds at least a header).
    int SectionCount() const { return Buffer()[40]; }
    int TableCount() const { return Buffer()[41]; }
    int LinkCount() const { return ov::articles::ReadWord(Buffer() + 42); }
    int RelatedCount() const { return ov::articles::ReadWord(Buffer() + 44); }
    int LinkPositionCount() const { return ov::articles::ReadWord(Buffer() + 46); }
    int StringAreaLength() const { return ov::articles::ReadWord(Buffer() + 48); }
    DWORD SectionDataEnd() const { return ov::articles::ReadDword(Buffer() + 50); }
    int SpareCount() const { return static_cast<signed char>(Buffer()[55]); }
    int MediaCount() const { return ov::articles::ReadWord(Buffer() + 72); }
    int RelatedLinkCount() const { return ov::articles::ReadWord(Buffer() + 74); }
    int PopupCount() const { return ov::articles::ReadWord(Buffer() + 76); }
    DWORD PictureBlockLength() const { return ov::articles::ReadDword(Buffer() + 78); }

    // Table entries by index; callers pass an index below the count.
    const BYTE* SectionEntry(int i) const { return Buffer() + sectionTable + 8 * i; }
    const BYTE* TableEntry(int i) const { return Buffer() + tableList + 8 * i; }
    const BYTE* MediaEntry(int i) const { return Buffer() + mediaTable + 10 * i; }
    const BYTE* LinkEntry(int i) const { return Buffer() + linkTable + 10 * i; }
    const BYTE* RelatedEntry(int i) const { return Buffer() + relatedTable + 6 * i; }
    const BYTE* LinkPositionEntry(int i) const { return Buffer() + linkPositionTable + 4 * i; }

    // The picture block: the last bytes of the section data.
    const BYTE* PictureBlock() const;

private:
    // Frees the buffer, or keeps it for the thread's next record.
    void ReleaseBuffer(bool giveBack);
};

// The section header's layout by edition.
inline constexpr int SectionHeaderSize(int year) {
    return year < 1998 ? 22 : 10;
}

// Fills the parse results from the record's buffer. Every count, offset and
// length is checked against its capacity and the delivered bytes; FALSE (with
// parseError set) when the record breaks them, and nothing is read outside.
BOOL ParseArticleRecord(ArticleRecord& record);
