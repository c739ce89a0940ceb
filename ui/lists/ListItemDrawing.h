#pragma once
// What the tree list window and the virtual list window draw alike: titles
// word-wrapped at spaces with continuation lines indented, the mark of an
// online article that is not downloaded, and the 16 x 16 list icons.
#include "platform/afx/win/afxwin.h"
#include "ui/dib/Dib.h"

#include <memory>

// The picture of the not-downloaded mark (18 x 14): bitmap 618 for a selected
// line, 617 otherwise; null when the resource is missing. It is read from the
// resources as they stand at each drawing: a picture kept from an earlier
// load would point into resources since registered again.
std::unique_ptr<CDib> OVNotDownloadedMark(BOOL bSelected);

// Draws (bDraw) or measures the text trimmed on both sides into pRect with
// the font selected in pDC. Lines are filled from the left edge, broken at
// the last space that makes the piece fit; a word without a space overflows.
// Continuation lines start 5 pixels in. With a mark its width is added to the
// first measurement of each line, and it is drawn after the last line's text,
// nMarkDy pixels below that line's top. Returns the height of the lines (0
// for an empty text); pRect->bottom becomes top + height when measuring, and
// also when drawing if bSetBottomWhenDrawing.
int OVDrawWrappedText(CDC* pDC, const CString& strText, RECT* pRect, BOOL bDraw, const CDib* pMark,
                      int nMarkDy, BOOL bSetBottomWhenDrawing);

// TRUE when the item value is the number of an online item (ten-millions
// digit 1) whose article file (its text code + ".rcv" in the download
// folder) is not there. Without the data services nothing is known: FALSE.
BOOL OVIsOnlineArticleMissing(DWORD_PTR dwValue);
// Whether the download folder holds the article of an item value.
BOOL OVIsArticleDownloaded(DWORD_PTR dwValue);

// A 16 x 16 list icon: from the program's resources then the screen-size
// resource library, or the other way round. Null when neither has it; the
// caller destroys it.
HICON OVLoadListIcon(UINT nIconId, BOOL bLibraryFirst);
