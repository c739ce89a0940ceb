/*
 * Shows the online items related to one article in a tree, or a notice when there are none, and
 * opens or prints them. FillTree rebuilds everything: first the database extras under their
 * headings, then the downloaded article updates. The data number of a line decides what a double
 * click does, and for updates it must match the order of the caller's reference list. Printing
 * first copies the tree into m_rows, then draws page after page from that copy.
 */
#include "online/whatson/OnlineExtrasWin.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/app/OVAppServices.h"
#include "core/app/PrintPageLimit.h"
#include "core/data/DataServices.h"
#include "core/data/FlagExtrasSet.h"
#include "core/data/FlagSet.h"
#include "core/data/KeywordSet.h"
#include "core/data/ReferenceList.h"
#include "core/data/Rin.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/FeatureQueries.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PaletteSelector.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/OnlineReference.h"
#include "online/update/OnlineUpdater.h"
#include "online/whatson/ArticleUpdateLists.h"
#include "platform/user/commctrl.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(COnlineExtrasWin, CGenericTabWin)

BEGIN_MESSAGE_MAP(COnlineExtrasWin, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_NOTIFY(NM_DBLCLK, COnlineExtrasWin::kTreeId, OnItemDblClk)
ON_REGISTERED_MESSAGE(g_nUpdateFlagFileMsg, OnOnlineDataChanged)
ON_REGISTERED_MESSAGE(g_nUpdateMiniArticlesMsg, OnOnlineDataChanged)
ON_REGISTERED_MESSAGE(g_nArticleDownloadedMsg, OnOnlineDataChanged)
END_MESSAGE_MAP()

namespace {

const char kNoMemory[] = "Insufficient memory to complete operation.";

// Copies by length, so the map key is the exact title, case included, although the titles
// themselves are sorted without regard to case.
std::string Key(const CString& s) {
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

// The flag row of an item, its RIT bound rather than written into the filter.
BOOL OpenFlagRow(CFlagSet& set, const CString& strRit) {
    set.m_keywordRits = {strRit};
    set.m_nParams = 1;
    set.m_strFilter = KeywordRitFilter(1);
    set.CDaoRecordset::Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, 0);
    // FALSE means no row has this RIT. On TRUE the set stays open on the row, and the caller reads
    // its fields before closing it.
    return !set.IsEOF();
}

} // namespace

COnlineExtrasWin::COnlineExtrasWin(IWebSiteOpener* pOpener, BOOL bCache)
    : m_pOpener(pOpener), m_updates(bCache) {}

COnlineExtrasWin::~COnlineExtrasWin() {
    // Destroyed here while m_tree and the other members still exist and virtual calls still reach
    // this class; in a base destructor neither would hold.
    if (m_hWnd)
        DestroyWindow();
}

BOOL COnlineExtrasWin::CreateTab(const RECT& rect, CWnd* pParent) {
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!Create(cls, "RELATED INFO: ONLINE",
                WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME, rect, pParent, 0, UINT{0}))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

int COnlineExtrasWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    try {
        CRect client;
        GetClientRect(&client);
        // The tree is made before the base class's OnCreate runs. A failure or an exception ends
        // in -1, which makes the creation of the window fail.
        if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, client, this, kTreeId))
            return -1;
        return CGenericTabWin::OnCreate(lpCreateStruct);
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
}

void COnlineExtrasWin::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWin::OnSize(nType, cx, cy);
    // Leaves a border of one pixel at the left, right and bottom and two at the top.
    if (m_tree.m_hWnd)
        m_tree.MoveWindow(1, 2, cx - 2, cy - 3, TRUE);
}

void COnlineExtrasWin::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    // The background is filled even when the tree is shown, since the tree leaves a border
    // uncovered.
    dc.FillSolidRect(&client, PALETTERGB(255, 255, 255));
    if (!m_bEmpty)
        return;
    // In the tree's own fonts and the caption's colour, where the tree would be.
    CString heading, text;
    EmptyNotice(m_bDownloaded, GetMonthsSinceLastUpdate(), GetDaysSinceLastUpdate(), heading, text);
    CFont bold, plain;
    // CreatePointFont counts in tenths of a point, so 109 is 10.9 points.
    bold.CreatePointFont(109, "Arial Bold", &dc);
    plain.CreatePointFont(110, "Arial", &dc);
    CFont* old = dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetCaptionColor());
    CRect r = client;
    r.DeflateRect(8, 8);
    // DT_CALCRECT changes the rectangle it is given, so a copy is measured and r keeps the full
    // area. A heading 20 pixels high puts the text 26 pixels below the heading's top.
    CRect measured = r;
    dc.DrawText(heading, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    dc.DrawText(heading, &r, DT_WORDBREAK | DT_NOPREFIX);
    r.top += measured.Height() + 6;
    dc.SelectObject(&plain);
    dc.SetTextColor(PALETTERGB(0, 0, 0));
    dc.DrawText(text, &r, DT_WORDBREAK | DT_NOPREFIX);
    // The old font goes back before bold and plain are destroyed, as a font must not be deleted
    // while selected.
    dc.SelectObject(old);
}

// Tells two cases apart: nothing downloaded at all, or updates present but none for this article.
// Only the second can mention the age of the last update.
void COnlineExtrasWin::EmptyNotice(BOOL bDownloaded, int nMonths, int nDays, CString& strHeading,
                                   CString& strText) {
    if (!bDownloaded) {
        strHeading = "No online information yet";
        strText = "No online information has been downloaded for this article. To get it, "
                  "press Update Now on the What's Online screen.";
        return;
    }
    strHeading = "No online information for this article";
    strText = "The updates downloaded so far have nothing for this article. Press Update Now on "
              "the What's Online screen to get the newest.";
    // Days are passed on only when no full month has gone by: 0 months and 5 days pass (0, 5),
    // while 2 months and 5 days pass (2, -1).
    if (nMonths > 0 || nDays > 0)
        strText += " " + LastUpdateNotice(nMonths, nMonths == 0 ? nDays : -1);
}

void COnlineExtrasWin::ShowEmptyNotice(BOOL bEmpty) {
    // Stored even without a window, so that a later paint knows the state.
    m_bEmpty = bEmpty;
    if (!m_hWnd)
        return;
    if (m_tree.m_hWnd)
        m_tree.ShowWindow(bEmpty ? SW_HIDE : SW_SHOW);
    Invalidate(TRUE);
}

void COnlineExtrasWin::OnClose() {
    CGenericTabWin::OnClose();
    CWnd* parent = GetParent();
    // Only a parent that implements IArticleWindow is told; for another parent the cast gives null
    // and just the repaint and focus steps follow.
    if (auto* article = dynamic_cast<IArticleWindow*>(parent))
        article->TabPaneClosed();
    if (parent) {
        parent->Invalidate(TRUE);
        parent->SetFocus();
    }
}

LRESULT COnlineExtrasWin::OnOnlineDataChanged(WPARAM, LPARAM) {
    // The three registered messages all end here, and each rebuilds the whole tree for the article
    // loaded last.
    FillTree(nullptr);
    return 0;
}

int COnlineExtrasWin::LoadForArticle(long nArticleRin, CReferenceList* pList) {
    // Kept because later data messages refill the tree without naming an article.
    m_nArticleRin = nArticleRin;
    return FillTree(pList);
}

// Adds a line after its last sibling. nData follows a convention that OpenItem relies on: 0 for a
// heading, a positive online RIN for an extra, and -(n + 1) for element n of the update list.
HTREEITEM COnlineExtrasWin::Insert(HTREEITEM hParent, const CString& text, int nImage, long nData,
                                   BOOL bBold) {
    TV_INSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    insert.item.iImage = nImage;
    insert.item.lParam = static_cast<LPARAM>(nData);
    insert.item.state = bBold ? TVIS_BOLD : 0;
    insert.item.stateMask = bBold ? TVIS_BOLD : 0;
    return m_tree.InsertItem(&insert);
}

// Rebuilds the tree and, when given one, the reference list, which is emptied first so that its
// elements match the new lines. Returns the count of items without headings, while m_nRows counts
// headings too. An exception is reported here and the lines inserted before it stay.
int COnlineExtrasWin::FillTree(CReferenceList* pList) {
    if (pList)
        pList->DeleteAll();
    // One paint and one scroll bar for the whole tree, not one per line, nor
    // the bar hidden with the old lines and shown again with the new.
    COVListWindow::CRedrawHold hold(m_tree);
    if (m_tree.m_hWnd)
        m_tree.DeleteAllItems();
    m_nRows = 0;
    int items = 0;
    try {
        if (m_nArticleRin > 0) {
            const CString code = CRin(m_nArticleRin).GetCode();
            // Extras are looked up only for a six-character code; updates are tried in either
            // case.
            if (code.GetLength() == 6)
                FillExtras(code, items);
        }
        FillUpdates(pList, items);
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox(kNoMemory, MB_ICONEXCLAMATION);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(
            "An unexpected error occurred.  Unable to populate 'Related Info: Online' list.",
            MB_ICONEXCLAMATION);
    }
    // Judged by the tree itself rather than by the count, so lines kept after an error also
    // suppress the notice.
    ShowEmptyNotice(m_tree.m_hWnd && m_tree.GetItemCount() == 0);
    return items;
}

// Works in two passes: the rows are first sorted into the branches, then only branches that have
// titles get a heading. The order of the table is therefore the order on screen, whatever the
// order of the rows.
void COnlineExtrasWin::FillExtras(const CString& strCode, int& nItems) {
    CDataServices* services = GetDataServices();
    COVDatabase* db = services ? services->GetDatabase() : nullptr;
    if (!db || !m_tree.m_hWnd)
        return;
    struct Branch {
        const char* type;
        const char* heading;
        BOOL downloadState;
        std::vector<CString> titles;
        std::map<std::string, long> rins;
    } branches[] = {{"ET", "Olden Days", TRUE, {}, {}},
                    {"OL", "Special Reports", TRUE, {}, {}},
                    {"WS", "Web Sites", FALSE, {}, {}}};
    try {
        CFlagExtrasSet set(db);
        if (!set.OpenForMtl(strCode))
            return;
        for (; !set.IsEOF(); set.MoveNext()) {
            Branch* branch = nullptr;
            for (Branch& b : branches)
                if (set.m_TYPE.CompareNoCase(b.type) == 0)
                    branch = &b;
            // Rows of a type not in the table are passed over.
            if (!branch)
                continue;
            // Titles in order without regard to case; an equal title goes
            // where the one found is.
            std::vector<CString>& titles = branch->titles;
            // Binary search for the place to insert. With "Alps" and "Rome" present, "Nile" is
            // compared with "Rome" (high becomes 1), then with "Alps" (low becomes 1), and goes in
            // at index 1.
            size_t low = 0, high = titles.size();
            while (low < high) {
                const size_t middle = (high - low) / 2 + low;
                const int c = set.m_TITLE.CompareNoCase(titles[middle]);
                if (c == 0) {
                    low = middle;
                    break;
                }
                if (c < 0)
                    high = middle;
                else
                    low = middle + 1;
            }
            titles.insert(titles.begin() + static_cast<std::ptrdiff_t>(low), set.m_TITLE);
            branch->rins[Key(set.m_TITLE)] = CRin(set.m_RIT, TRUE).GetNumber();
        }
        set.Close();
    } catch (CDaoException* e) {
        // Caught before the second pass, so titles read up to the error still reach the tree.
        e->ReportError();
        e->Delete();
    }
    for (Branch& b : branches) {
        if (b.titles.empty())
            continue;
        // Expanded while still empty, each item's line is made as it comes
        // instead of all the tree's lines again at the end.
        const HTREEITEM heading = Insert(TVI_ROOT, b.heading, kHeadingImage, 0, TRUE);
        m_tree.Expand(heading, TVE_EXPAND);
        for (const CString& title : b.titles) {
            // The RIN becomes the item's data, and OpenItem later hands it to OpenExtra.
            const HTREEITEM item = Insert(heading, title, kItemImage, b.rins[Key(title)], FALSE);
            if (item && b.downloadState)
                m_tree.UpdateDownloadState(item);
        }
        nItems += static_cast<int>(b.titles.size());
        // The extra row is the heading: three titles add 3 to nItems and 4 to m_nRows.
        m_nRows += static_cast<int>(b.titles.size()) + 1;
    }
}

void COnlineExtrasWin::FillUpdates(CReferenceList* pList, int& nItems) {
    COVAppServices* app = OVGetAppServices();
    // Cleared first, so a missing application object or a failed scan leaves the notice that
    // nothing has been downloaded.
    m_bDownloaded = FALSE;
    if (!app || !m_updates.Scan(app->GetDownloadFolder()))
        return;
    m_bDownloaded = TRUE;
    std::vector<ArticleUpdateItem> found;
    CException* failed = nullptr;
    try {
        CollectArticleUpdates(m_updates, m_nArticleRin, found);
    } catch (CException* e) {
        // The exception is not deleted here because it is thrown again below, once the items found
        // are in the tree.
        failed = e; // what came before the bad line is still shown
    }
    const HTREEITEM heading =
        m_tree.m_hWnd ? Insert(TVI_ROOT, "Article Updates", kHeadingImage, 0, TRUE) : nullptr;
    if (heading)
        m_tree.Expand(heading, TVE_EXPAND);
    int n = 0;
    for (const ArticleUpdateItem& u : found) {
        // The tab's item n is the list's element n: a reference goes in only
        // with its item.
        std::unique_ptr<CReference> ref;
        if (pList)
            ref = std::make_unique<CMiniArticleReference>(CRin(u.code, TRUE), u.title, u.text);
        // Numbering starts at -1 because 0 marks headings. If the insertion fails, n does not
        // advance and the unique_ptr frees the reference, so lines and list elements stay in step.
        if (!heading || !Insert(heading, u.title, kItemImage, -(n + 1), FALSE))
            continue;
        ++n;
        if (pList)
            pList->Add(ref.release());
    }
    // Thrown as a CException pointer, it reaches the general handler in FillTree whatever its
    // actual class.
    if (failed)
        throw failed;
    if (!heading)
        return;
    if (n == 0) {
        // The heading was needed as the parent before it was known whether any item would follow,
        // so an empty one is taken out again.
        m_tree.DeleteItem(heading);
    } else {
        nItems += n;
        m_nRows += n + 1;
    }
}

void COnlineExtrasWin::OnItemDblClk(NMHDR* pNotify, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NM_TREEVIEW*>(pNotify);
    // When the notification names no item, the selected one is used.
    OpenItem(nm && nm->itemNew.hItem ? nm->itemNew.hItem : m_tree.GetSelectedItem());
    if (pResult)
        *pResult = 0;
}

void COnlineExtrasWin::OpenItem(HTREEITEM hItem) {
    // The list window answers LB_ERR, not 0, when no line is selected.
    if (!hItem || hItem == reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(LB_ERR)))
        return;
    const long d = static_cast<long>(m_tree.GetItemData(hItem));
    // Updates are opened by the parent, which gets the index in the reference list: data -3 gives
    // 3 - 1, or 2.
    if (d < 0) {
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_OV_PANE_ITEM, 2, -d - 1);
        return;
    }
    // Headings carry 0 and open nothing.
    if (d == 0)
        return;
    try {
        OpenExtra(d);
    } catch (CDaoException* e) {
        e->ReportError();
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox(kNoMemory, MB_OK);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("An unexpected error occurred. Unable to complete operation.", MB_OK);
    }
}

// Looks the item up again in the database, since it may have gone after the tree was filled. A web
// site goes to the browser and a text article to the main window; exceptions are left to OpenItem.
void COnlineExtrasWin::OpenExtra(long nRin) {
    const CRin rin(nRin);
    if (rin.IsUpdate())
        return;
    CDataServices* services = GetDataServices();
    COVDatabase* db = services ? services->GetDatabase() : nullptr;
    if (!db)
        return;
    CFlagSet set(db);
    if (!OpenFlagRow(set, rin.GetCode())) {
        AfxMessageBox("The selected resource is no longer available.", MB_ICONINFORMATION);
        return;
    }
    if (rin.IsWebSite()) {
        if (set.m_URL.IsEmpty()) {
            AfxMessageBox(
                "The selected resource cannot be displayed: No URL specified in database.",
                MB_ICONEXCLAMATION);
            return;
        }
        // Copied because the set is closed before the notice runs, and the address is still needed
        // after it.
        const CString url = set.m_URL;
        set.Close();
        // The browser starts only if the notice returns 1; any other answer drops the request.
        if (m_pOpener && m_pOpener->RunLeaveNotice(this) == 1)
            m_pOpener->LaunchBrowser(url);
        return;
    }
    if (!rin.IsTextClass()) {
        AfxMessageBox(
            "The selected resource cannot be displayed: the item has an unexpected type..", MB_OK);
        return;
    }
    auto ref = std::make_unique<COnlineReference>(rin, set.m_RIT + ".rcv");
    ref->SetMediaType(OV_MEDIA_ARTICLE);
    ref->SetDiscMask(set.GetCategoryBit());
    ref->SetTitle(set.m_Title);
    // Closed only after the reference has taken its RIT, category and title from the row.
    set.Close();
    // A successful post hands the reference to the message; otherwise the unique_ptr frees it on
    // return.
    if (CWnd* main = AfxGetMainWnd())
        if (main->PostMessage(WM_OV_OPEN_REFERENCE, 8001, reinterpret_cast<LPARAM>(ref.get())))
            ref.release();
}

// Flattens the two levels of the tree into m_rows, each heading followed by its items. Kind 1 is
// what PrintPage draws as a heading; items carry their image number instead.
void COnlineExtrasWin::BuildPrintRows() {
    m_rows.clear();
    if (!m_tree.m_hWnd || m_tree.GetItemCount() == 0 || m_nRows < 1)
        return;
    // m_nRows only sets the capacity here; the rows themselves come from walking the tree.
    m_rows.reserve(static_cast<size_t>(m_nRows));
    for (HTREEITEM h = m_tree.GetRootItem(); h; h = m_tree.GetNextSiblingItem(h)) {
        m_rows.push_back({m_tree.GetItemText(h), 1});
        for (HTREEITEM c = m_tree.GetChildItem(h); c; c = m_tree.GetNextSiblingItem(c))
            m_rows.push_back({m_tree.GetItemText(c), m_tree.GetItemImage(c)});
    }
}

void COnlineExtrasWin::Print() {
    // An empty tree still prints: a document without pages.
    BuildPrintRows();
    // The callback gets the index of the last row already printed and returns the new one, so
    // m_rows must not change while printing runs.
    OVPrintPages(OVGetAppServices(), this, "Orvalen Multimedia Encyclopedia Article Outline",
                 static_cast<int>(m_rows.size()),
                 [this](CDC* pDC, int nLast) { return PrintPage(pDC, nLast); });
}

CString COnlineExtrasWin::FitFirstLine(CDC* pDC, const CString& text, int nWidth) {
    if (pDC->GetTextExtent(text).cx <= nWidth)
        return text;
    // Cut at the last blank, then word by word, until it fits: the longest
    // part before a blank that fits, found by halving since widths only grow.
    std::vector<int> blanks;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == ' ')
            blanks.push_back(i);
    // low is the number of blanks at which a cut is known to fit. With blanks at 3, 8 and 12 and
    // room up to the second, middle 2 fits, then middle 3 does not, and the result is Left(8).
    int low = 0, high = static_cast<int>(blanks.size());
    while (low < high) {
        // Rounded up, because low = middle would never advance with low and high one apart.
        const int middle = (low + high + 1) / 2;
        if (pDC->GetTextExtent(text.Left(blanks[static_cast<size_t>(middle - 1)])).cx <= nWidth)
            low = middle;
        else
            high = middle - 1;
    }
    // Empty when not even the first word fits; PrintPage then puts the whole text in the wrapped
    // part.
    return low == 0 ? CString() : text.Left(blanks[static_cast<size_t>(low - 1)]);
}

// Draws one page, starting at row nLast + 1, and returns the index of the last row drawn, or nLast
// if none was left. Positions are given in units of a kPageWidth by kPageHeight page and scaled to
// the printer's resolution.
int COnlineExtrasWin::PrintPage(CDC* pDC, int nLast) {
    const int width = pDC->GetDeviceCaps(HORZRES), height = pDC->GetDeviceCaps(VERTRES);
    const double sx = width / static_cast<double>(kPageWidth);
    const double sy = height / static_cast<double>(kPageHeight);
    auto X = [sx](int units) { return static_cast<int>(units * sx); };
    auto Y = [sy](int units) { return static_cast<int>(units * sy); };
    const int dpi = std::max(pDC->GetDeviceCaps(LOGPIXELSY), 1);
    CFont body, small, heading;
    auto make = [&](CFont& f, int height, int weight) {
        f.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    };
    // Point sizes at the printer's resolution, rounded to the nearest pixel.
    auto pixels = [dpi](int points) { return -((points * dpi + 36) / 72); };
    make(body, pixels(11), FW_NORMAL);
    make(small, pixels(7), FW_NORMAL);
    make(heading, pixels(12), FW_BOLD);
    const int oldMode = pDC->SetMapMode(MM_TEXT);
    const UINT oldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    CFont* oldFont = pDC->SelectObject(&small);
    pDC->SetBkMode(TRANSPARENT);
    CRect header(0, Y(100), width, Y(200));
    pDC->DrawText("Printed from Orvalen", &header, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    CString title;
    // The title line stays blank when the parent is not an article window.
    if (auto* article = dynamic_cast<IArticleWindow*>(GetParent()))
        title = article->GetArticleTitle();
    title.MakeUpper();
    header.SetRect(0, Y(200), width, Y(300));
    pDC->DrawText(title, &header, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);

    const int right = width - X(500), limit = height - Y(500);
    int y = Y(500);
    int printed = nLast;
    std::vector<int> bullets;
    const int count = static_cast<int>(m_rows.size());
    for (int i = nLast + 1; i < count; ++i) {
        const PrintRow& row = m_rows[static_cast<size_t>(i)];
        const BOOL isHeading = row.kind == 1;
        pDC->SelectObject(isHeading ? &heading : &body);
        // A heading's further lines are indented from 500 to 550, while an item's stay at 780,
        // clear of the bullet at 600.
        const int left = X(isHeading ? 500 : 780), next = X(isHeading ? 550 : 780);
        // The room between left and right: 500 + 500 units are taken off for a heading, 780 + 500
        // for an item.
        const int wrap = isHeading ? width - X(1000) : width - X(1280);
        const CString first = FitFirstLine(pDC, row.text, wrap);
        // The blank at the cut is dropped, so the wrapped part does not start with a space.
        CString rest = row.text.Mid(first.GetLength());
        rest.TrimLeft();
        const int top = y;
        CRect line(left, y, right, y + X(160));
        int bottom = y + X(160);
        CRect below(next, bottom, right, bottom);
        if (!rest.IsEmpty()) {
            // Measured before anything is drawn, so a row that would pass the foot can still be
            // left for the next page.
            pDC->DrawText(rest, &below, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            // DT_CALCRECT may have narrowed the rectangle to the text, so the full width is put
            // back for drawing.
            below.right = right;
            bottom += below.Height();
        }
        // A row too tall for any page is cut at the foot of its own page
        // rather than held back for ever.
        if (bottom > limit && i != nLast + 1)
            break;
        pDC->DrawText(first, &line, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (!rest.IsEmpty()) {
            below.bottom = std::min(below.bottom, limit);
            if (below.bottom > below.top)
                pDC->DrawText(rest, &below, DT_WORDBREAK | DT_NOPREFIX);
        }
        // Only the position is noted; bullets are drawn after the text, and only for rows that
        // made it onto this page.
        if (!isHeading)
            bullets.push_back(top + Y(50));
        y = bottom;
        printed = i;
    }
    for (int top : bullets) {
        // The try block is inside the loop, so one failure does not stop the remaining bullets.
        try {
            CDib bullet(kBulletBitmap);
            bullet.StretchDraw(pDC, X(600), top, X(160), X(160));
        } catch (CException* e) {
            e->Delete(); // a bullet that does not load is left out
        }
    }
    // Restored before the three fonts go out of scope, since a font must not be deleted while
    // selected.
    pDC->SelectObject(oldFont);
    pDC->SetTextAlign(oldAlign);
    pDC->SetMapMode(oldMode);
    return printed;
}
