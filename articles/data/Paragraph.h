#pragma once
// A view of one paragraph entry of a section. The edition year is set right
// after construction; the entry layout differs before 1998.
#include "articles/data/ArticleRecord.h"

class CParagraph {
public:
    CParagraph(const ArticleSectionDescriptor& section, const BYTE* sectionHeader, int n);
    virtual ~CParagraph() = default;

    void SetYear(int year) { m_year = year; }
    int GetYear() const { return m_year; }
    int GetNumber() const { return m_number; }

    BOOL IsCentred() const { return (Flags() & 1) != 0; }
    BOOL IsMonospaced() const { return (Flags() & 2) != 0; }
    BOOL IsIndented() const { return (Flags() & 4) != 0; }
    BOOL HasSpacingAfter() const { return (Flags() & 8) == 0; }
    BOOL IsHidden() const { return Flags() == 0xF; }
    BOOL IsPicture() const;
    BOOL IsLinkedPicture() const;
    DWORD GetLinkNumber() const;
    BOOL IsThumbnail() const;
    int GetThumbnailSide() const;
    int GetThumbnailCount() const;
    int GetItemIndex() const;
    int GetType() const;
    BOOL IsItem() const;
    DWORD GetTextLength() const;
    // Where the paragraph's text starts: pictures have no text in the section.
    const char* GetTextPosition() const;

private:
    bool Old() const { return m_year < 1998; }
    int Flags() const { return m_entry[0] & 0xF; }

    int m_year = 0;
    ArticleSectionDescriptor m_section;
    const BYTE* m_header;
    const BYTE* m_entry;
    int m_number;
};
