// CArticleDocument: loading, the record accessors and the plain-text export.
#include "articles/document/ArticleDocument.h"

#include <cstdio>
#include <string>

#include "articles/data/ArticleServices.h"
#include "core/data/DataServices.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"

using ov::articles::ReadDword;
using ov::articles::ReadWord;

IMPLEMENT_DYNAMIC(CArticleDocument, CObject)

ArticleDocumentServices& DocumentServices() {
    // Created on the first call and shared by all documents, so a function set here stays set
    // until someone replaces or clears it.
    static ArticleDocumentServices services;
    return services;
}

// The reference is held by a plain pointer and has to be deleted here. The buffer and record
// pointers only look into what m_view holds, so they are cleared and never deleted.
CArticleDocument::~CArticleDocument() {
    delete m_pReference;
    m_pBuffer = nullptr;
    m_pRecord = nullptr;
    m_view.reset();
}

// Has to run after m_pReference changes, because the position list comes from the reference. Only
// the first position counts: a list with sections 3 and then 1 gives 3. With no reference, no list
// or no first entry the section is 0.
void CArticleDocument::TakePositions() {
    m_pPositions = m_pReference ? m_pReference->GetPositionList() : nullptr;
    const CTextLocation* first = m_pPositions ? m_pPositions->GetAt(0) : nullptr;
    m_nFirstSection = first ? first->GetSection() : 0;
}

// Works in a fixed order: take the reference, read the record, set the year, then check the media.
// The flag is cleared first and set again only at the end, so a FALSE return or an exception on
// the way leaves the document marked as not loaded.
BOOL CArticleDocument::Load(CReference* pRef) {
    m_bLoaded = FALSE;
    if (!pRef)
        return FALSE;
    // Loading again with the reference already held must not delete it, since it is used just
    // below.
    if (pRef != m_pReference)
        delete m_pReference;
    m_pReference = pRef;
    // The old list came from the previous reference, so it is dropped now and not only on success;
    // a failed load must not leave a pointer to it.
    m_pPositions = nullptr;
    m_nFirstSection = 0;

    const CString path = pRef->GetFileName();
    // No file name means the locator was refused; it has spoken to the reader.
    if (path.IsEmpty())
        AfxThrowUserException();
    const DWORD first = pRef->GetRomLocation();
    // Only the low eight bits count: 300 blocks become 44, and 256 become 0 and therefore 255.
    DWORD count = pRef->GetBlockCount() & 0xFF; // an 8-bit count; 0 stands for 255
    if (count == 0)
        count = 255;

    ArticleReadOutcome outcome = ArticleReadOutcome::Read;
    std::unique_ptr<ArticleViewRecord> view = LoadArticleView(path, first, count, &outcome);
    if (!view) {
        // An abandoned read ends with the same exception as an empty file name, so callers handle
        // both in one place. Neither has touched m_view yet.
        if (outcome == ArticleReadOutcome::Abandoned)
            AfxThrowUserException();
        return FALSE; // the reader has shown why; the window keeps its article
    }
    // This frees the previous record, so both plain pointers must be set again before anything
    // reads through them.
    m_view = std::move(view);
    m_pRecord = m_view->record.get();
    m_pBuffer = m_pRecord->Buffer();

    pRef->SetTitle(m_pRecord->title);
    // The accessors choose the record layout by this year, so it must be set before the media are
    // counted below.
    m_nYear = m_pRecord->year;

    // Media that are not on hand are fetched now; an article whose media cannot
    // be had does not open.
    const int media = m_nYear < 1998 ? GetMediaCount() / 2 : GetMediaCount();
    for (int i = 0; i < media; ++i) {
        const long rin = GetMediaRin(i);
        // The service is used when one is set, otherwise the factory. The reference lives for one
        // round of the loop only; it serves to ask whether the medium is on hand and to fetch it.
        std::unique_ptr<CReference> item(DocumentServices().createReference
                                             ? DocumentServices().createReference(rin)
                                             : CReferenceFactory().CreateReference(rin, "", 0));
        if (!item)
            return FALSE;
        // The download is tried only for an item that is not available. With no download function
        // set, such an item fails the load.
        if (!item->IsAvailable() &&
            !(DocumentServices().downloadReference && DocumentServices().downloadReference(*item)))
            return FALSE;
    }
    m_bLoaded = TRUE;
    TakePositions();
    return TRUE;
}

// Changes the reference and its positions without reading a record; the article data and the
// loaded flag stay as they are. The document owns the new reference from here on, and null is
// ignored.
void CArticleDocument::SetReference(CReference* pRef) {
    if (!pRef)
        return;
    if (pRef != m_pReference)
        delete m_pReference;
    m_pReference = pRef;
    TakePositions();
}

int CArticleDocument::GetSectionCount() const {
    return m_pRecord ? m_pRecord->SectionCount() : 0;
}
int CArticleDocument::GetTableCount() const {
    return m_pRecord ? m_pRecord->TableCount() : 0;
}
int CArticleDocument::GetPopupCount() const {
    // Records before 1998 are given no popups, whatever the record itself would count.
    return m_pRecord && m_nYear >= 1998 ? m_pRecord->PopupCount() : 0;
}
int CArticleDocument::GetMediaCount() const {
    return m_pRecord ? m_pRecord->MediaCount() : 0;
}
int CArticleDocument::GetLinkCount() const {
    return m_pRecord ? m_pRecord->LinkCount() : 0;
}
int CArticleDocument::GetRelatedCount() const {
    return m_pRecord ? m_pRecord->RelatedCount() : 0;
}
int CArticleDocument::GetLinkPositionCount() const {
    return m_pRecord ? m_pRecord->LinkPositionCount() : 0;
}

int CArticleDocument::GetRelatedLinkCount() const {
    if (!m_pRecord)
        return 0;
    // Before 1998 the field is not part of the record: count the list itself.
    return m_nYear >= 1998 ? m_pRecord->RelatedLinkCount()
                           : static_cast<int>(m_pRecord->relatedLinkTexts.size()) - 1;
}

// Packs three two-digit fields, at bytes 32, 35 and 38 of the buffer, into one number. Fields of
// 99, 11 and 20 give 99 * 10000 + 11 * 100 + 20 = 991120. Without a record the result is 0.
long CArticleDocument::GetDate() const {
    if (!m_pRecord)
        return 0;
    const BYTE* d = m_pBuffer + 32;
    return ov::articles::LeadingNumber(d, 2) * 10000L +
           ov::articles::LeadingNumber(d + 3, 2) * 100L + ov::articles::LeadingNumber(d + 6, 2);
}

const char* CArticleDocument::GetTitle() const {
    return m_pRecord ? m_pRecord->title : nullptr;
}

namespace {
// Takes at most count entries and never reads past the list. Null entries are left out, so the
// entries after one move up and the array can be shorter than count.
CStringArray* Copy(const std::vector<const char*>& list, size_t count) {
    auto* out = new CStringArray;
    for (size_t i = 0; i < count && i < list.size(); ++i)
        if (list[i])
            out->Add(CString(list[i]));
    return out;
}
// Unlike Copy, this keeps the list's own numbering: a null entry stays at its index and comes back
// as null.
const char* At(const std::vector<const char*>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}
} // namespace

CStringArray* CArticleDocument::GetSectionTitles() const {
    return m_pRecord ? Copy(m_pRecord->sectionTitles, m_pRecord->sectionTitles.size()) : nullptr;
}
CStringArray* CArticleDocument::GetTableTitles() const {
    // An article without tables gives null here, not an empty array.
    return GetTableCount() > 0 ? Copy(m_pRecord->tableTitles, m_pRecord->tableTitles.size())
                               : nullptr;
}
CStringArray* CArticleDocument::GetPopupTitles() const {
    return GetPopupCount() >= 1 ? Copy(m_pRecord->popupTitles, m_pRecord->popupTitles.size())
                                : nullptr;
}
CStringArray* CArticleDocument::GetMediaCaptions() const {
    if (!m_pRecord)
        return nullptr;
    // Must halve the count by the same rule as Load, so that the captions cover the same items as
    // the media that were checked.
    const int count = m_nYear < 1998 ? GetMediaCount() / 2 : GetMediaCount();
    return Copy(m_pRecord->mediaCaptions, static_cast<size_t>(count));
}
CStringArray* CArticleDocument::GetLinkTexts() const {
    return m_pRecord ? Copy(m_pRecord->linkTexts, m_pRecord->linkTexts.size()) : nullptr;
}
CStringArray* CArticleDocument::GetRelatedTexts() const {
    return m_pRecord ? Copy(m_pRecord->relatedTexts, m_pRecord->relatedTexts.size()) : nullptr;
}
CStringArray* CArticleDocument::GetRelatedLinkTexts() const {
    return m_pRecord ? Copy(m_pRecord->relatedLinkTexts, m_pRecord->relatedLinkTexts.size())
                     : nullptr;
}
CStringArray* CArticleDocument::GetRemainingStrings() const {
    if (!m_pRecord || m_nYear >= 1998)
        return nullptr;
    // At most the first string is handed out, even when the list holds more.
    return Copy(m_pRecord->remainingStrings, 1);
}

const char* CArticleDocument::GetTableTitle(int i) const {
    return m_pRecord ? At(m_pRecord->tableTitles, i) : nullptr;
}
const char* CArticleDocument::GetPopupTitle(int i) const {
    return m_pRecord ? At(m_pRecord->popupTitles, i) : nullptr;
}
const char* CArticleDocument::GetMediaCaption(int i) const {
    return m_pRecord ? At(m_pRecord->mediaCaptions, i) : nullptr;
}

// The index is cut to 16 bits before the test, so -1 becomes 65535 and fails against the count.
// The link, position and related accessors test their index the same way.
const BYTE* CArticleDocument::GetMediaEntry(int i) const {
    return m_pRecord && static_cast<WORD>(i) < GetMediaCount()
               ? m_pRecord->MediaEntry(static_cast<WORD>(i))
               : nullptr;
}
const BYTE* CArticleDocument::GetLinkEntry(int i) const {
    return m_pRecord && static_cast<WORD>(i) < GetLinkCount()
               ? m_pRecord->LinkEntry(static_cast<WORD>(i))
               : nullptr;
}
const BYTE* CArticleDocument::GetLinkPosition(int i) const {
    return m_pRecord && static_cast<WORD>(i) < GetLinkPositionCount()
               ? m_pRecord->LinkPositionEntry(static_cast<WORD>(i))
               : nullptr;
}
const BYTE* CArticleDocument::GetRelatedEntry(int i) {
    if (!m_pRecord || static_cast<WORD>(i) >= GetRelatedCount())
        return nullptr;
    // Remembered only after the index has passed the test, so a refused call leaves the current
    // item as it was.
    m_nCurrentRelated = i;
    return m_pRecord->RelatedEntry(static_cast<WORD>(i));
}

long CArticleDocument::GetMediaRin(int i) const {
    const BYTE* entry = GetMediaEntry(i);
    // The number is the first four bytes of the entry; 0 means there is no such entry.
    return entry ? static_cast<long>(ReadDword(entry)) : 0;
}

// Identifiers are bytes: compared unsigned, so 128 and above are found too.
int CArticleDocument::MapSectionId(int id) const {
    const BYTE wanted = static_cast<BYTE>(id);
    // The map is used from 2001 on. An identifier of 0 is handed back without a search, so it
    // cannot match an unused slot holding 0.
    if (m_nYear < 2001 || !m_pRecord || !m_pRecord->idMap || wanted == 0)
        return wanted;
    // The map is searched backwards, from value to slot: when slot 1 holds 200, identifier 200
    // gives section 1. The first match wins.
    for (int s = 0; s < 200; ++s)
        if (m_pRecord->idMap[s] == wanted)
            return s;
    return wanted;
}

int CArticleDocument::MapTableId(int id) const {
    const BYTE wanted = static_cast<BYTE>(id);
    if (m_nYear < 2001 || !m_pRecord || !m_pRecord->idMap)
        return wanted;
    // The table identifiers follow the 200 section slots. A value of 9 in slot 202 makes
    // identifier 9 table 2. The result is not held against the table count; GetTableEntry does
    // that.
    for (int t = 0; t < 20; ++t)
        if (m_pRecord->idMap[200 + t] == wanted)
            return t;
    return wanted;
}

// The number is tested before it is mapped and again afterwards, because the map can lead outside
// the article: with three tables, identifier 2 found in slot 205 becomes index 5 and gives null.
// The current table changes only on success.
const BYTE* CArticleDocument::GetTableEntry(int nTable, BOOL bMapId) {
    if (!m_pRecord || static_cast<WORD>(nTable) >= GetTableCount())
        return nullptr;
    int index = static_cast<WORD>(nTable);
    if (bMapId && m_nYear >= 2001)
        index = MapTableId(index);
    // An identifier that is not mapped may name no table of this article.
    if (index >= GetTableCount())
        return nullptr;
    m_nCurrentTable = index;
    return m_pRecord->TableEntry(index);
}

CArticleSection* CArticleDocument::GetSection(int n) const {
    if (!m_pRecord || n < 0 || n >= GetSectionCount())
        return nullptr;
    return new CArticleSection(*m_pRecord, m_pBuffer, n);
}

const BYTE* CArticleDocument::GetTablesDataStart() const {
    if (!m_pRecord || GetTableCount() == 0)
        return nullptr;
    // The first table entry begins with an offset that counts from the start of the text, not from
    // the start of the buffer.
    return m_pBuffer + m_pRecord->textStart + ReadDword(m_pRecord->TableEntry(0));
}

const BYTE* CArticleDocument::GetPictureBlock() const {
    return m_pRecord ? m_pRecord->PictureBlock() : nullptr;
}

// Counts what stands at the head of section 0, so that the popups go in behind it. Editions before
// 1998, and a missing or empty first section, give 1.
int CArticleDocument::GetPopupInsertPosition() const {
    if (m_nYear < 1998)
        return 1;
    std::unique_ptr<CArticleSection> section(GetSection(0));
    if (!section || section->GetParagraphCount() == 0)
        return 1;
    std::unique_ptr<CParagraph> p0(section->GetParagraph(0));
    int thumbnails = p0->IsThumbnail() ? p0->GetThumbnailCount() : 0;
    int sound = 0;
    if (section->GetParagraphCount() > 1) {
        std::unique_ptr<CParagraph> p1(section->GetParagraph(1));
        // A second paragraph of type 4 adds one place: two thumbnails followed by it give 1 + 2 +
        // 1 = 4. Otherwise, after an opening picture, the thumbnails are those of the second
        // paragraph.
        if (p1->GetType() == 4)
            sound = 1;
        else if (p0->IsPicture())
            thumbnails = p1->GetThumbnailCount();
    }
    return 1 + thumbnails + sound;
}

BOOL CArticleDocument::SaveAsText(LPCTSTR pszPath) {
    // Both are tested because a failed load can leave an earlier record in place while the flag is
    // FALSE.
    if (!m_bLoaded || !m_pRecord)
        return FALSE;
    // The text first, so that a failure leaves nothing half made in memory.
    std::string text;
    for (int s = 0; s < GetSectionCount(); ++s) {
        std::unique_ptr<CArticleSection> section(GetSection(s));
        for (int n = 0; n < section->GetParagraphCount(); ++n) {
            std::unique_ptr<CParagraph> p(section->GetParagraph(n));
            if (p->IsPicture())
                continue;
            text.append(p->GetTextPosition(), p->GetTextLength());
            text += "\r\n\r\n";
        }
    }
    CFile file;
    // Opening with modeCreate empties a file that already exists, so nothing is opened until the
    // whole text is ready.
    if (!file.Open(pszPath, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    try {
        file.Write(text.data(), static_cast<UINT>(text.size()));
        // Closing stays inside the try block because it can throw as well, when buffered data
        // cannot be written.
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        // Abort closes the file without throwing, so no second exception can leave the handler.
        file.Abort();
        return FALSE; // the caller tells the reader the file was not saved
    }
    return TRUE;
}
