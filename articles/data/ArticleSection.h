#pragma once
// A view of one section of a parsed record: its header, paragraph entries, runs,
// indent entries and text. Made for one section at a time.
#include "articles/data/ArticleRecord.h"
#include "articles/data/Paragraph.h"

class CArticleSection {
public:
    // A section number outside the record gives a view without paragraphs.
    CArticleSection(ArticleRecord& record, BYTE* buffer, int sectionNumber);
    virtual ~CArticleSection() = default;

    int GetParagraphCount() const;
    int GetRunCount() const;
    int GetIndentCount() const;
    int GetTextLength() const;
    int GetSectionNumber() const { return m_section; }
    int GetYear() const { return m_year; }

    // A new paragraph view that the section also keeps as its current one; the
    // caller deletes it. NULL for a number outside the section.
    CParagraph* GetParagraph(int n);
    CParagraph* GetCurrentParagraph() const { return m_current; }

    // Run i: a styled run has bit 0 set, style in bits 1-4 and length in bits 5-15.
    WORD GetRun(int i) const;
    const BYTE* GetIndentEntry(int i) const;
    const BYTE* GetRuns() const { return m_runs; }
    const BYTE* GetIndents() const { return m_indents; }
    const char* GetText() const { return reinterpret_cast<const char*>(m_text); }
    const ArticleSectionDescriptor& GetDescriptor() const { return m_descriptor; }

private:
    ArticleSectionDescriptor m_descriptor;
    CParagraph* m_current = nullptr;
    const BYTE* m_header = nullptr;
    int m_section = 0;
    int m_year = 0;
    const BYTE* m_runs = nullptr;
    const BYTE* m_indents = nullptr;
    const BYTE* m_text = nullptr;
};
