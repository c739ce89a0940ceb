#pragma once
// What the two panes' printing shares: the print dialog through the
// application, the fonts made for the printer, the header, and the footer
// that names the dictionary's source and licence.
#include <memory>

#include "platform/afx/win/afxwin.h"

struct DictionaryPrintFonts {
    CFont normal, bold, italic, small;
    CFont* Of(int nFont) { return nFont == 1 ? &bold : nFont == 2 ? &italic : &normal; }
};

// The printer DC the reader chose, started as a document of that name; NULL
// when the reader cancelled or the printer could not start.
std::unique_ptr<CDC> StartDictionaryPrint(CWnd* pOwner, LPCTSTR pszDocName);
void EndDictionaryPrint(std::unique_ptr<CDC> dc);
void MakeDictionaryPrintFonts(CDC* pDC, DictionaryPrintFonts& fonts);
void PrintDictionaryHeader(CDC* pDC, DictionaryPrintFonts& fonts);
void PrintDictionaryFooter(CDC* pDC, DictionaryPrintFonts& fonts);
// The page limit of the settings: "LPL" "y" limits to "MP" pages; 0 for none.
int DictionaryPageLimit();

extern const char kDictionaryFooter[];
