/*
 * Draws the timeline's status strip and keeps its three picture labels spread over the width.
 * Creation makes the button first, because its width fixes where the first label starts, then the
 * label objects, whose picture sizes the layout needs, and last the label windows. Button and
 * labels start hidden until ShowResultParts shows them. A later resize runs the same layout and
 * just moves the windows, while a click on the button goes up to the parent window to bring the
 * dial back.
 */
#include "browse/erascope/TimeStatWnd.h"

#include "browse/erascope/ErascopeIds.h"
#include "browse/erascope/ErascopeMainWin.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "platform/kernel/muldiv.h"
#include "ui/controls/DibButton.h"
#include "ui/dib/Dib.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CTimeStatLabel, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTimeStatWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_COMMAND(ID_ES_NEW, OnNew)
END_MESSAGE_MAP()

namespace {

struct LabelLook {
    LPCTSTR name;
    UINT picture;
    int points;
    int weight;
    RECT text;
    POINT offset;
};

// Indexed by the label's number, so the rows must stay in the order of kStep, kTitle and
// kCategory. The text boxes count from the label's own corner, while the offset moves the whole
// label in the strip: the title's -9 puts it at 10 - 9 = 1 from the top.
const LabelLook kLabels[CTimeStatLabel::kCount] = {
    {"EraScpSel", 542, 8, FW_NORMAL, {71, 3, 120, 15}, {0, 0}},
    {"EraScpTitle", 543, 10, FW_BOLD, {18, 4, 178, 35}, {0, -9}},
    {"EraScpCat", 540, 8, FW_NORMAL, {60, 3, 134, 15}, {0, 0}},
};

constexpr int kBackgroundEntry = 30;

COLORREF StripColor() {
    if (CPalette* pal = OVGetAppPalette()) {
        PALETTEENTRY e{};
        if (pal->GetPaletteEntries(kBackgroundEntry, 1, &e) == 1)
            return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return RGB(255, 249, 224);
}

} // namespace

CTimeStatLabel::CTimeStatLabel(int nIndex) : m_nIndex(nIndex) {
    const LabelLook& look = kLabels[nIndex];
    m_ptOffset = look.offset;
    try {
        m_pPicture = std::make_unique<CDib>(look.picture);
        m_rectPicture.SetRect(0, 0, m_pPicture->GetWidth(), m_pPicture->GetHeight());
    } catch (CException* e) {
        // An MFC exception caught by pointer has to be deleted by hand. The label lives on with no
        // picture and a size of 0 by 0, which OnPaint and the layout both accept.
        e->Delete();
        m_rectPicture.SetRect(0, 0, 0, 0);
    }
}

CTimeStatLabel::~CTimeStatLabel() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL CTimeStatLabel::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(cls, kLabels[m_nIndex].name, WS_CHILD | WS_CLIPSIBLINGS, rect, pParent,
                        nID);
}

void CTimeStatLabel::SetText(const CString& strText) {
    m_strText = strText;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CTimeStatLabel::OnPaint() {
    CPaintDC dc(this);
    const LabelLook& look = kLabels[m_nIndex];
    int points = look.points;
    CRect text(look.text);
    // A one-line title is set larger and lower.
    if (m_nIndex == kTitle && m_strText.Find('\n') < 0) {
        points += 2;
        text.top += 6;
    }
    LOGFONT lf{};
    // A negative height asks for the height of the characters, not of the cell. At 96 dots per
    // inch a one-line title of 10 + 2 points gives -MulDiv(12, 96, 72) = -16.
    lf.lfHeight = -MulDiv(points, dc.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = look.weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FF_SWISS;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CAppPaletteSelector sel(&dc, FALSE);
    if (m_pPicture)
        m_pPicture->Draw(&dc, 0, 0);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // Two-line titles keep their break: no single-line flag.
    if (m_strText.Find('\n') < 0)
        dc.DrawText(m_strText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    else
        dc.DrawText(m_strText, &text, DT_CENTER);
    // The font must leave the DC here: it is declared after the DC and so is destroyed before it.
    dc.SelectObject(old);
}

CTimeStatWnd::CTimeStatWnd() : m_pNew(std::make_unique<CDibButton>(TRUE)) {}

CTimeStatWnd::~CTimeStatWnd() {
    // The children go while this window still exists, so their destructors take down their own
    // windows before the parent's.
    m_pNew.reset();
    for (auto& label : m_pLabels)
        label.reset();
    if (m_hWnd)
        DestroyWindow();
}

CTimeStatLabel* CTimeStatWnd::GetLabel(int nIndex) const {
    return nIndex >= 0 && nIndex < CTimeStatLabel::kCount ? m_pLabels[nIndex].get() : nullptr;
}

int CTimeStatWnd::OnCreate(LPCREATESTRUCT) {
    Default();
    if (m_pNew->Create("", WS_CHILD | WS_CLIPSIBLINGS | BS_OWNERDRAW, CRect(10, 10, 10, 10), this,
                       ID_ES_NEW)) {
        m_pNew->LoadImages(534, 534, 0, 534, 535, 534, 0, 534);
        m_pNew->SizeToContent();
        m_pNew->EnableWindow(TRUE);
    }
    for (int i = 0; i < CTimeStatLabel::kCount; ++i)
        m_pLabels[i] = std::make_unique<CTimeStatLabel>(i);
    CRect newRect(0, 0, 0, 0);
    if (m_pNew->m_hWnd)
        m_pNew->GetClientRect(&newRect);
    CTimeStatLabel& step = *m_pLabels[CTimeStatLabel::kStep];
    const int left = newRect.Width() + 10, top = step.GetOffset().y + 10;
    m_rectLabels[0].SetRect(left, top, left + step.GetPictureSize().cx,
                            top + step.GetPictureSize().cy);
    CRect client;
    GetClientRect(&client);
    LayoutLabels(client.Width());
    for (int i = 0; i < CTimeStatLabel::kCount; ++i)
        m_pLabels[i]->Create(m_rectLabels[i], this, ID_ES_LABEL_FIRST + static_cast<UINT>(i));
    return 0;
}

void CTimeStatWnd::LayoutLabels(int nWidth) {
    if (!m_pLabels[0])
        return;
    // A narrow window lays the labels out as if it were 636 pixels wide.
    const int width = nWidth < kMinWidth ? kMinWidth : nWidth;
    const CSize title = m_pLabels[1]->GetPictureSize();
    const CSize cat = m_pLabels[2]->GetPictureSize();
    // What the labels and a right margin of 10 leave free is halved into the two gaps. With a
    // width of 636, a first label ending at 200 and pictures 196 and 150 wide, the gap is (636 -
    // 200 - 196 - 150 - 10) / 2 = 40, so the title takes 240 to 436 and the category 476 to 626.
    const int gap = (width - m_rectLabels[0].right - title.cx - cat.cx - 10) / 2;
    for (int i = 1; i < CTimeStatLabel::kCount; ++i) {
        const CSize size = m_pLabels[i]->GetPictureSize();
        const int left = m_rectLabels[i - 1].right + gap;
        const int top = m_pLabels[i]->GetOffset().y + 10;
        m_rectLabels[i].SetRect(left, top, left + size.cx, top + size.cy);
    }
}

void CTimeStatWnd::OnSize(UINT, int cx, int) {
    // A size message can come before OnCreate has made the label windows; they are then created at
    // the places laid out there.
    if (!m_pLabels[0] || !m_pLabels[0]->m_hWnd)
        return;
    LayoutLabels(cx);
    for (int i = 0; i < CTimeStatLabel::kCount; ++i)
        m_pLabels[i]->SetWindowPos(nullptr, m_rectLabels[i].left, m_rectLabels[i].top, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTimeStatWnd::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, StripColor());
    // The dark band joins the first label to the third behind the title, so it is drawn just while
    // the result parts are shown.
    if (m_pNew->m_hWnd && m_pNew->IsWindowVisible()) {
        CRect band(m_rectLabels[0].left, m_rectLabels[0].top, m_rectLabels[2].left,
                   m_rectLabels[0].bottom - 1);
        dc.FillSolidRect(&band, RGB(32, 64, 104));
    }
}

void CTimeStatWnd::ShowResultParts(BOOL bShow) {
    const int cmd = bShow ? SW_SHOW : SW_HIDE;
    if (m_pNew->m_hWnd)
        m_pNew->ShowWindow(cmd);
    for (auto& label : m_pLabels)
        if (label && label->m_hWnd)
            label->ShowWindow(cmd);
}

BOOL CTimeStatWnd::AreResultPartsShown() const {
    return m_pNew->m_hWnd && m_pNew->IsWindowVisible();
}

void CTimeStatWnd::OnNew() {
    if (auto* win = dynamic_cast<CErascopeMainWin*>(GetParent()))
        win->ShowDial();
}
