/*
 * Wraps and draws list titles, loads the not-downloaded mark and the list icons, and finds out
 * whether an article is on disk. Loading the mark and checking an article turn MFC exceptions into
 * null or FALSE, so a failure there doesn't escape into the caller's drawing.
 */
#include "ui/lists/ListItemDrawing.h"

#include "core/data/DataServices.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "core/mainwin/FeatureHost.h"
#include "ui/dib/Dib.h"

#include <memory>

namespace {

// A picture without a header counts as missing, just like a load that throws.
std::unique_ptr<CDib> LoadMark(UINT nId) {
    try {
        auto dib = std::make_unique<CDib>(nId);
        return dib->GetHeader() ? std::move(dib) : nullptr;
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

} // namespace

std::unique_ptr<CDib> OVNotDownloadedMark(BOOL bSelected) {
    return LoadMark(bSelected ? 618 : 617);
}

int OVDrawWrappedText(CDC* pDC, const CString& strText, RECT* pRect, BOOL bDraw, const CDib* pMark,
                      int nMarkDy, BOOL bSetBottomWhenDrawing) {
    CString text = strText;
    text.TrimLeft();
    text.TrimRight();
    const int markWidth = pMark ? static_cast<int>(pMark->GetWidth()) : 0;
    int height = 0;
    int x = pRect->left;
    int lastTop = pRect->top, lastEnd = pRect->left;
    LPCTSTR p = text;
    int rest = text.GetLength();
    while (rest > 0) {
        const int room = pRect->right - x;
        int len = rest;
        // The whole rest is tried with the mark's width added. With 90 pixels of text, a mark of
        // 18 and room for 100, the last word moves down so the mark fits behind it. A shortened
        // piece has more words after it and so needs no room for the mark.
        int width = pDC->GetTextExtent(p, len).cx + markWidth;
        while (width > room) {
            // Steps back one space at a time: "aa bb cc" is tried whole, then as "aa bb", then as
            // "aa". When no space is left the piece stays as it is and overflows.
            int space = len - 1;
            while (space > 0 && p[space] != ' ')
                --space;
            if (space <= 0)
                break;
            len = space;
            width = pDC->GetTextExtent(p, len).cx;
        }
        const CSize piece = pDC->GetTextExtent(p, len);
        if (bDraw)
            pDC->TextOut(x, pRect->top + height, p, len);
        lastTop = pRect->top + height;
        lastEnd = x + piece.cx;
        height += piece.cy;
        p += len;
        rest -= len;
        // The spaces at the break are dropped, so the next line starts with a word.
        while (rest > 0 && *p == ' ') {
            ++p;
            --rest;
        }
        x = pRect->left + 5;
    }
    if (bDraw && pMark && height > 0)
        pMark->Draw(pDC, lastEnd, lastTop + nMarkDy);
    if (!bDraw || bSetBottomWhenDrawing)
        pRect->bottom = pRect->top + height;
    return height;
}

BOOL OVIsArticleDownloaded(DWORD_PTR dwValue) {
    CDataServices* services = GetDataServices();
    if (!services)
        return FALSE;
    try {
        const CRin rin(static_cast<long>(dwValue));
        const CString file = rin.GetCode() + ".rcv";
        std::unique_ptr<CReference> ref(services->CreateOnlineReference(rin, file));
        if (!ref)
            return FALSE;
        // The media type is set before the question, so that it is asked about the article.
        ref->SetMediaType(OV_MEDIA_ARTICLE);
        return ref->IsAvailable();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

BOOL OVIsOnlineArticleMissing(DWORD_PTR dwValue) {
    const CRin rin(static_cast<long>(dwValue));
    if (!rin.IsOnline() || !GetDataServices())
        return FALSE;
    return !OVIsArticleDownloaded(dwValue);
}

HICON OVLoadListIcon(UINT nIconId, BOOL bLibraryFirst) {
    HINSTANCE program = AfxGetResourceHandle();
    HINSTANCE library = OVGetResolutionLibrary();
    HINSTANCE order[2] = {bLibraryFirst ? library : program, bLibraryFirst ? program : library};
    for (HINSTANCE module : order) {
        // A null module is skipped because LoadImage would take it to mean the system's own
        // images.
        if (!module)
            continue;
        if (HICON icon = static_cast<HICON>(
                ::LoadImage(module, MAKEINTRESOURCE(nIconId), IMAGE_ICON, 16, 16, 0)))
            return icon;
    }
    return nullptr;
}
