#pragma once
// The open article: the record of a reference, read through the article store
// reader, and everything the article window and its panes ask of it.
#include <functional>
#include <memory>

#include "articles/data/ArticleSection.h"
#include "articles/data/ArticleStore.h"
#include "core/data/HitList.h"
#include "platform/afx/afx.h"

class CReference;

// The message a failed save shows (the caller shows it when SaveAsText fails).
inline constexpr const char* kSaveTextError = "Error writing file.  File not saved.";

// What loading needs of the reference factory and the online manager; the
// application sets these, tests set fakes.
struct ArticleDocumentServices {
    // A new reference for a medium (empty title); the caller owns it.
    std::function<CReference*(long nRin)> createReference;
    // Fetches an item that is not on hand; FALSE when the download failed (the
    // online manager has told the reader). Unset: nothing can be fetched.
    std::function<BOOL(CReference& ref)> downloadReference;
};
ArticleDocumentServices& DocumentServices();

class CArticleDocument : public CObject {
    DECLARE_DYNAMIC(CArticleDocument)
public:
    CArticleDocument() = default;
    ~CArticleDocument() override;

    // Takes ownership of pRef even when the load fails. A locator refusal throws
    // the user-abort exception; any other failure returns FALSE after its message.
    BOOL Load(CReference* pRef);
    void SetReference(CReference* pRef);
    BOOL IsLoaded() const { return m_bLoaded; }

    int GetSectionCount() const;
    int GetTableCount() const;
    int GetPopupCount() const;
    int GetMediaCount() const;
    int GetLinkCount() const;
    int GetRelatedCount() const;
    int GetRelatedLinkCount() const;
    int GetLinkPositionCount() const;
    long GetDate() const;
    int GetYear() const { return m_nYear; }
    const char* GetTitle() const;

    // Copies: new arrays the caller owns, or NULL.
    CStringArray* GetSectionTitles() const;
    CStringArray* GetTableTitles() const;
    CStringArray* GetPopupTitles() const;
    CStringArray* GetMediaCaptions() const;
    CStringArray* GetLinkTexts() const;
    CStringArray* GetRelatedTexts() const;
    CStringArray* GetRelatedLinkTexts() const;
    CStringArray* GetRemainingStrings() const;
    // Single titles; 0 for an index outside the list.
    const char* GetTableTitle(int i) const;
    const char* GetPopupTitle(int i) const;
    const char* GetMediaCaption(int i) const;

    const BYTE* GetMediaEntry(int i) const;
    const BYTE* GetLinkEntry(int i) const;
    const BYTE* GetLinkPosition(int i) const;
    const BYTE* GetRelatedEntry(int i);
    long GetMediaRin(int i) const;
    const BYTE* GetTableEntry(int nTable, BOOL bMapId);
    int MapTableId(int id) const;
    int MapSectionId(int id) const;
    int GetCurrentTable() const { return m_nCurrentTable; }
    void SetCurrentTable(int nTable) { m_nCurrentTable = nTable; }
    int GetCurrentRelated() const { return m_nCurrentRelated; }

    // A new section view the caller owns; NULL for a section the article lacks.
    CArticleSection* GetSection(int n) const;
    const BYTE* GetTablesDataStart() const;
    const BYTE* GetPictureBlock() const;
    int GetFirstSection() const { return m_nFirstSection; }
    CHitList* GetPositionList() const { return m_pPositions; }
    CReference* GetReference() const { return m_pReference; }
    int GetPopupInsertPosition() const;
    ArticleRecord* GetRecord() const { return m_pRecord; }

    // Writes every non-picture paragraph's bytes, each followed by CR LF CR LF.
    // FALSE when the file cannot be opened or written; nothing escapes.
    BOOL SaveAsText(LPCTSTR pszPath);

private:
    void TakePositions();

    int m_nCurrentRelated = 0;
    BYTE* m_pBuffer = nullptr;
    ArticleRecord* m_pRecord = nullptr;
    std::unique_ptr<ArticleViewRecord> m_view;
    CHitList* m_pPositions = nullptr;
    int m_nFirstSection = 0;
    CReference* m_pReference = nullptr;
    int m_nCurrentTable = 0;
    BOOL m_bLoaded = FALSE;
    int m_nYear = 0;
};
