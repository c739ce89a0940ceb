// CParagraph: the two entry layouts, before 1998 and from 1998.
#include "articles/data/Paragraph.h"

using namespace ov::articles;

// The entry address is computed unchecked, at 10 bytes an entry in both layouts, so n must be
// below the section's paragraph count.
CParagraph::CParagraph(const ArticleSectionDescriptor& section, const BYTE* sectionHeader, int n)
    : m_section(section), m_header(sectionHeader), m_entry(section.paragraphs + n * 10),
      m_number(n) {}

BOOL CParagraph::IsPicture() const {
    // From 1998 the high half of the first byte is a type and the low half holds flags: 0x31 is
    // type 3, a picture, with the centred flag set.
    return Old() ? (ReadWord(m_entry) & 0x10) != 0 : (m_entry[0] >> 4) == 3;
}

BOOL CParagraph::IsLinkedPicture() const {
    return Old() ? (ReadWord(m_entry) & 0x20) != 0 : GetLinkNumber() != 0;
}

DWORD CParagraph::GetLinkNumber() const {
    return ReadDword(m_entry + 6);
}

BOOL CParagraph::IsThumbnail() const {
    if (Old())
        return (ReadWord(m_entry) & 0x40) != 0;
    const int type = m_entry[0] >> 4;
    return type == 1 || type == 2;
}

int CParagraph::GetThumbnailSide() const {
    // From 1998 types 1 and 2 give 0 and 1; the result has meaning only when IsThumbnail is true.
    return Old() ? (ReadWord(m_entry) >> 7) & 1 : (m_entry[0] >> 4) - 1;
}

int CParagraph::GetThumbnailCount() const {
    return Old() ? 1 : ReadWord(m_entry + 2);
}

int CParagraph::GetItemIndex() const {
    return m_entry[1];
}

int CParagraph::GetType() const {
    return Old() ? 0 : m_entry[0] >> 4;
}

BOOL CParagraph::IsItem() const {
    return !Old() && (m_entry[0] >> 4) >= 4;
}

DWORD CParagraph::GetTextLength() const {
    return Old() ? ReadDword(m_entry + 2) : ReadWord(m_entry + 4);
}

const char* CParagraph::GetTextPosition() const {
    const char* p = reinterpret_cast<const char*>(m_section.text);
    // Entries hold lengths, not positions, so the start is the sum of the earlier texts: after 100
    // bytes, a picture and 40 bytes, paragraph 3 starts at 140.
    for (int i = 0; i < m_number; ++i) {
        CParagraph before(m_section, m_header, i);
        before.SetYear(m_year);
        if (!before.IsPicture())
            p += before.GetTextLength();
    }
    return p;
}
