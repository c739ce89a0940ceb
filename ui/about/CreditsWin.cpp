/*
 * Shows the About window: a legal notice above a row of buttons, growing to nearly screen height
 * when the reader asks for one of two text pages. OnCreate makes the buttons and both page views
 * up front. After that m_bStretched is the shared state: ShowPage sets it and OnBack clears it,
 * LayOut, run on each WM_SIZE, computes the rectangles for it, and OnPaint draws with them and
 * hides what the small form does not show.
 */
#include "ui/about/CreditsWin.h"

#include "core/app/DataFileKind.h"
#include "core/app/DiscFile.h"
#include "core/app/OVAppServices.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

namespace {

// The two pages are small; a file far beyond that is not a page of ours.
constexpr ULONGLONG kMaxPageBytes = 4u << 20;

// Bitmap resource ids for one button, by state. In kButtons the up and disabled ids are equal, so
// a disabled button looks like an idle one.
struct ButtonImages {
    UINT id, up, selected, focus, disabled, rollOver;
};
// The rows must keep the order of slots in MakeButtons, which pairs the two by index. A new button
// also needs a case in GetButton, an entry in the message map and a place in LayOut.
constexpr ButtonImages kButtons[] = {
    {CCreditsWin::IDC_ACKNOWLEDGMENTS, 484, 481, 482, 484, 483},
    {CCreditsWin::IDC_CREDITS, 497, 494, 495, 497, 496},
    {CCreditsWin::IDC_CLOSE, 493, 490, 491, 493, 492},
    {CCreditsWin::IDC_BACK, 501, 498, 499, 501, 500},
};

} // namespace

const char CCreditsWin::kLegalNotice[] =
    "Orvalen 2001, sample edition. The program and its sample content are offered as they "
    "are, without any warranty. Names of products and companies that appear in the articles "
    "belong to their owners.";

BEGIN_MESSAGE_MAP(CCreditsWin, CGenericTabWinDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_COMMAND(IDC_ACKNOWLEDGMENTS, OnAcknowledgments)
ON_COMMAND(IDC_CREDITS, OnCredits)
ON_COMMAND(IDC_CLOSE, OnCloseButton)
ON_COMMAND(IDC_BACK, OnBack)
END_MESSAGE_MAP()

CCreditsWin::CCreditsWin()
    : CGenericTabWinDialog("About Orvalen 2001"), m_rectInitial(0, 0, 567, 160),
      m_sizeInitial(567, 160) {}

// Each window is destroyed before the C++ object that handles its messages. The buttons and views
// are owned here, including those left by an OnCreate that failed part way.
CCreditsWin::~CCreditsWin() {
    for (CRollOverButton** b : {&m_pAcknowledgments, &m_pCredits, &m_pClose, &m_pBack}) {
        if (*b && (*b)->m_hWnd)
            (*b)->DestroyWindow();
        delete *b;
        *b = nullptr;
    }
    DestroyView(m_pAcknowledgmentsView);
    DestroyView(m_pCreditsView);
}

void CCreditsWin::DestroyView(IMiniArticleView*& pView) {
    if (pView && pView->GetWindow()->m_hWnd)
        pView->GetWindow()->DestroyWindow();
    delete pView;
    pView = nullptr;
}

BOOL CCreditsWin::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    return TRUE;
}

CRollOverButton* CCreditsWin::GetButton(UINT nID) const {
    switch (nID) {
    case IDC_ACKNOWLEDGMENTS:
        return m_pAcknowledgments;
    case IDC_CREDITS:
        return m_pCredits;
    case IDC_CLOSE:
        return m_pClose;
    case IDC_BACK:
        return m_pBack;
    default:
        return nullptr;
    }
}

// Carries on after a failure so that the other buttons are still made; the result is FALSE if any
// step failed, and OnCreate does not act on it. LayOut uses the one m_sizeButton for every button.
BOOL CCreditsWin::MakeButtons() {
    m_sizeButton = CDib::GetResourceSize(189);
    BOOL ok = TRUE;
    CRollOverButton** slots[] = {&m_pAcknowledgments, &m_pCredits, &m_pClose, &m_pBack};
    for (size_t i = 0; i < 4; ++i) {
        const ButtonImages& b = kButtons[i];
        auto* button = new CRollOverButton;
        *slots[i] = button;
        if (!button->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW,
                            CRect(0, 0, 0, 0), this, b.id)) {
            ok = FALSE;
            continue;
        }
        if (!button->LoadImages(b.up, b.selected, b.focus, b.disabled) ||
            !button->SetRollOverBitmap(b.rollOver))
            ok = FALSE;
        button->SizeToContent();
    }
    return ok;
}

// Returning -1 makes the creation fail. The buttons come before SetWindowPos because the WM_SIZE
// it sends runs LayOut, which needs m_sizeButton; the views do not exist yet then, and LayOut
// skips null ones.
int CCreditsWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWinDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    MakeButtons();
    if (!SetWindowPos(&wndTop, 0, 0, m_sizeInitial.cx, m_sizeInitial.cy,
                      SWP_NOMOVE | SWP_SHOWWINDOW))
        return -1;
    CenterWindow(GetDesktopWindow());
    GetWindowRect(&m_rectInitial);
    // Without either page there is no About window.
    m_pCreditsView = MakeView("ov01crd.htm", m_strCredits);
    if (!m_pCreditsView)
        return -1;
    m_pAcknowledgmentsView = MakeView("ov01ack.htm", m_strAcknowledgments);
    if (!m_pAcknowledgmentsView)
        return -1;
    return 0;
}

// Reads one page and puts it in a new view that the caller owns. A failure gives null, and strText
// is changed only on success, as the last step.
IMiniArticleView* CCreditsWin::MakeView(LPCTSTR pszFile, CString& strText) {
    COVAppServices* services = OVGetAppServices();
    IFeatureApp* app = OVGetFeatureApp();
    if (!services || !app)
        return nullptr;
    CString folder;
    try {
        if (!services->LocateDataFile(folder, kindArticleStore, 1, TRUE))
            return nullptr;
    } catch (CException* e) {
        // The reader refused the disc: no window, and nothing more to say.
        e->Delete();
        return nullptr;
    }
    CDiscFile file;
    if (!file.Open(folder + pszFile, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return nullptr;
    CString text;
    try {
        const ULONGLONG length = file.GetLength();
        // Checked before the buffer is made, so an oversized file costs no memory; up to 4,194,304
        // bytes the casts to UINT and int also lose nothing.
        if (length > kMaxPageBytes)
            return nullptr;
        std::string bytes(static_cast<size_t>(length), '\0');
        UINT got = 0;
        // Read may deliver fewer bytes than asked for, so it is repeated until the buffer is full
        // or it returns 0.
        while (got < bytes.size()) {
            const UINT n = file.Read(bytes.data() + got, static_cast<UINT>(bytes.size() - got));
            if (n == 0)
                break;
            got += n;
        }
        // The text is the bytes that arrived, however many that is.
        text = CString(bytes.data(), static_cast<int>(got));
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
    file.Close();

    IMiniArticleView* view = app->MakeMiniArticleView(TRUE);
    if (!view)
        return nullptr;
    if (!view->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL, CRect(0, 0, 0, 0), this,
                      0)) {
        delete view;
        return nullptr;
    }
    view->SetBackgroundColor(PALETTERGB(255, 255, 255));
    view->SetText(text);
    strText = text;
    return view;
}

void CCreditsWin::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWinDialog::OnSize(nType, cx, cy);
    if (m_hWnd)
        LayOut();
}

// Only the stretched form gets new text and title rectangles; in the small form the row is placed,
// Back is hidden and the function returns. Centring only moves the window, so it brings no further
// WM_SIZE.
void CCreditsWin::LayOut() {
    CenterWindow(GetDesktopWindow());
    CRect c;
    GetClientRect(&c);
    const int w = m_sizeButton.cx, h = m_sizeButton.cy;
    // Equal gaps stand before, between and after the three buttons: with a client width of 567 and
    // buttons 120 wide the gap is (567 - 360) / 4 = 51, and they start at 51, 222 and 393.
    const int gap = (c.Width() - 3 * w) / 4;
    // The row keeps its distance from the top however tall the window is.
    const int y = m_sizeInitial.cy - h - m_nSideMargin - m_nTopMargin;
    int x = gap;
    for (CRollOverButton* b : {m_pAcknowledgments, m_pCredits, m_pClose}) {
        if (b && b->m_hWnd)
            b->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        x += w + gap;
    }
    if (!m_bStretched) {
        if (m_pBack && m_pBack->m_hWnd)
            m_pBack->ShowWindow(SW_HIDE);
        return;
    }
    if (m_pBack && m_pBack->m_hWnd)
        m_pBack->SetWindowPos(nullptr, c.right - m_nSideMargin - w, c.bottom - h, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    m_rectText.SetRect(c.left + 27, c.top + m_sizeInitial.cy - m_nTopMargin, c.right - 27,
                       c.bottom - h - 2);
    CRect frame = m_rectText;
    frame.InflateRect(1, 1);
    // The page title shares the bottom strip with Back: its top comes out at c.bottom - h + 1, one
    // pixel below the button's top.
    m_rectPageTitle.SetRect(frame.left + 170, frame.bottom + 2, frame.right - 170,
                            frame.bottom + 22);
    // This shows both views on the same spot, so ShowPage must hide the unwanted one after the
    // resize, not before.
    for (IMiniArticleView* v : {m_pCreditsView, m_pAcknowledgmentsView})
        if (v && v->GetWindow()->m_hWnd)
            v->GetWindow()->SetWindowPos(&wndTop, m_rectText.left, m_rectText.top,
                                         m_rectText.Width(), m_rectText.Height(), SWP_SHOWWINDOW);
}

void CCreditsWin::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, PALETTERGB(198, 198, 222));
    CFont font;
    font.CreatePointFont(90, "Times New Roman", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CString title;
    title.LoadString(57344);
    CRect band(c.left, c.top + m_nTopMargin, c.right, c.top + 30);
    dc.DrawText(title, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const int titleHeight = dc.GetTextExtent(title).cy;
    // The bottom is measured from the window's top, not the notice's, so the room is 75 -
    // m_nTopMargin pixels whatever the title's height, and DrawText clips a longer notice.
    CRect legal(c.left + m_nSideMargin, c.top + m_nTopMargin + titleHeight + 5, c.right - 15,
                titleHeight + 80);
    dc.DrawText(kLegalNotice, &legal, DT_WORDBREAK);
    if (m_bStretched) {
        // Grown by one pixel as in LayOut, so the edge lies just outside the views and they do not
        // cover it.
        CRect frame = m_rectText;
        frame.InflateRect(1, 1);
        CBrush edge(PALETTEINDEX(58));
        dc.FrameRect(&frame, &edge);
        dc.SetTextColor(PALETTEINDEX(58));
        dc.DrawText(m_strPageTitle, &m_rectPageTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (m_pBack && m_pBack->m_hWnd)
            m_pBack->ShowWindow(SW_SHOW);
    } else {
        if (m_pBack && m_pBack->m_hWnd)
            m_pBack->ShowWindow(SW_HIDE);
        for (IMiniArticleView* v : {m_pCreditsView, m_pAcknowledgmentsView})
            if (v && v->GetWindow()->m_hWnd)
                v->GetWindow()->ShowWindow(SW_HIDE);
    }
    // font is destroyed when the function ends and must not be selected in dc by then.
    dc.SelectObject(old);
}

void CCreditsWin::ShowPage(LPCTSTR pszTitle, IMiniArticleView* pShow, IMiniArticleView* pHide) {
    m_strPageTitle = pszTitle;
    if (!m_bStretched) {
        // Set before SetWindowPos, since the resize runs LayOut, which computes the page
        // rectangles only in this state. On a screen 768 pixels high the window becomes 708 high.
        m_bStretched = TRUE;
        ShowWindow(SW_HIDE);
        CRect r;
        GetWindowRect(&r);
        SetWindowPos(nullptr, 0, 0, r.Width(), GetSystemMetrics(SM_CYSCREEN) - 60,
                     SWP_NOMOVE | SWP_NOZORDER);
        CenterWindow(GetDesktopWindow());
    }
    // Uses the rectangle LayOut has set by now. When the window was already stretched, this strip
    // is all of its own area that ShowPage marks for repainting.
    InvalidateRect(&m_rectPageTitle);
    if (pHide && pHide->GetWindow()->m_hWnd)
        pHide->GetWindow()->ShowWindow(SW_HIDE);
    if (pShow && pShow->GetWindow()->m_hWnd)
        pShow->GetWindow()->ShowWindow(SW_SHOW);
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
}

void CCreditsWin::OnAcknowledgments() {
    ShowPage("Acknowledgments", m_pAcknowledgmentsView, m_pCreditsView);
}

void CCreditsWin::OnCredits() {
    ShowPage("Credits", m_pCreditsView, m_pAcknowledgmentsView);
}

void CCreditsWin::OnBack() {
    SetWindowPos(nullptr, 0, 0, m_sizeInitial.cx, m_sizeInitial.cy, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow(GetDesktopWindow());
    // Cleared only after the resize, so LayOut has still taken its stretched branch and shown Back
    // and the views; the repaint asked for below makes OnPaint hide them.
    m_bStretched = FALSE;
    Invalidate();
}

void CCreditsWin::OnCloseButton() {
    CWaitCursor wait;
    EndDialog(IDCANCEL);
    ShowWindow(SW_HIDE);
}
