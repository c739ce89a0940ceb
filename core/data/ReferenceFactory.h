#pragma once
// Makes references of the right class from a RIN or an in-article link.
#include "core/data/Reference.h"

class CReferenceFactory {
public:
    // Never NULL; the caller owns the result.
    CReference* CreateReference(long nRin, LPCTSTR pszTitle, DWORD dwDiscMask);
    CReference* CreateReferenceFromLink(LPCTSTR pszLink);
};

// Tables of an article are sections 230 and up; a section field holds 8 bits.
enum { OV_FIRST_TABLE_SECTION = 230, OV_LAST_SECTION = 255 };
