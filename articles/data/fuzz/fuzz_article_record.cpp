// Fuzzes the record parser and everything the views reach through a record it accepts.
#include <cstring>
#include <memory>

#include "articles/data/ArticleRecord.h"
#include "articles/data/ArticleSection.h"
#include "articles/data/Paragraph.h"

// Copies the input into a record, parses it, and on success reads strings, table entries,
// pictures, runs, indents and paragraph text through the record's own accessors. The values go
// into sum, and the return value depends on it, so the compiler cannot drop the reads as unused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kArticleBufferSize)
        return 0;
    ArticleRecord r;
    // Exactly the input's size, so a read past the delivered bytes is caught.
    r.slot[0].memory.reset(new BYTE[size ? size : 1]);
    r.slot[0].size = (DWORD)size;
    r.dataLength = (DWORD)size;
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size)
        memcpy(r.Buffer(), data, size);
    if (!ParseArticleRecord(r))
        return 0;

    size_t sum = std::strlen(r.title);
    for (auto* list : {&r.sectionTitles, &r.tableTitles, &r.popupTitles, &r.mediaCaptions,
                       &r.linkTexts, &r.relatedTexts, &r.relatedLinkTexts, &r.remainingStrings})
        for (const char* s : *list)
            if (s)
                sum += std::strlen(s);
    // A record without an identifier map has a null idMap. Index 219 is the last of the map's 220
    // bytes, so this read reaches its far end.
    if (r.idMap)
        sum += r.idMap[219];
    for (int i = 0; i < r.MediaCount(); ++i)
        sum += r.MediaEntry(i)[9];
    for (int i = 0; i < r.LinkCount(); ++i) {
        const BYTE* e = r.LinkEntry(i);
        // The index is used unchecked, so this relies on the parser having refused a link whose
        // text index lies beyond linkTexts.
        sum += std::strlen(r.linkTexts[ov::articles::ReadWord(e)]);
        // The words at 2 and 4 are the number of positions and the index of the first: 2 and 4
        // would read position entries 4 and 5.
        for (int k = 0; k < ov::articles::ReadWord(e + 2); ++k)
            sum += r.LinkPositionEntry(ov::articles::ReadWord(e + 4) + k)[3];
    }
    for (int i = 0; i < r.RelatedCount(); ++i)
        sum += r.RelatedEntry(i)[5];
    const BYTE* pictures = r.PictureBlock();
    for (DWORD i = 0; i < r.PictureBlockLength(); ++i)
        sum += pictures[i];
    for (int s = 0; s < r.SectionCount(); ++s) {
        CArticleSection section(r, r.Buffer(), s);
        for (int n = 0; n < section.GetParagraphCount(); ++n) {
            std::unique_ptr<CParagraph> p(section.GetParagraph(n));
            const char* text = p->GetTextPosition();
            // For a picture the bound is 0, so none of its text bytes are read.
            for (DWORD c = 0; c < (p->IsPicture() ? 0 : p->GetTextLength()); ++c)
                sum += (BYTE)text[c];
            sum += p->GetThumbnailCount() + p->GetItemIndex() + p->GetLinkNumber();
        }
        for (int k = 0; k < section.GetRunCount(); ++k)
            sum += section.GetRun(k);
        for (int k = 0; k < section.GetIndentCount(); ++k)
            sum += section.GetIndentEntry(k)[3];
    }
    return sum == 0xFFFFFFFF ? 1 : 0;
}
