/*
 * Shows one month's news: it finds the downloaded file, checks it, turns it into rich text and
 * sets it out with a calendar and a picture. OnLoadData opens the newest month and OnNewMonth the
 * one chosen in the calendar; both go through LoadMonth, and the picture name it gives back goes
 * to ReplacePicture. Text box and prompt share one place, and ShowPrompt shows one and hides the
 * other. The prompt paints its own link and tests the mouse against the rectangles its last
 * drawing left. Drawing reads the children's actual positions, so it follows whatever OnSize has
 * set.
 */
#include "online/month/MonthInBriefWnd.h"

#include "core/app/OVAppServices.h"
#include "core/app/TextFile.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PaletteSelector.h"
#include "online/month/MonthBriefFile.h"
#include "online/month/MonthMessages.h"
#include "online/update/OnlineUpdater.h"
#include "platform/kernel/muldiv.h"
#include "ui/dib/Dib.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kLinkCursor = 262;
constexpr COLORREF kLink = PALETTERGB(0, 0, 255);
constexpr COLORREF kLinkPressed = PALETTERGB(255, 0, 0);
const char kUpdateLink[] = "Click here to update now.";

CString DownloadFolder() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetDownloadFolder() : CString();
}

HCURSOR LinkCursor() {
    HCURSOR c = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kLinkCursor));
    return c ? c : ::LoadCursor(nullptr, IDC_ARROW);
}

struct StreamSource {
    const CString* text;
    LONG at;
};

// The control asks again and again, and each call copies as much as fits. With 10000 characters
// and a buffer of 4096 the calls give 4096, 4096, 1808 and then 0, which tells the control that
// the text is at an end. The return value 0 means no error.
DWORD CALLBACK StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb) {
    auto* src = reinterpret_cast<StreamSource*>(cookie);
    const LONG n = std::min(cb, static_cast<LONG>(src->text->GetLength()) - src->at);
    std::memcpy(buffer, static_cast<LPCTSTR>(*src->text) + src->at, static_cast<size_t>(n));
    src->at += n;
    *pcb = n;
    return 0;
}

} // namespace

// ---- CMonthTextCtrl ----

void CMonthTextCtrl::Show(const CString& rtf) {
    StreamSource src{&rtf, 0};
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&src);
    es.pfnCallback = StreamOut;
    StreamIn(SF_RTF, es);
}

void CMonthTextCtrl::ResetFormatRect() {
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(5, 0);
    SetRect(&r);
}

// Shows one of three documents: the no-entry text without a file, the corrupted text after a
// failed check, or the parsed month. Only the last answers TRUE, names a picture and counts as
// content for Copy, SelectAll and Print. An exception is reported here and answers FALSE with an
// empty picture name.
BOOL CMonthTextCtrl::LoadMonth(int nMonth, int nYear, CString& strPicture) {
    strPicture.Empty();
    // Kept whatever the outcome, because ScrollToDay builds its heading from this month.
    m_month = nMonth;
    BOOL shown = FALSE;
    try {
        const CString folder = DownloadFolder();
        const CString name =
            folder.IsEmpty() ? CString() : FindMonthBriefFile(folder, nYear, nMonth);
        if (name.IsEmpty()) {
            Show(MonthBriefNoEntryRtf());
            m_hasContent = FALSE;
        } else {
            const CString path = folder + name;
            CTextFile file(path, CFile::modeRead | CFile::shareDenyWrite);
            if (!file.VerifyChecksum()) {
                // Closed before the removal, since Windows does not delete a file that is held
                // open without delete sharing. Once gone, it no longer counts when OnNewMonth
                // looks for the newest month.
                file.Close();
                CFile::Remove(path);
                Show(MonthBriefCorruptedRtf(nMonth, nYear));
                m_hasContent = FALSE;
            } else {
                // The parser must start at the first line, wherever the check left the file
                // position.
                file.Seek(0, CFile::begin);
                CMonthFileParser parser;
                CString line;
                while (file.ReadLine(line) && parser.AddLine(line)) {
                }
                file.Close();
                Show(MonthBriefRtf(nMonth, parser.GetRecords()));
                strPicture = parser.GetPictureName();
                m_hasContent = TRUE;
                shown = TRUE;
            }
        }
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("The events for this month cannot be displayed: insufficient memory.",
                      MB_ICONEXCLAMATION);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("The events for this month cannot be displayed: unexpected error.",
                      MB_ICONEXCLAMATION);
    }
    ResetFormatRect();
    return shown;
}

// Finds the heading by its text and then compares the whole line, because the search also stops at
// longer numbers: for day 1 of March it may meet MARCH 10, whose line differs from the wanted one,
// and goes on behind that hit. A day without a heading leaves selection and scroll position alone,
// but the box still gets the focus.
void CMonthTextCtrl::ScrollToDay(int nDay) {
    CString heading;
    heading.Format("%s %d", MonthName(m_month), nDay);
    const CString wanted = heading + "\r\n";
    FINDTEXTEX ft{};
    ft.chrg.cpMin = 0;
    ft.chrg.cpMax = -1;
    ft.lpstrText = heading;
    for (;;) {
        const long at = FindText(FR_DOWN, &ft);
        if (at < 0)
            break;
        const int line = static_cast<int>(LineFromChar(at));
        char buf[40] = {};
        const int n = GetLine(line, buf, 32);
        if (CString(buf, std::max(0, n)) == wanted) {
            SetSel(ft.chrgText.cpMin, ft.chrgText.cpMax);
            LineScroll(line - GetFirstVisibleLine());
            break;
        }
        ft.chrg.cpMin = ft.chrgText.cpMax;
    }
    SetFocus();
}

// Draws from nFirst as far as rcTwips reaches and answers where the next page starts; Print feeds
// that answer back in. The printer is both the drawing and the measuring device, so the line
// breaks follow the printer and not the screen.
long CMonthTextCtrl::PrintPage(CDC* pDC, const CRect& rcTwips, long nFirst) {
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = pDC->GetSafeHdc();
    fr.rc = rcTwips;
    fr.rcPage = rcTwips;
    fr.chrg.cpMin = static_cast<LONG>(nFirst);
    fr.chrg.cpMax = -1;
    return FormatRange(&fr, TRUE);
}

// ---- CChronologyPromptWnd ----

BEGIN_MESSAGE_MAP(CChronologyPromptWnd, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CChronologyPromptWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    return CWnd::Create(cls, "Chronology Prompt", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, rect,
                        pParent, nID);
}

// Writes the notice and then the link in one run, the second going on where the first stopped. It
// also rebuilds m_linkRects, one rectangle for each line of the link, so the hit tests hold for
// the last drawing only.
void CChronologyPromptWnd::Draw(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    const CRect bounds(client.left + 5, client.top + 2, client.right - 4, client.bottom);
    CPoint pos = bounds.TopLeft();
    m_linkRects.clear();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    auto draw = [&](CString rest, bool link) {
        dc.SetTextColor(link ? (m_bHot ? kLinkPressed : kLink) : RGB(0, 0, 0));
        while (!rest.IsEmpty()) {
            CString piece = rest;
            CSize size = dc.GetTextExtent(piece);
            bool moved = false;
            while (pos.x + size.cx > bounds.right) {
                const int blank = piece.ReverseFind(' ');
                // A blank at position 0 counts as none, as cutting there would leave an empty
                // piece and no progress. With no place to cut, the word moves to a new line and is
                // measured again with all that follows it. Already at the left edge, it is drawn
                // although it is too wide, or the loop would never end.
                if (blank <= 0) {
                    if (pos.x != bounds.left) {
                        pos = CPoint(bounds.left, pos.y + size.cy);
                        moved = true;
                    }
                    break;
                }
                piece = piece.Left(blank);
                size = dc.GetTextExtent(piece);
            }
            if (moved)
                continue;
            dc.TextOut(pos.x, pos.y, piece);
            if (link) {
                CPen pen(PS_SOLID, 1, m_bHot ? kLinkPressed : kLink);
                CPen* old = dc.SelectObject(&pen);
                dc.MoveTo(pos.x, pos.y + size.cy - 1);
                dc.LineTo(pos.x + size.cx, pos.y + size.cy - 1);
                // The pen must be out of the device context before it is destroyed at the end of
                // the block.
                dc.SelectObject(old);
                m_linkRects.push_back(CRect(pos, size));
            }
            pos.x += size.cx + 5;
            rest = rest.Mid(piece.GetLength());
            rest.TrimLeft();
        }
    };
    draw(GetLastUpdateNotice(), false);
    draw(kUpdateLink, true);
    dc.SetBkMode(oldMode);
}

void CChronologyPromptWnd::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    Draw(dc);
}

// Paints at once and without erasing; that works because a press only changes the colour of text
// that stays in the same place.
void CChronologyPromptWnd::Redraw() {
    CClientDC dc(this); // released on the way out when drawing throws
    CAppPaletteSelector sel(&dc, FALSE);
    Draw(dc);
}

BOOL CChronologyPromptWnd::OnLink(CPoint pt) const {
    for (const CRect& r : m_linkRects)
        if (r.PtInRect(pt))
            return TRUE;
    return FALSE;
}

BOOL CChronologyPromptWnd::OnSetCursor(CWnd*, UINT, UINT) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    ::SetCursor(OnLink(pt) ? LinkCursor() : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// Capture means that the press began on the link. Moving off turns the link blue, moving back
// turns it red, and an unchanged state draws nothing.
void CChronologyPromptWnd::OnMouseMove(UINT, CPoint pt) {
    if (GetCapture() != this)
        return;
    const BOOL hot = OnLink(pt);
    if (hot != m_bHot) {
        m_bHot = hot;
        Redraw();
    }
}

void CChronologyPromptWnd::OnLButtonDown(UINT, CPoint pt) {
    if (!OnLink(pt))
        return;
    SetCapture();
    m_bHot = TRUE;
    Redraw();
}

// The command goes out only when the button comes up on the link, so a reader can back out by
// dragging away. Capture is released and the colour put back first, since SendMessage returns only
// after the main window has dealt with the command.
void CChronologyPromptWnd::OnLButtonUp(UINT, CPoint pt) {
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    if (m_bHot) {
        m_bHot = FALSE;
        Redraw();
    }
    if (OnLink(pt))
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_OV_MAIN_MENU_COMMAND, idPlusWin, 2);
}

// ---- CMonthInBriefWnd ----

const CSize CMonthInBriefWnd::CalendarSize(155, 164);

IMPLEMENT_DYNAMIC(CMonthInBriefWnd, COnlinePaneWnd)

BEGIN_MESSAGE_MAP(CMonthInBriefWnd, COnlinePaneWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_REGISTERED_MESSAGE(g_nMonthInBriefLoadMsg, OnLoadData)
ON_REGISTERED_MESSAGE(g_nNewDaySelectedMsg, OnNewDay)
ON_REGISTERED_MESSAGE(g_nNewMonthSelectedMsg, OnNewMonth)
END_MESSAGE_MAP()

CMonthInBriefWnd::CMonthInBriefWnd() = default;

CMonthInBriefWnd::~CMonthInBriefWnd() {
    if (m_hWnd)
        DestroyWindow();
}

// The numbers must exist before the window does: OnCreate posts one of them and the message map
// looks them up.
BOOL CMonthInBriefWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    OVRegisterMonthMessages();
    return COnlinePaneWnd::Create("What's Online -- Month In Brief", rect, pParent, nID);
}

const CString& CMonthInBriefWnd::GetDescription() {
    static const CString text =
        "A chronology of the month's major news events that can be saved as a permanent record "
        "of the year.  Click on a date to see what happened or scroll through the month.";
    return text;
}

int CMonthInBriefWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (COnlinePaneWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_calendar.Create(CRect(158, 121, 453, 233), this, kCalendarId))
        return -1;
    if (!m_text.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | ES_READONLY |
                           ES_MULTILINE,
                       CRect(158, 245, 453, 470), this, kTextId))
        return -1;
    if (!m_prompt.Create(CRect(158, 245, 453, 470), this, kPromptId))
        return -1;
    // Posted, so the month is read only after creation has finished.
    PostMessage(g_nMonthInBriefLoadMsg, 0, 0);
    return 0;
}

void CMonthInBriefWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    try {
        const CPoint pt = GetPicturePos();
        CDib title(GetTitleBitmapId());
        const int top = pt.y + title.GetHeight() + 3;
        CClientDC dc(this);
        CFont font;
        CRect desc(pt.x, top, pt.x, top);
        if (font.CreatePointFont(100, "Arial Bold", &dc)) {
            // Leaves room for the calendar's nominal width and margins, but keeps at least 295
            // pixels: a window width of 700 gives a right edge of 505, one of 600 gives 445
            // instead of 405. The bottom of 10000 is only a start; DT_CALCRECT puts the real one
            // in.
            desc.right = std::max(cx - 40 - CalendarSize.cx, static_cast<int>(pt.x) + 295);
            desc.bottom = 10000;
            CFont* old = dc.SelectObject(&font);
            dc.DrawText(GetDescription(), &desc, DT_CALCRECT | DT_WORDBREAK | DT_EXTERNALLEADING);
            dc.SelectObject(old);
        }
        if (desc != m_rcText) {
            InvalidateRect(&m_rcText, TRUE);
            m_rcText = desc;
            InvalidateRect(&m_rcText);
        }
        if (!m_calendar.m_hWnd)
            return;
        const int calTop = desc.bottom + 15;
        // The height gives up what the description takes, so the bottom edge stays at top + 179.
        // With top at 55 and a description of 48 pixels, the calendar starts at 118, is 116 high
        // and ends at 234.
        m_calendar.MoveWindow(desc.left, calTop, std::max(desc.Width(), 295),
                              CalendarSize.cy - desc.Height());
        CRect cal;
        m_calendar.GetWindowRect(&cal);
        ScreenToClient(&cal);

        CRect oldFrame;
        m_text.GetWindowRect(&oldFrame);
        ScreenToClient(&oldFrame);
        // DrawContents puts the frame one pixel outside the box, so that pixel must be repainted
        // too, at the old place and at the new.
        oldFrame.InflateRect(1, 1);
        InvalidateRect(&oldFrame);
        const CRect box(cal.left, cal.bottom + 10, std::max(cx - 10, static_cast<int>(desc.right)),
                        std::max(cy - 10, 280));
        m_text.MoveWindow(&box);
        CRect frame = box;
        frame.InflateRect(1, 1);
        InvalidateRect(&frame);
        m_text.ResetFormatRect();
        m_prompt.MoveWindow(&frame);
        if (m_pPicture)
            InvalidatePictureArea();
    } catch (CException* e) {
        e->Delete();
    }
}

void CMonthInBriefWnd::OnSetFocus(CWnd*) {
    if (m_text.m_hWnd)
        m_text.SetFocus();
}

// The picture stands 10 pixels above the text box and grows upwards: a calendar ending at 453, a
// box starting at 245 and a picture of 120 by 90 give 473, 145, 593, 235.
CRect CMonthInBriefWnd::GetPictureRect() const {
    if (!m_pPicture || !m_calendar.m_hWnd || !m_text.m_hWnd)
        return CRect(0, 0, 0, 0);
    CRect cal, box;
    m_calendar.GetWindowRect(&cal);
    m_text.GetWindowRect(&box);
    ScreenToClient(&cal);
    ScreenToClient(&box);
    const int left = cal.right + 20, bottom = box.top - 10;
    return CRect(left, bottom - m_pPicture->GetHeight(), left + m_pPicture->GetWidth(), bottom);
}

void CMonthInBriefWnd::DrawContents(CDC* pDC, const CRect&) {
    CRect box;
    m_text.GetWindowRect(&box);
    ScreenToClient(&box);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(box.left - 1, box.top - 1);
    pDC->LineTo(box.right, box.top - 1);
    pDC->LineTo(box.right, box.bottom);
    pDC->LineTo(box.left - 1, box.bottom);
    pDC->LineTo(box.left - 1, box.top - 1);
    pDC->SelectObject(old);
    if (m_pPicture) {
        const CRect r = GetPictureRect();
        m_pPicture->Draw(pDC, r.left, r.top);
    }
}

// Covers everything to the right of the calendar, not just the present picture, so one that was
// removed or was larger is erased as well.
void CMonthInBriefWnd::InvalidatePictureArea() {
    if (!m_calendar.m_hWnd)
        return;
    CRect cal, box;
    m_calendar.GetWindowRect(&cal);
    m_text.GetWindowRect(&box);
    ScreenToClient(&cal);
    ScreenToClient(&box);
    CRect area(cal.right, m_rcText.top, 10000, box.top - 1);
    InvalidateRect(&area);
}

// The old picture goes first, so a refused name, an absent file or a bitmap that did not load (no
// header) leaves none.
void CMonthInBriefWnd::ReplacePicture(const CString& strName) {
    m_pPicture.reset();
    // The name comes from a download: only a file right in the download folder.
    if (IsPlainFileName(strName)) {
        const CString path = DownloadFolder() + strName;
        CFileStatus status;
        if (CFile::GetStatus(path, status)) {
            auto dib = std::make_unique<CDib>(path, 0L);
            if (dib->GetHeader())
                m_pPicture = std::move(dib);
        }
    }
    InvalidatePictureArea();
}

void CMonthInBriefWnd::ShowPrompt(BOOL bPrompt) {
    m_prompt.ShowWindow(bPrompt ? SW_SHOW : SW_HIDE);
    m_text.ShowWindow(bPrompt ? SW_HIDE : SW_SHOW);
}

// Without month files the current month stands in, and the box then shows the no-entry text. The
// prompt stays hidden here even so; only OnNewMonth brings it up.
LRESULT CMonthInBriefWnd::OnLoadData(WPARAM, LPARAM) {
    int year = 0, month = 0;
    if (!FindNewestMonthBrief(DownloadFolder(), year, month)) {
        const CTime now = CTime::GetCurrentTime();
        year = now.GetYear();
        month = now.GetMonth();
    }
    m_calendar.SetMonth(month, year);
    CString picture;
    // A month that did not load shows no picture, not the last month's.
    m_text.LoadMonth(month, year, picture);
    ReplacePicture(picture);
    ShowPrompt(FALSE);
    return 0;
}

LRESULT CMonthInBriefWnd::OnNewDay(WPARAM wParam, LPARAM) {
    const int day = static_cast<int>(wParam);
    if (day >= 1 && day <= 31)
        m_text.ScrollToDay(day);
    return 0;
}

LRESULT CMonthInBriefWnd::OnNewMonth(WPARAM wParam, LPARAM lParam) {
    const int month = static_cast<int>(wParam), year = static_cast<int>(lParam);
    if (month < 1 || month > 12 || year < 1 || year > 9999)
        return 0;
    CString picture;
    const BOOL ok = m_text.LoadMonth(month, year, picture);
    BOOL prompt = FALSE;
    if (!ok) {
        int newestYear = 0, newestMonth = 0;
        // Asked after the load, because a damaged file has just been removed and must not count.
        // Only the newest month and later ones may prompt: with March the newest, March and April
        // can, February of that year cannot.
        const BOOL newest = FindNewestMonthBrief(DownloadFolder(), newestYear, newestMonth);
        const BOOL notEarlier =
            !newest || year > newestYear || (year == newestYear && month >= newestMonth);
        IFeatureApp* app = OVGetFeatureApp();
        // Without the application object the connection counts as missing and no prompt appears.
        prompt = notEarlier && !(app ? app->IsIspNotConnected() : TRUE);
    }
    ShowPrompt(prompt);
    ReplacePicture(picture);
    return 0;
}

void CMonthInBriefWnd::Copy() {
    if (m_text.HasContent())
        m_text.Copy();
}

void CMonthInBriefWnd::OnUpdateCopy(CCmdUI* pCmdUI) {
    long a = 0, b = 0;
    m_text.GetSel(a, b);
    pCmdUI->Enable(m_text.HasContent() && CWnd::GetFocus() == &m_text && a != b);
}

void CMonthInBriefWnd::SelectAll() {
    if (m_text.HasContent())
        m_text.SetSel(0, -1);
}

void CMonthInBriefWnd::OnUpdateSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_text.HasContent());
}

BOOL CMonthInBriefWnd::Print() {
    if (!m_text.HasContent())
        return FALSE;
    CWinApp* app = AfxGetApp();
    CPrintDialog dialog(FALSE,
                        PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                            PD_NOSELECTION,
                        this);
    if (!app || app->DoPrintDialog(&dialog) != IDOK || !dialog.GetPrinterDC())
        return FALSE;
    CDC dc;
    dc.Attach(dialog.GetPrinterDC());
    CString title;
    title.Format("%s %d", MonthName(m_calendar.GetShownMonth()), m_calendar.GetShownYear());
    CString doc = "Orvalen Month In Brief " + title;
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = doc;
    if (dc.StartDoc(&info) <= 0) {
        ::DeleteDC(dc.Detach());
        return FALSE;
    }
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    // At 600 dots an inch, a printable width of 4800 is 11520 twips, so the body ends at 10800.
    // Its top at 1440 leaves one inch for the two heading lines.
    const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
    // The page in twips: half an inch in at the sides, the heading above.
    const CRect body(720, 1440, MulDiv(width, 1440, dpiX) - 720, MulDiv(height, 1440, dpiY) - 720);
    CFont small, heading;
    small.CreatePointFont(70, "Arial", &dc);
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(14, dpiY, 72);
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    heading.CreateFontIndirect(&lf);
    const long total = m_text.GetTextLength();
    long next = 0;
    while (next < total) {
        dc.StartPage();
        dc.SetBkMode(TRANSPARENT);
        // Set again for each page, because the rest of the loop body leaves left alignment for the
        // text.
        dc.SetTextAlign(TA_CENTER | TA_TOP);
        CFont* old = dc.SelectObject(&small);
        dc.TextOut(width / 2, MulDiv(dpiY, 1, 6), "Printed from Orvalen");
        dc.SelectObject(&heading);
        dc.TextOut(width / 2, MulDiv(dpiY, 1, 2), "THE MONTH IN BRIEF: " + title);
        dc.SelectObject(old);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        const long after = m_text.PrintPage(&dc, body, next);
        dc.EndPage();
        // A page that took no text would repeat for ever, so printing ends there.
        if (after <= next)
            break;
        next = after;
    }
    dc.EndDoc();
    ::DeleteDC(dc.Detach());
    return TRUE;
}
