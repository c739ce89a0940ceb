/*
 * Shows the updated articles in a list box inside a pane and opens the one that is double-clicked.
 * OnCreate makes the list and posts the load message; OnLoadData scans the download folder, builds
 * the lines and stores each line's number as item data. OnArticleDblClk depends on that data and
 * on the order of the lines, since an update belongs to the nearest heading above it. OnSize and
 * DrawContents must agree on the border and caption band, which are painted on the pane around the
 * list.
 */
#include "online/whatson/ArticleUpdatesWnd.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/app/OVAppServices.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "online/cloud/OnlineMessages.h"
#include "online/whatson/ArticleUpdateLists.h"

IMPLEMENT_DYNAMIC(CArticleUpdatesWnd, COnlinePaneWnd)

BEGIN_MESSAGE_MAP(CArticleUpdatesWnd, COnlinePaneWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_LBN_DBLCLK(CArticleUpdatesWnd::kListId, OnArticleDblClk)
ON_REGISTERED_MESSAGE(g_nArticleUpdatesLoadMsg, OnLoadData)
END_MESSAGE_MAP()

namespace {

// Tells the two kinds of list line apart: an online number marks an update, another number a
// heading.
BOOL IsOnline(long nRin) {
    return CRin(nRin).IsOnline();
}

} // namespace

const CString& CArticleUpdatesWnd::GetDescription() {
    // Static because the function returns a reference, which must outlive the call.
    static const CString text =
        "Monthly Article Updates, current information of encyclopedic quality.  The following "
        "articles have been updated on your CD-ROM.  Make a selection to view an article update.";
    return text;
}

int CArticleUpdatesWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (COnlinePaneWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_list.Create(CRect(158, 247, 631, 455), this, kListId))
        return -1;
    // Posted rather than called, so that the folder is read after the creation of the window has
    // finished. Returning -1 above makes the creation fail.
    PostMessage(g_nArticleUpdatesLoadMsg, 0, 0);
    return 0;
}

void CArticleUpdatesWnd::OnSize(UINT nType, int cx, int cy) {
    COnlinePaneWnd::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the list.
    if (!m_list.m_hWnd)
        return;
    // The right and bottom edges have a least position, so the list does not collapse in a small
    // pane: a client area of 500 by 400 gives a right edge of 550 and a bottom of 390.
    const CRect r(m_rcText.left, m_rcText.bottom + 30, std::max(cx - 10, 550),
                  std::max(cy - 10, 260));
    CRect now;
    m_list.GetWindowRect(&now);
    ScreenToClient(&now);
    if (r == now)
        return;
    m_list.MoveWindow(&r, TRUE);
    // The frame and caption band drawn around the list move with it.
    for (CRect band : {now, r}) {
        // One pixel at the sides and bottom and 23 at the top match what DrawContents paints. Both
        // the old and the new place are invalidated, or the old frame would remain on the pane.
        band.InflateRect(1, 23, 1, 1);
        InvalidateRect(&band);
    }
}

void CArticleUpdatesWnd::DrawContents(CDC* pDC, const CRect&) {
    if (!m_list.m_hWnd)
        return;
    CRect r;
    m_list.GetWindowRect(&r);
    ScreenToClient(&r);
    r.left -= 1;
    r.top -= 23;
    pDC->MoveTo(r.left, r.top);
    pDC->LineTo(r.left, r.bottom);
    pDC->LineTo(r.right, r.bottom);
    // LineTo leaves out its end point, so the line runs to r.top - 1 in order to paint the row
    // r.top as well.
    pDC->LineTo(r.right, r.top - 1);
    pDC->FillSolidRect(CRect(r.left, r.top, r.right, r.top + 23), PALETTERGB(96, 95, 172));
    CFont font;
    font.CreateFont(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                    CLIP_TT_ALWAYS, PROOF_QUALITY, 0x26, "Arial");
    CFont* old = pDC->SelectObject(&font);
    const COLORREF oldText = pDC->SetTextColor(PALETTERGB(255, 255, 255));
    const COLORREF oldBack = pDC->SetBkColor(PALETTERGB(96, 95, 172));
    pDC->TextOut(r.left + 13, r.top + 3, "SELECT AN ARTICLE UPDATE");
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    // The font must leave the DC before the local CFont is destroyed at the end of the function.
    pDC->SelectObject(old);
}

LRESULT CArticleUpdatesWnd::OnLoadData(WPARAM, LPARAM) {
    if (!m_list.m_hWnd)
        return 0;
    m_list.ResetContent();
    COVAppServices* app = OVGetAppServices();
    std::vector<ArticleUpdateListLine> lines;
    CException* failed = nullptr;
    try {
        // Without update files the list is left empty and no message appears.
        if (!app || !m_updates.Scan(app->GetDownloadFolder()))
            return 0;
        BuildArticleUpdateList(m_updates, lines);
    } catch (CException* e) {
        // The exception is held until the list is filled, and this function must then delete it.
        // Its class is asked for before the Delete, as the object is gone afterwards.
        failed = e; // the lines before the fault are still listed
    }
    for (const ArticleUpdateListLine& line : lines) {
        const int i = m_list.AddString(line.text);
        if (i >= 0)
            m_list.SetItemData(i, static_cast<DWORD_PTR>(line.nData));
    }
    if (failed) {
        const BOOL memory = failed->IsKindOf(RUNTIME_CLASS(CMemoryException));
        failed->Delete();
        AfxMessageBox(memory ? "Unable to load article updates data: insufficient memory."
                             : "Unable to load article updates data: an unexpected error occurred.",
                      MB_ICONEXCLAMATION);
    }
    return 0;
}

void CArticleUpdatesWnd::OnArticleDblClk() {
    const int sel = m_list.GetCurSel();
    if (sel < 0)
        return;
    try {
        long article = 0, update = 0;
        const long d = static_cast<long>(m_list.GetItemData(sel));
        if (!IsOnline(d)) {
            article = d;
        } else {
            update = d;
            // With a heading at 0 and updates at 1 and 2, a double click on 2 skips 1 and takes
            // its article from 0. The loop ends at the first heading, or at the top with article
            // still 0.
            for (int i = sel - 1; i >= 0 && article == 0; --i) {
                const long above = static_cast<long>(m_list.GetItemData(i));
                if (!IsOnline(above))
                    article = above;
            }
        }
        auto ref = std::make_unique<CReference>(article, "");
        ref->SetMediaType(OV_MEDIA_ARTICLE);
        ref->SetUpdateRin(update);
        // Once the message is posted, the reference belongs to whoever handles it, hence the
        // release. If there is no main window or the post fails, the unique_ptr still deletes it.
        if (CWnd* main = AfxGetMainWnd())
            if (main->PostMessage(WM_OV_OPEN_REFERENCE, 8001, reinterpret_cast<LPARAM>(ref.get())))
                ref.release();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory to complete operation.", MB_ICONEXCLAMATION);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Unexpected error.  Unable to complete operation", MB_ICONEXCLAMATION);
    }
}
