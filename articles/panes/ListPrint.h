#pragma once
// The printout of the outline and related-information tabs: their lines on
// pages of a 4887 by 6391 reference page, under "Printed from Orvalen" and a
// title, a long title cut at its blanks and word-wrapped below, with small
// pictures beside the outline's media lines.
#include <vector>

#include "platform/afx/win/afxwin.h"

struct ListPrintEntry {
    CString text; // without its leading blanks
    int code = 0; // the picture's "ICON" number, 0 for none
    int level = 0;
};

class CListPrint {
public:
    enum Kind { kOutline, kRelated };
    enum { kPageWidth = 4887, kPageHeight = 6391 };

    CListPrint(Kind kind, const std::vector<ListPrintEntry>& entries, const CString& title)
        : m_kind(kind), m_entries(entries), m_title(title) {}

    // Shows the print dialog and prints every page (or as many as the
    // program's page limit allows) as document pszDocName.
    void Print(CWnd* pOwner, LPCTSTR pszDocName);
    // Lays out (and with bDraw draws) one page from the line after nLast;
    // answers the last line on it. A line too tall for any page is cut off
    // at the page's foot, so every page takes at least one line.
    int PrintPage(CDC* pDC, int nLast, BOOL bDraw);
    // The pages the lines take on a printer of that context.
    int CountPages(CDC* pDC);

    // The widest first part of text that fits in nRoom: cut at its last
    // blank until it fits; the rest, without leading blanks, in *pRest.
    static CString CutToFit(CDC* pDC, const CString& text, int nRoom, CString* pRest);

private:
    struct Fonts;
    int X(int units) const { return static_cast<int>(units * m_sx); }
    int Y(int units) const { return static_cast<int>(units * m_sy); }
    void DrawIcon(CDC* pDC, int nCode, int x, int y);

    Kind m_kind;
    std::vector<ListPrintEntry> m_entries;
    CString m_title;
    double m_sx = 1, m_sy = 1;
};
