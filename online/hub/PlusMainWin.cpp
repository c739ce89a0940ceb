/*
 * Runs the hub's page: it places an animated button and a column of entries, paints the texts
 * beside them, and lays one content pane at a time over the page. An entry's command makes its
 * pane on first use, shows it and posts a history state to the frame; a state that comes back
 * selects the page or an existing pane again. OnSize measures the texts that PaintPage draws,
 * sharing Describe with it, so that buttons and texts stay in step. Panes, updates and the browser
 * are reached through m_services, which SetServices has to fill before the commands that need
 * them.
 */
#include "online/hub/PlusMainWin.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PaletteSelector.h"
#include "online/cloud/Cloud.h"
#include "online/cloud/OnlineMessages.h"
#include "online/hub/PlusStateObj.h"
#include "online/panes/LeaveNoticeDlg.h"
#include "online/panes/OnlinePaneWnd.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"
#include "ui/dib/Dib.h"
#include "ui/toolkit/Toolkit.h"

#include <algorithm>
#include <cctype>

namespace {

// PALETTEINDEX names an entry of the palette selected into the DC, so this is the intended colour
// only while a CAppPaletteSelector is in force. PALETTERGB below is matched to the nearest entry
// instead.
constexpr COLORREF kBackground = PALETTEINDEX(30);
constexpr COLORREF kHeaderBar = PALETTERGB(165, 166, 148);
// Our palette's page colour is dark, so the page's text takes the light ink
// of its caption entry rather than the context's black.
constexpr COLORREF kInk = PALETTEINDEX(10);
constexpr UINT kHeaderBitmap = 8060;
constexpr UINT kCornerBitmap = 578;
constexpr UINT kUpdateNowBitmap = 579;
constexpr int kUpdateNowMinX = 541;
constexpr int kEntryRight = 213;
constexpr int kLinkCursor = 262;

const char kTitle[] = "What's Online";
const char kIntroduction[] = "Connect to Orvalen's Updating Service to download articles and "
                             "features that keep your encyclopedia current.";
const char kStrandwayOnline[] =
    "Click to go to the Orvalen Web site to take advantage of a FREE full year's subscription to "
    "Orvalen Online (the online edition of The Orvalen Encyclopedia)--a $49.95 value!";
const char kStrandwayPlain[] =
    "Find exciting supplementary features and publications to use for fun and learning, and "
    "helpful pointers for parents and teachers.";
const char kElectricLibraryText[] = "Trial Offer -- Search newspaper and magazine articles, book "
                                    "excerpts, TV/radio transcripts, and pictures.";
const char kLinkText[] = "Trial Offer";
const char kBullet[] = "--";
// Format does not check its arguments, so PaintPage has to pass the name first and the year as an
// int second.
const char kDateLine[] = "- You are now updated through %s %d";
// The maker's two sites: the online edition's, and the main one.
const char kOnlineEditionSite[] = "http://online.orvalen.com/";
const char kMainSite[] = "http://www.orvalen.com/";

// Same order as the first five entries; Describe adds the last two texts itself. DrawText shows &&
// as one ampersand because it is called without DT_NOPREFIX.
const char* const kDescriptions[] = {
    "Tap into vital updates to your Orvalen: science advances; political, economic, && cultural "
    "events.",
    "Review day-by-day news from around the globe to increase your awareness of trends in our "
    "dynamic world.",
    "Use this Internet shortcut to visit World Wide Web sites that provide information related to "
    "Orvalen articles.",
    "Travel Olden Days through Orvalen's archives for a contemporary look at what was happening "
    "years ago.",
    "Download in-depth Special Reports on a wide range of topics.",
};

struct Entry {
    const char* text;
    // OnCreate uses the pressed picture for the roll-over state too.
    UINT up, pressed;
    int advance; // how far the next entry's top lies below this one's
};
// Row i belongs to command idArticleUpdates + i, so the order follows the enum in the header.
// Electric Library has to stay last, because OnCreate leaves it out by making one button fewer.
const Entry kEntries[COVPlusMainWin::kEntryCount] = {
    {"Article Updates", 563, 562, 48}, {"The Month In Brief", 567, 566, 38},
    {"Web Sites", 571, 570, 29},       {"Olden Days", 615, 614, 42},
    {"Special Reports", 319, 320, 39}, {"Strandway", 569, 568, 42},
    {"Electric Library", 565, 564, 0},
};

// Row i belongs to entry i and pane kFirstPane + i, so row 2 is pane 11. The title goes into the
// history state, the other text into the message box.
struct PaneRow {
    const char* title;
    const char* failure;
};
const PaneRow kPanes[COVPlusMainWin::kPaneCount] = {
    {"Article Updates", "Failed to create the 'Article Updates' window."},
    {"Months In Brief", "Failed to create the 'Month In Brief' window."},
    {"Web Sites", "Failed to create the 'Web Sites' window."},
    {"Olden Days", "Failed to create the 'Olden Days' window."},
    {"Special Reports", "Failed to create the 'Special Reports' window."},
};

// The empty name at 0 lets a month number serve as the index directly.
const char* const kMonths[13] = {"",        "January",  "February", "March",  "April",
                                 "May",     "June",     "July",     "August", "September",
                                 "October", "November", "December"};

// The clamp keeps the class at 0, 1 or 2, since PaintPage adds it to a pixel position: 5 becomes 2
// and -1 becomes 0. Without application services the class is 2.
int SizeClass() {
    COVAppServices* app = OVGetAppServices();
    const int c = app ? app->GetScreenSizeClass() : 2;
    return std::clamp(c, 0, 2);
}

// The size is in tenths of a point, so 270 asks for 27 points; the DC supplies the resolution for
// turning that into a height.
BOOL PointFont(CFont& font, int nTenths, LPCTSTR face, CDC* pDC) {
    return font.CreatePointFont(nTenths, face, pDC);
}

// The negative height asks for characters 13 units high, not counting internal leading. Unlike
// PointFont it does not follow the DC's resolution.
BOOL DescriptionFont(CFont& font) {
    return font.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                           "Arial");
}

// The default serves twice: as the answer without application services and as the fallback handed
// to GetProfileString.
CString Profile(LPCTSTR section, LPCTSTR key, LPCTSTR def) {
    CString value = def;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, section, key, def);
    return value;
}

// Looks at characters 2 to 7 only, so "mb200101.rtf" passes and "mbpict.gif" fails at its p. The
// caller's search pattern already fixes the first two. The length test comes first to keep the
// index inside the name.
bool SixDigits(const CString& name) {
    if (name.GetLength() < 8)
        return false;
    // A plain char above 127 can be negative, which isdigit does not accept, hence the cast.
    for (int i = 2; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

IMPLEMENT_DYNAMIC(COVPlusMainWin, COVMainWin)

BEGIN_MESSAGE_MAP(COVPlusMainWin, COVMainWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_OV_RESTORE_STATE, OnRestoreState)
ON_COMMAND(COVPlusMainWin::idUpdateNow, OnUpdateNow)
ON_COMMAND_RANGE(COVPlusMainWin::idArticleUpdates, COVPlusMainWin::idSpecialReports, OnPaneEntry)
ON_COMMAND(COVPlusMainWin::idStrandway, OnStrandway)
ON_COMMAND(COVPlusMainWin::idElectricLibrary, OnElectricLibrary)
ON_REGISTERED_MESSAGE(g_nUpdateLastUpdateMsg, OnUpdateLastUpdate)
END_MESSAGE_MAP()

COVPlusMainWin::COVPlusMainWin() {
    // Done before the window exists, because the message map reads g_nUpdateLastUpdateMsg when it
    // dispatches a message.
    OVRegisterOnlineMessages();
}

COVPlusMainWin::~COVPlusMainWin() {
    // The hub owns the panes it keeps in m_pPanes; they go while their parent window still exists.
    for (COnlinePaneWnd*& pane : m_pPanes) {
        delete pane;
        pane = nullptr;
    }
    // Destroyed here, where messages still reach this class's handlers; in a base destructor the
    // object would no longer be a COVPlusMainWin.
    if (m_hWnd)
        DestroyWindow();
}

LPCTSTR COVPlusMainWin::MonthName(int nMonth) {
    return nMonth >= 0 && nMonth <= 12 ? kMonths[nMonth] : "";
}

// Takes a pane number, not an index: 9 is the first slot and 13 the last. The page's own 0, other
// numbers and panes not made yet all give null.
COnlinePaneWnd* COVPlusMainWin::GetPane(int nPane) const {
    const int i = nPane - kFirstPane;
    return i >= 0 && i < kPaneCount ? m_pPanes[i] : nullptr;
}

BOOL COVPlusMainWin::Create(const RECT& rect, CWnd* pParent) {
    // The redraw styles repaint the whole page on a resize, which it needs because its texts wrap
    // to the width. CS_DBLCLKS turns the second press of a quick pair into a double click, which
    // the class handles as a press.
    LPCTSTR cls = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
    return COVMainWin::Create(cls, "Orvalen Plus Main Window", rect, pParent, idPlusWin);
}

int COVPlusMainWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (COVMainWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Read once, before the buttons are made; layout, painting and mouse handling then go by this
    // flag alone.
    m_bElectricLibrary = Profile("Electric Library", "Enable", "FALSE").CompareNoCase("TRUE") == 0;
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW;
    // One frame of the animated strip sets the fixed size of 54 by 54. A failure here or below
    // returns -1, which makes the creation of the hub's window fail.
    if (!m_btnUpdateNow.Create("Update Now", style, CRect(0, 0, 54, 54), this, idUpdateNow) ||
        !m_btnUpdateNow.LoadImages(kUpdateNowBitmap, 0, 0, 0))
        return -1;
    const int count = m_bElectricLibrary ? kEntryCount : kEntryCount - 1;
    for (int i = 0; i < count; ++i) {
        CRollOverButton& b = m_btnEntries[i];
        const Entry& e = kEntries[i];
        if (!b.Create(e.text, style, CRect(0, 0, 0, 0), this, idArticleUpdates + i) ||
            !b.LoadImages(e.up, e.pressed, 0, 0))
            return -1;
        // The entry was created empty and takes its size from the images just loaded. OnSize later
        // moves it without resizing.
        b.SizeToContent();
        b.SetRollOverBitmap(e.pressed);
    }
    return 0;
}

// Walks y down the page in the same steps as PaintPage, measuring instead of drawing, and hangs
// the entries from where the introduction ends. A step changed in one has to change in the other,
// or the descriptions drift away from their buttons.
void COVPlusMainWin::OnSize(UINT nType, int cx, int cy) {
    COVMainWin::OnSize(nType, cx, cy);
    if (m_pVisible && m_pVisible->m_hWnd)
        m_pVisible->MoveWindow(0, 0, cx, cy, TRUE);
    m_nLeftMargin = 10;
    m_nSizeClass = SizeClass();
    const int top = m_nSizeClass == 0 ? 21 : m_nSizeClass == 1 ? 22 : 24;
    const int header = CDib::GetResourceSize(kHeaderBitmap).cy;
    // The introduction's right edge and the button's own place both come from its width, so there
    // is nothing to lay out without it.
    if (!m_btnUpdateNow.m_hWnd)
        return;
    CRect un;
    m_btnUpdateNow.GetWindowRect(&un);
    // A client 1000 wide puts the 54 wide button at 1000 - 64 = 936. At 500 the sum gives 436, so
    // the minimum of 541 wins and the button lies beyond the client's edge.
    const int x = std::max(cx - (un.Width() + 10), kUpdateNowMinX);
    m_btnUpdateNow.SetWindowPos(nullptr, x, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    CClientDC dc(this);
    int y = 7;
    CFont title;
    if (PointFont(title, 270, "Times New Roman", &dc)) {
        CFont* old = dc.SelectObject(&title);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        y += tm.tmAscent - tm.tmInternalLeading + 3;
        // GDI does not delete a font that is still selected, so the old one goes back before the
        // CFont is destroyed.
        dc.SelectObject(old);
    }
    y += header + 6;
    CFont intro;
    if (PointFont(intro, 110, "Arial Bold", &dc)) {
        CFont* old = dc.SelectObject(&intro);
        // The bottom of 10000 is only room to wrap in; DT_CALCRECT replaces it with the real one.
        CRect r(m_nLeftMargin, y, x - 5, 10000);
        dc.DrawText(kIntroduction, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXTERNALLEADING);
        y += r.Height() + 3;
        dc.SelectObject(old);
    }
    // The page draws the descriptions from the introduction's drawn bottom.
    m_nTextBottom = Describe(dc, y - 3, cx, FALSE);
    for (int i = 0; i < kEntryCount; ++i) {
        CRollOverButton& b = m_btnEntries[i];
        // The Electric Library button has no window when the profile leaves it out.
        if (!b.m_hWnd)
            continue;
        CRect r;
        b.GetWindowRect(&r);
        // Entries of different widths line up on their right edge: one 180 wide starts at 213 -
        // 180 = 33.
        b.SetWindowPos(nullptr, kEntryRight - r.Width(), y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        y += kEntries[i].advance;
    }
}

CRect COVPlusMainWin::CornerRect(CSize size) {
    CRect client;
    GetClientRect(&client);
    CRect entry(0, 0, 0, 0), un(0, 0, 0, 0);
    if (m_btnEntries[0].m_hWnd) {
        m_btnEntries[0].GetWindowRect(&entry);
        ScreenToClient(&entry);
    }
    if (m_btnUpdateNow.m_hWnd) {
        m_btnUpdateNow.GetWindowRect(&un);
        ScreenToClient(&un);
    }
    // For a picture of 213 by 297 in a client of 1000 by 620 the corner would be at 787, 323. The
    // larger value wins in each direction, so on a small page the picture moves down and can run
    // past the client's bottom.
    const int x = std::max<int>(client.right - size.cx, entry.right);
    // Below the descriptions too: at the small sizes it would lie under their text.
    const int y = std::max<int>({client.bottom - size.cy, un.bottom, m_nTextBottom});
    return CRect(CPoint(x, y), size);
}

BOOL COVPlusMainWin::OnEraseBkgnd(CDC* pDC) {
    // Selected before the fill, because kBackground is an index into this palette.
    CAppPaletteSelector sel(pDC, FALSE);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kBackground);
    // The corner picture is optional: if it throws, the plain background stays. MFC exceptions are
    // caught by pointer and have to be deleted by the handler.
    try {
        CDib corner(kCornerBitmap);
        const CRect r = CornerRect(CSize(corner.GetWidth(), corner.GetHeight()));
        corner.Draw(pDC, r.left, r.top);
    } catch (CException* e) {
        e->Delete();
    }
    // Tells Windows that the background is done, so it is not erased again.
    return TRUE;
}

void COVPlusMainWin::OnPaint() {
    // CPaintDC validates the update region, so a page that fails halfway does not bring WM_PAINT
    // straight back.
    CPaintDC dc(this);
    try {
        CAppPaletteSelector sel(&dc, FALSE);
        // Maps the selected palette to the device before the page's colours are used.
        dc.RealizePalette();
        PaintPage(dc);
    } catch (CException* e) {
        e->Delete();
    }
}

void COVPlusMainWin::PaintPage(CDC& dc) {
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldInk = dc.SetTextColor(kInk);
    CRect client;
    GetClientRect(&client);
    CRect un(0, 0, 0, 0);
    if (m_btnUpdateNow.m_hWnd) {
        m_btnUpdateNow.GetWindowRect(&un);
        ScreenToClient(&un);
    }
    int y = 7;
    {
        CFont font;
        if (PointFont(font, 270, "Times New Roman", &dc)) {
            CFont* old = dc.SelectObject(&font);
            TEXTMETRIC tm{};
            dc.GetTextMetrics(&tm);
            // Moved up by the leading, so that the letters themselves, not the blank space above
            // them, start near y.
            dc.TextOut(m_nLeftMargin, y - (tm.tmInternalLeading + tm.tmExternalLeading), kTitle);
            // Counts only the letters above the baseline: an ascent of 32 with an internal leading
            // of 5 moves y from 7 to 7 + 27 + 3 = 37.
            y += tm.tmAscent - tm.tmInternalLeading + 3;
            dc.SelectObject(old);
        }
    }
    // Without its header the page is not drawn further.
    CDib header(kHeaderBitmap);
    // The header picture ends where Update Now begins, and the plain bar fills the rest back to
    // the left margin.
    const int headerLeft = un.left - header.GetWidth();
    header.Draw(&dc, headerLeft, y);
    dc.FillSolidRect(CRect(m_nLeftMargin, y, headerLeft, y + header.GetHeight()), kHeaderBar);
    y += header.GetHeight();
    {
        CFont font;
        if (PointFont(font, 110, "Arial Bold", &dc)) {
            CFont* old = dc.SelectObject(&font);
            y += 6;
            CRect r(m_nLeftMargin, y, un.left - 5, 10000);
            // DrawText returns the height of the text, so y ends at its bottom, from which
            // Describe measures on.
            y += dc.DrawText(kIntroduction, -1, &r, DT_WORDBREAK | DT_EXTERNALLEADING);
            dc.SelectObject(old);
        }
    }
    Describe(dc, y, client.right, TRUE);
    // OnUpdateLastUpdate leaves -1 here when it finds no month, and then the line is not drawn.
    if (m_nYear != -1) {
        CFont dateFont;
        if (PointFont(dateFont, 120, "Arial", &dc)) {
            CFont* old = dc.SelectObject(&dateFont);
            // With this alignment the y given to TextOut is the baseline, 31 to 33 by size class.
            const UINT oldAlign = dc.SetTextAlign(TA_BASELINE);
            CString line;
            line.Format(kDateLine, MonthName(m_nMonth), m_nYear);
            // Has to stay inside the rectangle that OnUpdateLastUpdate invalidates, or an old date
            // would remain on the page.
            dc.TextOut(217, 31 + m_nSizeClass, line);
            dc.SetTextAlign(oldAlign);
            dc.SelectObject(old);
        }
    }
    dc.SetTextColor(oldInk);
    dc.SetBkMode(oldMode);
}

// Goes through the rows the same way for both uses, so the bottom measured in OnSize is the one
// PaintPage reaches. Without its font it answers y unchanged.
int COVPlusMainWin::Describe(CDC& dc, int y, int nClientRight, BOOL bDraw) {
    int bottom = y;
    CFont font;
    if (!DescriptionFont(font))
        return bottom;
    CFont* old = dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int h = tm.tmHeight, a = tm.tmAveCharWidth;
    // The text starts five average characters right of 215, which leaves room for the bullet two
    // characters before it. Its right edge stays at 610 or more, however narrow the client is.
    CRect r(215 + 5 * a, y + 15, std::max<int>(nClientRight - 10, 610), 10000);
    // Works on a copy of r, because DrawText changes the rectangle when it measures and the next
    // row still needs the original.
    auto describe = [&](LPCTSTR text) {
        CRect t = r;
        if (bDraw) {
            // When drawing, the bottom comes from the returned height; when measuring, DT_CALCRECT
            // writes it into t.
            t.bottom = t.top + dc.DrawText(text, -1, &t, DT_WORDBREAK);
            dc.TextOut(r.left - 2 * a, r.top, kBullet);
        } else {
            dc.DrawText(text, -1, &t, DT_CALCRECT | DT_WORDBREAK);
        }
        bottom = std::max<int>(bottom, t.bottom);
    };
    for (const char* text : kDescriptions) {
        describe(text);
        // Two and a half lines less one pixel: a height of 16 gives 8 + 32 - 1 = 39, close to the
        // average advance of the entries, 238 / 6.
        r.top += h / 2 + 2 * h - 1;
    }
    describe(HasOnlineEditionMarker() ? kStrandwayOnline : kStrandwayPlain);
    r.top += h / 2 + 2 * h - 1;
    if (m_bElectricLibrary) {
        describe(kElectricLibraryText);
        // The link is painted over the start of the description just drawn, so
        // kElectricLibraryText has to begin with exactly these words.
        const CSize size = dc.GetTextExtent(CString(kLinkText));
        bottom = std::max<int>(bottom, r.top + size.cy);
        if (bDraw) {
            const COLORREF link = m_bLinkHot ? PALETTERGB(255, 0, 0) : PALETTERGB(0, 0, 255);
            const COLORREF oldText = dc.SetTextColor(link);
            dc.TextOut(r.left, r.top, kLinkText);
            CPen pen(PS_SOLID, 1, link);
            CPen* oldPen = dc.SelectObject(&pen);
            // Underlines on the last pixel row of the text; LineTo leaves out its end point, so
            // the line is as wide as the words.
            dc.MoveTo(r.left, r.top + size.cy - 1);
            dc.LineTo(r.left + size.cx, r.top + size.cy - 1);
            dc.SelectObject(oldPen);
            dc.SetTextColor(oldText);
            // Set only when drawing, so the mouse finds the link once the page has been painted.
            // Without the Electric Library it stays empty and contains no point.
            m_rcLink.SetRect(r.left, r.top, r.left + size.cx, r.top + size.cy);
        }
    }
    dc.SelectObject(old);
    return bottom;
}

BOOL COVPlusMainWin::HasOnlineEditionMarker() const {
    COVAppServices* app = OVGetAppServices();
    if (!app)
        return FALSE;
    // The marker's name is joined on without a separator, so the folder has to end in one. The
    // attributes call accepts a file and a folder alike.
    const CString folder = app->GetDiscDataFolder(1);
    return !folder.IsEmpty() && ::GetFileAttributes(folder + "OVOL") != INVALID_FILE_ATTRIBUTES;
}

void COVPlusMainWin::Print() {
    // A pane that prints (the Month In Brief's month) does so; the page does not.
    if (m_pVisible && m_pVisible->IsWindowVisible() && m_pVisible->Print())
        return;
    AfxMessageBox("Print not implemented for the What's Online window", MB_OK | MB_ICONEXCLAMATION);
}

void COVPlusMainWin::Copy() {
    // On the bare page there is no pane, and the command does nothing.
    if (m_pVisible)
        m_pVisible->Copy();
}

void COVPlusMainWin::OnUpdateCopy(CCmdUI* pCmdUI) {
    if (m_pVisible)
        m_pVisible->OnUpdateCopy(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void COVPlusMainWin::SelectAll() {
    if (m_pVisible)
        m_pVisible->SelectAll();
}

void COVPlusMainWin::OnUpdateSelectAll(CCmdUI* pCmdUI) {
    if (m_pVisible)
        m_pVisible->OnUpdateSelectAll(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void COVPlusMainWin::OnActivateMainWin(BOOL bActivate) {
    COVMainWin::OnActivateMainWin(bActivate);
    // Posted, so the search of the download folder runs from the message loop after this call has
    // returned. Activating the hub again also picks up months that have arrived since.
    if (m_hWnd)
        PostMessage(g_nUpdateLastUpdateMsg, 0, 0);
}

CWnd* COVPlusMainWin::AdoptChild(CWnd* pWnd) {
    // A window handed over while a pane is up becomes the pane's child; as the page's child it
    // would compete with the pane that covers it. The answer is the former parent, from SetParent.
    CWnd* parent = m_pVisible ? static_cast<CWnd*>(m_pVisible) : this;
    return pWnd ? pWnd->SetParent(parent) : nullptr;
}

LRESULT COVPlusMainWin::Activate(WPARAM nId, LPARAM lArg) {
    return RestoreLayout(nId, lArg);
}

void COVPlusMainWin::PushState(int nPane, LPCTSTR pszTitle) {
    // The pointer travels in the message, and whoever receives it owns the state. If there is no
    // frame or the post fails, it is deleted here.
    auto* state = new COVPlusStateObj(nPane);
    state->SetTitle(pszTitle);
    CWnd* frame = GetParent();
    if (!frame || !frame->PostMessage(WM_OV_PUSH_STATE, 0, reinterpret_cast<LPARAM>(state)))
        delete state;
}

BOOL COVPlusMainWin::RestoreLayout(WPARAM, LPARAM lArg) {
    PushState(0, kTitle);
    IFeatureFrame* frame = OVGetFrame();
    if (frame)
        frame->ShowMainWin(idPlusWin, FALSE);
    if (frame)
        if (auto* toolkit = dynamic_cast<CToolkit*>(frame->GetToolkitWnd()))
            toolkit->EnableButtons(FALSE, FALSE, FALSE, TRUE, TRUE);
    // The page may be asked for while a pane covers it, so the pane goes before an update is
    // started.
    HideVisiblePane();
    if (lArg > 0) {
        // Set before the click is posted, because OnUpdateNow hands this flag to the update.
        if (lArg == 2)
            m_bNotice = TRUE;
        // Win32s gets the WM_COMMAND that a click would lead to, elsewhere the button gets the
        // click itself. Both are posted, so the update starts after the activation has returned.
        if (COVAppServices::IsWin32s())
            PostMessage(WM_COMMAND, MAKEWPARAM(idUpdateNow, BN_CLICKED),
                        reinterpret_cast<LPARAM>(m_btnUpdateNow.m_hWnd));
        else
            m_btnUpdateNow.PostMessage(BM_CLICK);
    }
    return TRUE;
}

void COVPlusMainWin::ShowPageButtons(BOOL bShow) {
    const int cmd = bShow ? SW_SHOW : SW_HIDE;
    if (m_btnUpdateNow.m_hWnd)
        m_btnUpdateNow.ShowWindow(cmd);
    for (CRollOverButton& b : m_btnEntries)
        if (b.m_hWnd)
            b.ShowWindow(cmd);
}

void COVPlusMainWin::HideVisiblePane() {
    // The pane is only hidden; it stays in m_pPanes for the next visit.
    if (m_pVisible && m_pVisible->m_hWnd)
        m_pVisible->ShowWindow(SW_HIDE);
    m_pVisible = nullptr;
    ShowPageButtons(TRUE);
}

void COVPlusMainWin::ShowPane(COnlinePaneWnd* pPane) {
    // The page's buttons would otherwise paint over the pane.
    ShowPageButtons(FALSE);
    // Covers the whole client area. A previous pane is not hidden here, so callers do that first.
    // Once m_pVisible is set, OnSize and the Edit commands go to this pane.
    CRect client;
    GetClientRect(&client);
    pPane->SetWindowPos(&CWnd::wndTop, 0, 0, client.Width(), client.Height(), SWP_SHOWWINDOW);
    m_pVisible = pPane;
}

void COVPlusMainWin::OnPaneEntry(UINT nId) {
    // idWebSites is 4 and idArticleUpdates is 2, so i is 2 and the pane number 9 + 2 = 11.
    const int i = static_cast<int>(nId) - idArticleUpdates;
    if (i < 0 || i >= kPaneCount)
        return;
    const int number = kFirstPane + i;
    try {
        // Only a pane that was really made is stored, so after a failure the next click tries
        // again.
        if (!m_pPanes[i]) {
            COnlinePaneWnd* pane =
                m_services.makePane ? m_services.makePane(number, this) : nullptr;
            if (!pane) {
                AfxMessageBox(kPanes[i].failure, MB_OK);
                return;
            }
            m_pPanes[i] = pane;
        }
        // Hidden directly, as HideVisiblePane would show the page's buttons just before ShowPane
        // hides them.
        if (m_pVisible && m_pVisible != m_pPanes[i])
            m_pVisible->ShowWindow(SW_HIDE);
        ShowPane(m_pPanes[i]);
        // Comes last, so a pane that could not be made or shown leaves no entry in the history.
        PushState(number, kPanes[i].title);
    } catch (CMemoryException* e) {
        // CMemoryException derives from CException, so its handler has to stand first to give this
        // message.
        e->Delete();
        AfxMessageBox("Insufficient memory to complete operation.");
    } catch (CException* e) {
        e->Delete();
    }
}

LRESULT COVPlusMainWin::OnRestoreState(WPARAM, LPARAM lParam) {
    // The state belongs to the hub from here. It goes back to the frame with WM_OV_RESTORE_STATE
    // as wParam, where a new state carries 0, and is deleted here if it cannot be posted.
    auto* state = reinterpret_cast<COVPlusStateObj*>(lParam);
    CWnd* frame = GetParent();
    if (state && (!frame || !frame->PostMessage(WM_OV_PUSH_STATE, WM_OV_RESTORE_STATE, lParam))) {
        delete state;
        state = nullptr;
    }
    if (IFeatureFrame* f = OVGetFrame())
        f->ShowMainWin(idPlusWin, FALSE);
    if (!state)
        return TRUE;
    const int number = state->GetPane();
    // 0 stands for the page itself, which has no pane object.
    if (number == 0) {
        HideVisiblePane();
    } else if (COnlinePaneWnd* pane = GetPane(number); pane && pane != m_pVisible) {
        // Pane numbers of panes never made change nothing.
        HideVisiblePane();
        ShowPane(pane);
    }
    return TRUE;
}

LRESULT COVPlusMainWin::OnUpdateLastUpdate(WPARAM, LPARAM) {
    // Starts from nothing known, so a date found earlier goes away when the files or the online
    // manager do.
    m_nMonth = m_nYear = -1;
    CCloud* cloud = m_services.cloud ? m_services.cloud() : nullptr;
    COVAppServices* app = OVGetAppServices();
    if (cloud && cloud->IsConfigured() && app) {
        WIN32_FIND_DATA fd{};
        HANDLE find = ::FindFirstFile(app->GetDownloadFolder() + "mb*.*", &fd);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const CString name = fd.cFileName;
                // In this loop continue goes on to FindNextFile, so a name passed over does not
                // end the search.
                if (!SixDigits(name))
                    continue;
                const int year = std::atoi(name.Mid(2, 4));
                const int month = std::atoi(name.Mid(6, 2));
                // A month past the table's twelve would name no month.
                if (month < 1 || month > 12)
                    continue;
                // The year decides before the month, so 2001-01 beats 2000-12. The starting -1
                // lets the first valid name win.
                if (year > m_nYear || (year == m_nYear && month > m_nMonth)) {
                    m_nYear = year;
                    m_nMonth = month;
                }
            } while (::FindNextFile(find, &fd));
            ::FindClose(find);
        }
    }
    // Covers just the date line and erases it first, so a new date is not drawn over the old. The
    // right edge, 541, is the leftmost place Update Now can take.
    InvalidateRect(CRect(214, 13, 541, 36), TRUE);
    return 0;
}

void COVPlusMainWin::OnUpdateNow() {
    if (!m_services.update || !m_services.update(this, &m_bNotice)) {
        // An update that runs clears the flag itself; when none runs it is cleared here, so that
        // the notice does not carry over to a later click.
        m_bNotice = FALSE;
        AfxMessageBox("Updating is not available in this copy of Orvalen 2001.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
}

void COVPlusMainWin::OnStrandway() {
    CLeaveNoticeDlg notice;
    if (notice.DoModal() != IDOK)
        return;
    // The profile can name another site; the marker only chooses between the two built-in
    // defaults.
    const CString site = Profile("Online", "OrvalenWebSite",
                                 HasOnlineEditionMarker() ? kOnlineEditionSite : kMainSite);
    if (CCloud* cloud = m_services.cloud ? m_services.cloud() : nullptr)
        cloud->LaunchBrowser(site);
}

void COVPlusMainWin::OnElectricLibrary() {
    // The command can arrive without a button or link to send it, so the profile's choice is
    // checked again.
    if (!m_bElectricLibrary)
        return;
    CLeaveNoticeDlg notice;
    if (notice.DoModal() != IDOK)
        return;
    if (CCloud* cloud = m_services.cloud ? m_services.cloud() : nullptr)
        cloud->OpenOnlineLibrary();
}

void COVPlusMainWin::InvalidateLink() {
    InvalidateRect(&m_rcLink, TRUE);
}

void COVPlusMainWin::OnMouseMove(UINT nFlags, CPoint point) {
    const BOOL over = m_bElectricLibrary && m_rcLink.PtInRect(point);
    HCURSOR cursor = ::LoadCursor(nullptr, IDC_ARROW);
    if (over) {
        cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kLinkCursor));
        // Without the program's hand the system's stands in.
        if (!cursor)
            cursor = ::LoadCursor(nullptr, IDC_HAND);
    }
    ::SetCursor(cursor);
    // While the link is held, its colour follows the pointer in and out. Only a change repaints;
    // over is 0 or 1, so it compares directly with the flag.
    if (m_bLinkPressed && GetCapture() == this && over != m_bLinkHot) {
        m_bLinkHot = over;
        InvalidateLink();
    }
    COVMainWin::OnMouseMove(nFlags, point);
}

void COVPlusMainWin::OnLButtonDown(UINT nFlags, CPoint point) {
    // Forgets a press whose release did not reach the hub.
    m_bLinkPressed = FALSE;
    if (m_bElectricLibrary && m_rcLink.PtInRect(point)) {
        // With the capture, the release comes here even when the pointer has left the window.
        SetCapture();
        m_bLinkPressed = m_bLinkHot = TRUE;
        InvalidateLink();
    }
    COVMainWin::OnLButtonDown(nFlags, point);
}

void COVPlusMainWin::OnLButtonUp(UINT nFlags, CPoint point) {
    if (GetCapture() == this) {
        // Given up before OnElectricLibrary, whose modal notice needs the mouse for itself.
        ReleaseCapture();
        if (m_bLinkPressed && m_rcLink.PtInRect(point)) {
            m_bLinkHot = FALSE;
            InvalidateLink();
            OnElectricLibrary();
        } else if (m_bLinkHot) {
            m_bLinkHot = FALSE;
            InvalidateLink();
        }
        m_bLinkPressed = FALSE;
    }
    COVMainWin::OnLButtonUp(nFlags, point);
}
