// CArticleSection: locates a section's parts from its header by edition.
#include "articles/data/ArticleSection.h"

using namespace ov::articles;

// Points the view at its section without any bounds check on the buffer, so the record must have
// passed ParseArticleRecord first.
CArticleSection::CArticleSection(ArticleRecord& record, BYTE* buffer, int sectionNumber)
    : m_section(sectionNumber), m_year(record.year) {
    // Leaving m_header null makes the count getters return 0, and through them GetParagraph,
    // GetRun and GetIndentEntry turn down every index.
    if (!buffer || sectionNumber < 0 || sectionNumber >= record.SectionCount())
        return;
    const BYTE* start = buffer + record.textStart + ReadDword(record.SectionEntry(sectionNumber));
    const bool old = m_year < 1998;
    ArticleSectionDescriptor& d = record.section;
    d.header = start;
    d.paragraphs = start + SectionHeaderSize(m_year);
    // The parts lie end to end, so each start is the one before plus count times entry size. From
    // 1998, 3 paragraphs and 5 runs put the runs at 10 + 30 = 40 and the skipped part at 50.
    d.runs = d.paragraphs + ReadWord(start) * 10;
    d.skipped = d.runs + ReadWord(start + (old ? 8 : 4)) * 2;
    d.indents = d.skipped + ReadWord(start + (old ? 10 : 6));
    d.text = d.indents + start[old ? 12 : 9] * 4;
    // The record's descriptor is overwritten by the next section view, so this view keeps its own
    // copy.
    m_descriptor = d;
    m_header = d.header;
    m_runs = d.runs;
    m_indents = d.indents;
    m_text = d.text;
}

int CArticleSection::GetParagraphCount() const {
    return m_header ? ReadWord(m_header) : 0;
}
int CArticleSection::GetRunCount() const {
    return m_header ? ReadWord(m_header + (m_year < 1998 ? 8 : 4)) : 0;
}
int CArticleSection::GetIndentCount() const {
    return m_header ? m_header[m_year < 1998 ? 12 : 9] : 0;
}
int CArticleSection::GetTextLength() const {
    return m_header ? ReadWord(m_header + 2) : 0;
}

CParagraph* CArticleSection::GetParagraph(int n) {
    if (n < 0 || n >= GetParagraphCount())
        return nullptr;
    m_current = new CParagraph(m_descriptor, m_header, n);
    // A new paragraph has year 0, which reads as the old layout, so the year must be set before
    // its getters are used.
    m_current->SetYear(m_year);
    return m_current;
}

WORD CArticleSection::GetRun(int i) const {
    return i >= 0 && i < GetRunCount() ? ReadWord(m_runs + 2 * i) : 0;
}

const BYTE* CArticleSection::GetIndentEntry(int i) const {
    return i >= 0 && i < GetIndentCount() ? m_indents + 4 * i : nullptr;
}
