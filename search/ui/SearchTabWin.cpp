/*
 * Runs the search pane, which has a topic mode with one entry and a word mode with three words,
 * operators, a scope and kind filters. Go builds the query from the controls of the current mode,
 * and RunSearch checks its spelling, searches into that mode's own result list and shows a copy,
 * filtered in word mode. The first article found is then opened by a message posted to the frame.
 * Both modes share the result list window and the Go button, so Layout has to run after each
 * change of mode or size, before painting measures the controls.
 */
#include "search/ui/SearchTabWin.h"

#include "core/app/OVAppServices.h"
#include "core/data/MediaDisplayRef.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PaletteSelector.h"
#include "search/common/QueryCut.h"
#include "search/keyword/query_parser.h"
#include "search/ui/SpellCheckDlg.h"
#include "ui/controls/PointFont.h"
#include "ui/windows/MessageBoxWin.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CSearchTabWin, CGenericTabWin)

BEGIN_MESSAGE_MAP(CSearchTabWin, CGenericTabWin)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_MESSAGE(CSearchTabWin::WM_SETTYPEMASK, OnSetTypeMask)
ON_MESSAGE(COVRefListBox::WM_OPENREFERENCE, OnOpenReferenceMessage)
ON_MESSAGE(CSearchTabWin::WM_PRINTRESULTS, OnPrintResults)
ON_MESSAGE(CSearchTabWin::WM_HASRESULTS, OnHasResults)
END_MESSAGE_MAP()

namespace {

// These are entries of the palette selected into the device context, not RGB values, so the
// painting code selects the application's palette before it fills with them.
constexpr COLORREF kBackground = PALETTEINDEX(56);
constexpr COLORREF kPanel = PALETTEINDEX(30);
// The panel is dark: its labels are in the caption's light text colour.
constexpr COLORREF kPanelText = PALETTEINDEX(10);
constexpr LPCTSTR kOperators[] = {"and", "or", "not"};
// The order matters: BuildQuery takes the scope as 2 plus the index in this list, so SENTENCE is 2
// and ARTICLE is 5.
constexpr LPCTSTR kScopes[] = {" SENTENCE ", " PARAGRAPH ", " SUB-HEADING ", " ARTICLE "};

// A row's index is also its index in m_kinds, into which the constructor copies id, bit and types.
// RecordControls relies on rows 0 and 6 being ALL and ARTICLES.
struct KindLook {
    LPCTSTR text;
    UINT id;
    DWORD bit;
    DWORD types;
};
// In the order of creation; ANIMATIONS and SIMULATIONS are never shown.
constexpr KindLook kKindLooks[9] = {
    {"ALL", CSearchTabWin::idKindAll, CSearchTabWin::kAllBit, CSearchTabWin::kAllTypes},
    {"VIDEOS", CSearchTabWin::idKindVideos, 1, OV_MEDIA_VIDEO},
    {"SOUNDS", CSearchTabWin::idKindSounds, 2, OV_MEDIA_PICTURE_SOUND | OV_MEDIA_SOUND},
    {"ANIMATIONS", CSearchTabWin::idKindAnimations, 4, OV_MEDIA_ANIMATION},
    {"SIMULATIONS", CSearchTabWin::idKindSimulations, 8, OV_MEDIA_SIMULATION},
    {"PICTURES", CSearchTabWin::idKindPictures, 16, OV_MEDIA_PICTURE},
    {"ARTICLES", CSearchTabWin::idKindArticles, 32, OV_MEDIA_ARTICLE},
    {"ATLAS", CSearchTabWin::idKindAtlas, 128, OV_MEDIA_MAP},
    {"BUBBLE VIEWS", CSearchTabWin::idKindBubbles, 0x200, OV_MEDIA_BUBBLE},
};

// The 10 by 10 size is a stand-by until the images are loaded; SizeToContent then gives the button
// its real size, which the layout measures later.
BOOL MakeDibButton(std::unique_ptr<CDibButton>& button, CWnd* pParent, UINT nId, CPoint at,
                   UINT nUp, UINT nDown, BOOL bVisible) {
    button = std::make_unique<CDibButton>();
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | BS_OWNERDRAW | (bVisible ? WS_VISIBLE : 0);
    if (!button->Create("", style, CRect(at, CSize(10, 10)), pParent, nId) ||
        !button->LoadImages(nUp, nDown, 0, 0))
        return FALSE;
    button->SizeToContent();
    return TRUE;
}

// A control that is missing or has no window yet reads as empty text.
CString WindowText(CWnd* pWnd) {
    CString text;
    if (pWnd && pWnd->m_hWnd)
        pWnd->GetWindowText(text);
    return text;
}

void Show(CWnd* pWnd, BOOL bShow) {
    if (pWnd && pWnd->m_hWnd)
        pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

int ButtonWidth(CWnd* pWnd) {
    CRect r;
    pWnd->GetWindowRect(&r);
    return r.Width();
}

int ButtonHeight(CWnd* pWnd) {
    CRect r;
    pWnd->GetWindowRect(&r);
    return r.Height();
}

} // namespace

// Neither service is owned here. Either may be null: without a searcher nothing is looked up, and
// without a spell source the spelling check is left out.
CSearchTabWin::CSearchTabWin(ITabSearcher* pSearcher, ISpellSource* pSpell)
    : m_pSearcher(pSearcher), m_pSpell(pSpell) {
    for (int i = 0; i < 9; ++i) {
        m_kinds[i].id = kKindLooks[i].id;
        m_kinds[i].bit = kKindLooks[i].bit;
        m_kinds[i].types = kKindLooks[i].types;
    }
}

CSearchTabWin::~CSearchTabWin() {
    // The result list window points into the list it shows; it goes first.
    m_pResultList.reset();
    // The window is destroyed here, while this class's handlers can still be reached; from the
    // base destructor, OnDestroy would no longer be called. The result lists are deleted after it.
    DestroyWindow();
    delete m_pTopicResults;
    delete m_pWordResults;
}

BOOL CSearchTabWin::Create(CWnd* pFrame, CPoint ptPosition) {
    m_ptPosition = ptPosition;
    const CRect r(ptPosition, CSize(kWidth, kHeight));
    return CGenericTabWin::Create(nullptr, "Search by Topic", WS_CHILD | WS_CLIPSIBLINGS, r, pFrame,
                                  static_cast<UINT>(idSearchTab), 0u);
}

// Gives null when there is no frame or when the frame's search tab is of another class.
CSearchTabWin* CSearchTabWin::GetSearchTab() {
    IFeatureFrame* frame = OVGetFrame();
    return frame ? dynamic_cast<CSearchTabWin*>(frame->GetSearchTabWin()) : nullptr;
}

CRadioButton* CSearchTabWin::GetKindButton(UINT nId) const {
    for (const KindButton& k : m_kinds)
        if (k.id == nId)
            return k.button.get();
    return nullptr;
}

// ---- creation ----

int CSearchTabWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Returning -1 makes the creation of the window fail. Layout needs the controls made here, and
    // RecordControls needs their window handles, so this order has to stay.
    if (!CreateControls())
        return -1;
    Layout();
    RecordControls();
    FocusEntry(FALSE);
    return 0;
}

// The rectangles given at creation are provisional: a control gets its place from Layout in the
// mode that shows it. The fonts and the margin come first because the controls below use them. The
// first failure ends the work with FALSE.
BOOL CSearchTabWin::CreateControls() {
    UpdateMargin();
    if (!MakePointFont(m_labelFont, this, 700) || !MakePointFont(m_kindFont, this, 400) ||
        !MakePointFont(m_entryFont, this, 700) || !m_background.CreateSolidBrush(kBackground))
        return FALSE;

    if (!MakeDibButton(m_pGo, this, idGo, CPoint(102, 87), 515, 514, TRUE) ||
        !MakeDibButton(m_pTopicSwitch, this, idTopicSwitch, CPoint(102, 62), 517, 516, FALSE) ||
        !MakeDibButton(m_pWordSwitch, this, idWordSwitch, CPoint(102, 62), 519, 518, TRUE))
        return FALSE;

    const CRect comboRects[3] = {{20, 46, 70, 86}, {20, 71, 70, 111}, {27, 130, 150, 184}};
    // The ids are counted up from idFirstOperator, while OnNotify knows the second list as
    // idSecondOperator, so the two ids must be consecutive.
    for (int i = 0; i < 2; ++i) {
        m_pOperators[i] = std::make_unique<CDropDownCombo>();
        if (!m_pOperators[i]->Create(WS_CHILD, comboRects[i], this, idFirstOperator + i))
            return FALSE;
        for (LPCTSTR op : kOperators)
            m_pOperators[i]->AddString(op);
        m_pOperators[i]->SetCurSel(0);
    }
    m_pScopeList = std::make_unique<CDropDownCombo>();
    if (!m_pScopeList->Create(WS_CHILD, comboRects[2], this, idScopeList))
        return FALSE;
    for (LPCTSTR scope : kScopes)
        m_pScopeList->AddString(scope);
    m_pScopeList->SetCurSel(0);

    const CRect wordRects[3] = {{20, 21, 189, 40}, {71, 46, 189, 65}, {71, 71, 189, 85}};
    const UINT wordIds[3] = {idFirstWord, idSecondWord, idThirdWord};
    for (int i = 0; i < 3; ++i) {
        m_pWords[i] = std::make_unique<CSearchWordEdit>();
        if (!m_pWords[i]->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, wordRects[i], this,
                                 wordIds[i]))
            return FALSE;
        m_pWords[i]->LimitText(50);
        m_pWords[i]->SetFont(&m_entryFont, FALSE);
    }
    m_pWordCount = std::make_unique<CSearchCountEdit>();
    if (!m_pWordCount->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL,
                              CRect(m_nMargin + 33, 124, m_nMargin + 65, 144), this, idWordCount))
        return FALSE;
    m_pWordCount->SetFont(&m_kindFont, FALSE);
    m_pWordCount->SetWindowText("8");
    // Two characters limit the distance between words to 99.
    m_pWordCount->LimitText(2);

    // The kind buttons are check boxes; the two scope choices are the tab's
    // only radio buttons, so they form one group.
    for (int i = 0; i < 9; ++i) {
        auto& k = m_kinds[i];
        k.button = std::make_unique<CRadioButton>();
        if (!k.button->Create(kKindLooks[i].text, WS_CHILD | BS_CHECKBOX, CRect(0, 0, 60, 14), this,
                              k.id))
            return FALSE;
        k.button->SetFont(&m_kindFont, FALSE);
        k.button->SetBkColor(kBackground);
        CSize size;
        k.button->CalcSize(&size);
        k.button->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        // These three widths stand for the columns of LayoutWordMode. The first column, which
        // holds ALL, is given the width of VIDEOS.
        if (k.id == idKindVideos)
            m_nVideosWidth = size.cx;
        else if (k.id == idKindBubbles)
            m_nBubblesWidth = size.cx;
        else if (k.id == idKindPictures)
            m_nPicturesWidth = size.cx;
    }
    m_kinds[0].button->SetCheck(TRUE);

    m_pScopeOption = std::make_unique<CRadioButton>();
    m_pWordsOption = std::make_unique<CRadioButton>();
    if (!m_pScopeOption->Create("", WS_CHILD | BS_AUTORADIOBUTTON, CRect(27, 130, 150, 144), this,
                                idScopeOption) ||
        !m_pScopeOption->LoadImages(509, 508, 0, 0) ||
        !m_pWordsOption->Create(" WORDS", WS_CHILD | BS_AUTORADIOBUTTON, CRect(27, 148, 150, 162),
                                this, idWordsOption) ||
        !m_pWordsOption->LoadImages(509, 508, 0, 0))
        return FALSE;
    m_pScopeOption->SetFont(&m_kindFont, FALSE);
    m_pWordsOption->SetFont(&m_kindFont, FALSE);
    m_pScopeOption->SetBkColor(kPanel);
    m_pWordsOption->SetBkColor(kPanel);
    m_pWordsOption->SetTextColor(kPanelText);
    m_pScopeOption->SetCheck(TRUE);

    CRect client;
    GetClientRect(&client);
    m_pResultList = std::make_unique<COVRefListBox>();
    if (!m_pResultList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL,
                               CRect(0, 77, client.Width(), client.Height()), this, idResultList))
        return FALSE;
    m_pTopicEntry = std::make_unique<CEditCombo>();
    if (!m_pTopicEntry->Create(WS_CHILD | WS_VISIBLE, CRect(3, 22, 150, 85), this, idTopicEntry))
        return FALSE;
    m_pTopicEntry->GetEdit().SetFont(&m_entryFont, FALSE);
    return TRUE;
}

// Runs after CreateControls has succeeded, since it reaches through the topic entry to its inner
// edit. The entry is recorded twice, as the combo and as that edit, because the edit is what takes
// the focus.
void CSearchTabWin::RecordControls() {
    CWnd* controls[] = {m_pGo.get(),
                        m_pTopicSwitch.get(),
                        m_pWordSwitch.get(),
                        m_pTopicEntry.get(),
                        &m_pTopicEntry->GetEdit(),
                        m_pOperators[0].get(),
                        m_pOperators[1].get(),
                        m_pScopeList.get(),
                        m_pScopeOption.get(),
                        m_pWordsOption.get(),
                        m_pResultList.get(),
                        m_pWords[0].get(),
                        m_pWords[1].get(),
                        m_pWords[2].get(),
                        m_pWordCount.get(),
                        m_kinds[0].button.get(),
                        m_kinds[6].button.get()};
    // The 17 is the length of the list above; a control added there changes this number and the
    // size of m_hControls too.
    for (int i = 0; i < 17; ++i)
        m_hControls[i] = controls[i] ? controls[i]->m_hWnd : nullptr;
}

BOOL CSearchTabWin::IsSearchControl(HWND hWnd) const {
    // Controls that were not made are recorded as null, so a null handle must be refused before
    // the comparison or it could match one of them.
    if (!hWnd)
        return FALSE;
    if (hWnd == m_hWnd)
        return TRUE;
    for (HWND h : m_hControls)
        if (h == hWnd)
            return TRUE;
    return FALSE;
}

void CSearchTabWin::OnDestroy() {
    // The list is taken from the result window while that window still exists. When the destructor
    // has already released the control, the pointer is null and there is nothing to do.
    if (m_pResultList && m_pResultList->m_hWnd)
        m_pResultList->SetReferenceList(nullptr);
    CGenericTabWin::OnDestroy();
}

// ---- painting ----

BOOL CSearchTabWin::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    CAppPaletteSelector sel(pDC, TRUE);
    pDC->FillSolidRect(&client, kBackground);
    // TRUE tells Windows that the background has been drawn.
    return TRUE;
}

HBRUSH CSearchTabWin::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    // Edits and lists get no brush from the pane; buttons and static text get its background
    // colour behind their text as well as its brush.
    if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_LISTBOX)
        return nullptr;
    if (nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_STATIC)
        pDC->SetBkColor(kBackground);
    return static_cast<HBRUSH>(m_background.GetSafeHandle());
}

void CSearchTabWin::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, TRUE);
    // The panel is measured from the controls where they now stand, so the drawing follows the
    // last layout.
    const CRect panel = PanelRect();
    dc.FillSolidRect(&panel, kPanel);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    dc.MoveTo(panel.left, panel.bottom - 1);
    dc.LineTo(panel.left, panel.top);
    dc.LineTo(panel.right - 1, panel.top);
    dc.LineTo(panel.right - 1, panel.bottom - 1);
    dc.LineTo(panel.left, panel.bottom - 1);
    // A pen must not be deleted while it is selected, so the old one goes back before the black
    // pen is destroyed at the end of the function.
    dc.SelectObject(oldPen);

    CFont* oldFont = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kPanelText);
    CRect entry;
    // The label stands above the first field of the mode in use, two pixels clear of it.
    CWnd* field = m_bWordMode ? static_cast<CWnd*>(m_pWords[0].get()) : m_pTopicEntry.get();
    field->GetWindowRect(&entry);
    ScreenToClient(&entry);
    const int textHeight = dc.GetTextExtent("E").cy;
    dc.TextOut(entry.left + 4, entry.top - textHeight - 2, "ENTER SEARCH WORDS");
    if (m_bWordMode)
        dc.TextOut(m_rectFilter.left, m_rectFilter.top, "FIND WITHIN:");
    dc.SelectObject(oldFont);
}

// ---- layout ----

void CSearchTabWin::UpdateMargin() {
    if (COVAppServices* app = OVGetAppServices())
        m_nMargin = app->GetScreenWidth() > 640 ? 12 : 3;
}

int CSearchTabWin::PanelEdge() const {
    return m_nMargin < 6 ? 1 : 5;
}

// The panel never gets narrower than 202 or 214, even if the pane does. With a client width of 200
// and an edge of 1, 198 would remain, and size class 0 raises it to 202.
int CSearchTabWin::PanelWidth() {
    CRect client;
    GetClientRect(&client);
    int sizeClass = 0;
    if (COVAppServices* app = OVGetAppServices())
        sizeClass = app->GetScreenSizeClass();
    const int least = sizeClass == 0 ? 202 : 214;
    const int width = client.Width() - PanelEdge() - 1;
    return width < least ? least : width;
}

CRect CSearchTabWin::PanelRect() {
    const int edge = PanelEdge();
    int top = 5;
    if (m_bWordMode) {
        CRect word;
        m_pWords[0]->GetWindowRect(&word);
        ScreenToClient(&word);
        // The 19 is the space LayoutWordMode leaves between the top of the panel and the first
        // word; the two must agree.
        top = word.top - 19;
    }
    CRect go;
    m_pGo->GetWindowRect(&go);
    ScreenToClient(&go);
    // The panel ends 5 below the Go button and the result list starts 10 below it, which leaves a
    // gap of 5.
    return CRect(edge, top, edge + PanelWidth(), go.bottom + 5);
}

void CSearchTabWin::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWin::OnSize(nType, cx, cy);
    // A size message can arrive before the controls are made; m_pGo is null until then.
    if (nType != SIZE_RESTORED || !m_pGo)
        return;
    Layout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CSearchTabWin::OnMove(int x, int y) {
    m_ptPosition.x = x;
    CGenericTabWin::OnMove(x, y);
}

// Shows the controls of the current mode, hides those of the other and then places what is shown.
// It can be called repeatedly, as a change of size does, without touching the typed text.
void CSearchTabWin::Layout() {
    if (!m_pGo || !m_pGo->m_hWnd)
        return;
    UpdateMargin();
    const int edge = PanelEdge();
    const int width = PanelWidth();
    const BOOL word = m_bWordMode;
    for (int i = 0; i < 9; ++i) {
        const UINT id = m_kinds[i].id;
        Show(m_kinds[i].button.get(), word && id != idKindAnimations && id != idKindSimulations);
    }
    Show(m_pScopeOption.get(), word);
    Show(m_pWordsOption.get(), word);
    Show(m_pScopeList.get(), word);
    Show(m_pWordCount.get(), word);
    for (int i = 0; i < 3; ++i)
        Show(m_pWords[i].get(), word);
    Show(m_pOperators[0].get(), word);
    Show(m_pOperators[1].get(), word);
    Show(m_pTopicEntry.get(), !word);
    Show(m_pTopicSwitch.get(), word);
    Show(m_pWordSwitch.get(), !word);
    // The combos are hidden in topic mode, so their dropped lists are closed as well.
    if (!word) {
        for (auto& op : m_pOperators)
            op->HideList();
        m_pScopeList->HideList();
    }
    if (word)
        LayoutWordMode(edge, width);
    else
        LayoutTopicMode(edge, width);

    // Text is carried over during a switch of mode and not on a resize, which would overwrite what
    // the reader is typing. With nothing to carry, the field keeps its old text.
    if (m_bSwitching && !m_strCarried.IsEmpty()) {
        if (word) {
            m_pWords[0]->SetWindowText(m_strCarried);
            m_pWords[0]->SetSel(0, -1);
        } else {
            m_pTopicEntry->SetText(m_strCarried);
        }
    }
}

void CSearchTabWin::LayoutTopicMode(int edge, int width) {
    CRect client;
    GetClientRect(&client);
    const int right = edge + width;
    m_pTopicEntry->MoveWindow(edge + 4, 22, width - 8, CEditCombo::BoxHeight);
    // Go and the mode button stand on one row below the entry, at the right and left ends of the
    // panel. The result list takes the height that remains, down to 5 above the bottom.
    const int buttonsTop = 22 + CEditCombo::BoxHeight + 6;
    CDibButton* mode = m_pWordSwitch.get();
    m_pGo->SetWindowPos(nullptr, right - ButtonWidth(m_pGo.get()) - 4, buttonsTop, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
    mode->SetWindowPos(nullptr, edge + 4, buttonsTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const int listTop = buttonsTop + ButtonHeight(m_pGo.get()) + 10;
    m_pResultList->MoveWindow(edge, listTop, width, client.Height() - 5 - listTop);
}

void CSearchTabWin::LayoutWordMode(int edge, int width) {
    CRect client;
    GetClientRect(&client);
    const int right = edge + width;
    // The kind buttons in three columns.
    int g = (client.Width() - m_nVideosWidth - m_nBubblesWidth - m_nPicturesWidth) / 6;
    // When the captions are wider than the pane the gap would be zero or negative and the columns
    // would run into each other.
    if (g < 1)
        g = 1;
    const int h = ButtonHeight(m_kinds[0].button.get());
    auto place = [](CRadioButton* b, int x, int y) {
        b->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    };
    place(GetKindButton(idKindAll), g, 4);
    // Each column has one gap on either side, six in all. With widths of 50, 80 and 60 in a pane
    // of 220, the gap is 30 / 6 = 5 and the columns start at 5, 65 and 155, the last ending 5
    // before the edge.
    const int second = m_nVideosWidth + 3 * g;
    place(GetKindButton(idKindVideos), second, 4);
    place(GetKindButton(idKindAtlas), second, 4 + h + 2);
    place(GetKindButton(idKindBubbles), second, 4 + 2 * (h + 2));
    const int third = m_nVideosWidth + m_nBubblesWidth + 5 * g;
    place(GetKindButton(idKindSounds), third, 4);
    place(GetKindButton(idKindArticles), third, 4 + h + 2);
    place(GetKindButton(idKindPictures), third, 4 + 2 * (h + 2));

    // Three rows of buttons with 2 between them, and 4 above and below. Buttons 14 high put the
    // panel at 4 + 48 + 4 = 56 and the first word at 75, from which PanelRect gets back to 56.
    const int panelTop = 4 + 3 * (h + 2) + 4;
    int y = panelTop + 19;
    m_pWords[0]->MoveWindow(edge + 4, y, width - 8, 19);
    y += 19 + 5;
    for (int i = 0; i < 2; ++i) {
        m_pOperators[i]->MoveWindow(edge + 4, y, 60, CDropDownCombo::BoxHeight);
        m_pWords[i + 1]->MoveWindow(edge + 68, y, width - 72, 19);
        y += CDropDownCombo::BoxHeight + 4;
    }
    // OnPaint draws the FIND WITHIN label at this place and UpdateFilterState repaints it, so it
    // is kept in a member.
    m_rectFilter = CRect(edge + 4, y + 2, edge + 104, y + 16);
    y += 18;
    m_pScopeOption->MoveWindow(edge + 4, y + 3, 16, 14);
    m_pScopeList->MoveWindow(edge + 22, y, width - 26, CDropDownCombo::BoxHeight);
    y += CDropDownCombo::BoxHeight + 3;
    CSize words;
    // The count field stands right after the WORDS caption, whose width depends on the font and is
    // therefore measured.
    m_pWordsOption->CalcSize(&words);
    m_pWordsOption->MoveWindow(edge + 4, y + 2, words.cx, 14);
    m_pWordCount->MoveWindow(edge + 8 + words.cx, y, 26, 18);
    y += 18 + 5;
    m_pGo->SetWindowPos(nullptr, right - ButtonWidth(m_pGo.get()) - 4, y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
    m_pTopicSwitch->SetWindowPos(nullptr, edge + 4, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const int listTop = y + ButtonHeight(m_pGo.get()) + 10;
    m_pResultList->MoveWindow(edge, listTop, width, client.Height() - 5 - listTop);
}

// ---- focus and keys ----

CWnd* CSearchTabWin::FocusControl() const {
    return m_bWordMode ? static_cast<CWnd*>(m_pWords[0].get())
                       : static_cast<CWnd*>(&m_pTopicEntry->GetEdit());
}

void CSearchTabWin::FocusEntry(BOOL bSelectAll) {
    CWnd* field = FocusControl();
    if (!field || !field->m_hWnd)
        return;
    field->SetFocus();
    // The cast relies on FocusControl giving an edit field in both modes.
    if (bSelectAll)
        static_cast<CEdit*>(field)->SetSel(0, -1);
}

void CSearchTabWin::OnShowWindow(BOOL bShow, UINT nStatus) {
    CGenericTabWin::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    // Over the feature window it is shown in.
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    FocusEntry(TRUE);
}

// A null pKeep closes all three lists; otherwise the one just opened stays.
void CSearchTabWin::CloseDropLists(CDropDownCombo* pKeep) {
    for (CDropDownCombo* c : {m_pOperators[0].get(), m_pOperators[1].get(), m_pScopeList.get()})
        if (c && c != pKeep)
            c->HideList();
}

void CSearchTabWin::OnLButtonDown(UINT nFlags, CPoint point) {
    CloseDropLists(nullptr);
    FocusEntry(FALSE);
    CGenericTabWin::OnLButtonDown(nFlags, point);
}

void CSearchTabWin::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_RETURN) {
        Go();
    } else if (nChar == VK_ESCAPE) {
        // The message is sent, not posted, so the frame has dealt with the tab button before the
        // pane is hidden.
        if (CWnd* frame = AfxGetMainWnd())
            frame->SendMessage(WM_RELEASETABBUTTON, 0, 1);
        ShowWindow(SW_HIDE);
    }
}

// The message is handled after this function has returned, so a reference in lParam must outlive
// the call. That is why callers pass a clone or a new object and not the one in the list.
void CSearchTabWin::PostToFrame(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* frame = GetTopLevelParent();
    if (!frame)
        frame = AfxGetMainWnd();
    if (frame)
        frame->PostMessage(nMsg, wParam, lParam);
}

// ---- commands ----

BOOL CSearchTabWin::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Controls also report other events, such as changed text, under the same id; those go to the
    // base class and only clicks are handled below. Commands without a control have lParam 0 and
    // pass.
    if (lParam != 0 && code != BN_CLICKED)
        return CGenericTabWin::OnCommand(wParam, lParam);
    switch (id) {
    case idGo:
        Go();
        return TRUE;
    case idWordSwitch:
    case idTopicSwitch:
        SwitchMode(TRUE);
        return TRUE;
    case 102:
    case 103:
    case 104:
    case 105:
    case idWordsOption:
        ChooseScope(id);
        return TRUE;
    default:
        // Relies on the ids of the kind buttons lying together between ALL and BUBBLE VIEWS, with
        // no other control's id among them.
        if (id >= idKindAll && id <= idKindBubbles) {
            OnKindButton(id);
            return TRUE;
        }
        return CGenericTabWin::OnCommand(wParam, lParam);
    }
}

BOOL CSearchTabWin::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm && nm->code == static_cast<UINT>(NM_CLICK)) {
        switch (wParam) {
        case idFirstOperator:
            CloseDropLists(m_pOperators[0].get());
            return TRUE;
        case idSecondOperator:
            CloseDropLists(m_pOperators[1].get());
            return TRUE;
        case idScopeList:
            // Automatic radio buttons clear each other when the reader clicks one, not when the
            // program calls SetCheck, so both are set by hand here. Using the scope list thus also
            // chooses its option.
            if (m_pWordsOption->GetCheck()) {
                m_pWordsOption->SetCheck(FALSE);
                m_pWordsOption->Invalidate();
            }
            if (!m_pScopeOption->GetCheck()) {
                m_pScopeOption->SetCheck(TRUE);
                m_pScopeOption->Invalidate();
            }
            CloseDropLists(m_pScopeList.get());
            return TRUE;
        default:
            break;
        }
    }
    return CGenericTabWin::OnNotify(wParam, lParam, pResult);
}

// Notes the scope as soon as it is chosen; BuildQuery works it out again from the controls when a
// word search starts.
void CSearchTabWin::ChooseScope(UINT nCommand) {
    int scope = 2;
    switch (nCommand) {
    case 102:
        scope = 2;
        break;
    case 103:
        scope = 3;
        break;
    case 104:
        scope = 5;
        break;
    case 105:
        scope = 4;
        break;
    default:
        scope = 1;
        break;
    }
    m_pScopeList->HideList();
    if (m_pScopeOption->GetCheck() && nCommand == idWordsOption) {
        m_pScopeOption->SetCheck(FALSE);
        m_pScopeOption->Invalidate();
    }
    TakeScope(scope);
}

void CSearchTabWin::TakeScope(int nScope) {
    SetQueryScope(nScope);
    m_nPreviousScope = m_nScope;
    m_nScope = nScope;
}

// Keeps ALL and the single kinds apart: choosing ALL clears the others, choosing a kind clears
// ALL, and clearing the last kind brings ALL back. VIDEOS and ARTICLES together give the bits 1 +
// 32 = 33 and the union of their media types. The list on show is not filtered again here; the new
// mask serves the next word search.
void CSearchTabWin::OnKindButton(UINT nId) {
    DWORD mask = 0, bits = 0;
    for (const KindButton& k : m_kinds)
        if (k.id != idKindAll && k.button->GetCheck()) {
            mask |= k.types;
            bits |= k.bit;
        }
    CRadioButton* all = GetKindButton(idKindAll);
    if (mask == 0) {
        if (!all->GetCheck()) {
            all->SetCheck(TRUE);
            all->Invalidate();
            all->SetFocus();
            mask = kAllTypes;
            bits = kAllBit;
        } else {
            bits = kAllBit;
        }
    } else if (nId == idKindAll) {
        bits = kAllBit;
        for (KindButton& k : m_kinds) {
            k.button->SetCheck(k.id == idKindAll);
            k.button->Invalidate();
        }
        mask = kAllTypes;
    } else if (all->GetCheck()) {
        all->SetCheck(FALSE);
        all->Invalidate();
    }
    m_dwKindBits = bits;
    UpdateFilterState(mask);
    m_dwTypeMask = mask;
}

// The flag does more than repaint the label: RunSearch filters the results of a word search when
// it is set.
void CSearchTabWin::UpdateFilterState(DWORD dwMask) {
    const BOOL shown = dwMask != kAllTypes;
    if (shown == m_bFilterShown)
        return;
    m_bFilterShown = shown;
    InvalidateRect(&m_rectFilter, TRUE);
}

LRESULT CSearchTabWin::OnSetTypeMask(WPARAM, LPARAM lParam) {
    const DWORD mask = static_cast<DWORD>(lParam);
    UpdateFilterState(mask);
    // The same mask again means a new search. A different one filters the results already found,
    // without searching; if there are none, the mask is just kept.
    if (mask == m_dwTypeMask) {
        Go();
        return 0;
    }
    m_dwTypeMask = mask;
    CReferenceList* results = ModeResults();
    if (!results || results->GetCount() == 0)
        return 0;
    CWaitCursor wait;
    auto* list = new CReferenceList;
    results->CopyByTypeWithHeadings(list, mask);
    ShowResults(list);
    return 0;
}

LRESULT CSearchTabWin::OnOpenReferenceMessage(WPARAM, LPARAM lParam) {
    OpenReference(reinterpret_cast<CReference*>(lParam));
    return 1;
}

LRESULT CSearchTabWin::OnPrintResults(WPARAM, LPARAM) {
    if (m_pResultList)
        m_pResultList->PrintList(ModeQuery(), m_bWordMode ? 2 : 1);
    return 0;
}

LRESULT CSearchTabWin::OnHasResults(WPARAM, LPARAM) {
    // Asks the full result of the mode, so the answer can be yes while the filter leaves the
    // visible list empty.
    const CReferenceList* results = ModeResults();
    return results && results->GetCount() > 0;
}

// ---- searching ----

CString CSearchTabWin::BuildQuery() {
    if (!m_bWordMode) {
        CString query = WindowText(&m_pTopicEntry->GetEdit());
        if (!query.IsEmpty()) {
            // The topic is added to the entry's drop-down list, so it can be chosen again later.
            m_pTopicEntry->AddString(query);
            m_pTopicEntry->SetText(query);
        }
        return query;
    }
    int scope = 2;
    // WORDS gives scope 1. Otherwise the list decides: index 1, PARAGRAPH, gives 2 + 1 = 3, and no
    // selection counts as index 0.
    if (m_pWordsOption->GetCheck())
        scope = 1;
    else if (m_pScopeOption->GetCheck())
        scope = 2 + (m_pScopeList->GetCurSel() < 0 ? 0 : m_pScopeList->GetCurSel());
    // The scope has to be set apart from the query, whose text carries the word count for scope 1
    // but no sign of the other scopes.
    TakeScope(scope);
    SearchWordFields fields;
    for (int i = 0; i < 3; ++i)
        fields.words[i] = WindowText(m_pWords[i].get());
    for (int i = 0; i < 2; ++i)
        fields.operators[i] = m_pOperators[i]->GetText();
    fields.count = WindowText(m_pWordCount.get());
    fields.scope = scope;
    return BuildWordQuery(fields);
}

void CSearchTabWin::Go(BOOL bRefocus) {
    CWaitCursor wait;
    RunSearch(BuildQuery());
    // The search can show dialogs, and the window may be gone when they close.
    if (bRefocus && ::IsWindow(m_hWnd))
        FocusEntry(FALSE);
}

void CSearchTabWin::RunSearch(CString query) {
    // During a switch the carried text is searched in place of what the controls gave. If it holds
    // a wildcard, nothing is searched: the list is emptied and the reader starts the search
    // himself.
    if (m_bSwitching) {
        query = m_strCarried;
        if (QueryHasWildcard(query)) {
            m_pResultList->SetReferenceList(nullptr);
            return;
        }
    }
    // An empty query leaves the list on show as it is.
    if (query.IsEmpty())
        return;
    // A reference to the mode's own pointer: the list made here stays with the mode until the
    // destructor deletes it.
    CReferenceList*& results = ModeResults();
    if (!results)
        results = new CReferenceList;
    const BOOL repeat = m_nScope == m_nPreviousScope && query.CompareNoCase(ModeQuery()) == 0 &&
                        query.FindOneOf("?*#") == 0;
    if (!repeat) {
        results->DeleteAll();
        if (m_pSpell) {
            CSpellCheckDlg spell(GetDialogPoint(), AfxGetMainWnd(), *m_pSpell);
            // The topic entry shows what was searched.
            if (spell.RunSpellCheck(query) && !m_bWordMode && ::IsWindow(m_hWnd))
                m_pTopicEntry->SetText(query);
        }
        if (m_pSearcher)
            m_pSearcher->Search(query, results, !m_bWordMode);
        // Stored after the spelling check, so that the mode remembers the text that was searched,
        // not the one first typed.
        ModeQuery() = query;
    }
    if (!::IsWindow(m_hWnd))
        return;
    // The window gets a copy, so filtering takes nothing from the full result, which OnSetTypeMask
    // can filter again with another mask.
    auto* display = new CReferenceList;
    if (m_bWordMode && m_bFilterShown)
        results->CopyByTypeWithHeadings(display, m_dwTypeMask);
    else
        results->CopyTo(display);
    ShowResults(display);
    OpenCurrentHit();
}

void CSearchTabWin::ShowResults(CReferenceList* pList) {
    // Counted before the list is handed to the window; the pointer is not used after that.
    const BOOL empty = pList->GetCount() == 0;
    m_pResultList->SetReferenceList(pList);
    if (empty)
        ShowNoHits();
}

void CSearchTabWin::ShowNoHits() {
    // GetDialogPoint answers in the frame's client coordinates and the box wants screen ones.
    // Without a frame the point is already in screen coordinates, so the conversion is left out.
    CPoint at = GetDialogPoint();
    if (CWnd* frame = AfxGetMainWnd())
        frame->ClientToScreen(&at);
    CMessageBoxWin box(m_bWordMode ? "No Matches Found." : "No Topics Found.",
                       m_bWordMode ? "WORD SEARCH" : "TOPIC SEARCH", at);
    box.DoModal();
    // The reader goes on typing where he was.
    if (::IsWindow(m_hWnd) && IsWindowVisible())
        FocusEntry(FALSE);
}

void CSearchTabWin::OpenCurrentHit() {
    if (!GetParent() || !m_pResultList)
        return;
    CReference* ref = m_pResultList->SelectFirstArticle();
    if (!ref || ref->GetRin() == 0 || ref->GetMediaType() != OV_MEDIA_ARTICLE)
        return;
    // Paints the list with its new selection before the article is opened.
    m_pResultList->UpdateWindow();
    PostToFrame(WM_OV_OPEN_SEARCH_HIT, idArticleWin, reinterpret_cast<LPARAM>(ref->Clone()));
}

void CSearchTabWin::OpenReference(CReference* pRef) {
    if (!pRef || pRef->GetRin() == 0)
        return;
    // The types are tested as bits and the map first, so a reference that is both map and article
    // opens in the atlas. What is neither goes to the media window together with the mode's
    // results.
    const DWORD type = pRef->GetMediaType();
    if (type & OV_MEDIA_MAP)
        PostToFrame(WM_OV_OPEN_REFERENCE, idAtlasWin, reinterpret_cast<LPARAM>(pRef->Clone()));
    else if (type & OV_MEDIA_ARTICLE)
        PostToFrame(WM_OV_OPEN_SEARCH_HIT, idArticleWin, reinterpret_cast<LPARAM>(pRef->Clone()));
    else
        PostToFrame(WM_OV_OPEN_MEDIA, idMediaWin,
                    reinterpret_cast<LPARAM>(new CMediaDisplayRef(pRef, ModeResults(), FALSE)));
}

// ---- modes ----

void CSearchTabWin::SwitchMode(BOOL bFromButton) {
    // Layout and RunSearch both read this flag to use the carried text, so it is set before them
    // and cleared at the very end.
    m_bSwitching = TRUE;
    m_bWordMode = !m_bWordMode;
    if (m_bWordMode) {
        SetWindowText("Search by Word");
    } else {
        // The topic mode takes over one text, so the second and third words are cleared when word
        // mode is left.
        m_pWords[1]->SetWindowText("");
        m_pWords[2]->SetWindowText("");
        SetWindowText("Search by Topic");
    }
    // What the other mode searched comes along, before its first operator
    // word when the reader switched.
    m_strCarried = OtherModeQuery();
    if (bFromButton)
        m_strCarried = CutBeforeOperator(static_cast<LPCTSTR>(m_strCarried)).c_str();
    Layout();
    FocusEntry(FALSE);
    // The pane first, then its controls over it.
    RedrawWindow(nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The reader's own switch searches at once. SearchFor switches without a search, because
    // ShowQuery puts in its own query and runs it afterwards.
    if (bFromButton)
        Go(FALSE);
    m_bSwitching = FALSE;
}

// Takes over pQuery, which must come from new: ShowQuery deletes it. bWord has to be exactly TRUE
// or FALSE, since it is compared with the mode and another nonzero value would cause a switch.
void CSearchTabWin::SearchFor(CString* pQuery, BOOL bWord) {
    if (!pQuery)
        return;
    if (bWord != m_bWordMode)
        SwitchMode(FALSE);
    ShowQuery(pQuery);
}

void CSearchTabWin::ShowQuery(CString* pQuery) {
    std::unique_ptr<CString> query(pQuery);
    if (!query)
        return;
    CWnd* main = AfxGetMainWnd();
    // Sent, so that the command has been carried out before the fields below take the focus.
    if (!IsWindowVisible() && main)
        main->SendMessage(WM_COMMAND, ID_OV_SEARCH_TAB, 0);
    if (IFeatureFrame* frame = OVGetFrame())
        if (CWnd* toolbar = frame->GetToolbarWnd()) {
            // Posted in this order, the release of the old button is handled before the press of
            // the new one.
            toolbar->PostMessage(WM_OV_BUTTON_RELEASED, 0, 2);
            toolbar->PostMessage(WM_OV_BUTTON_PRESSED, 0, 1);
        }
    if (m_bWordMode) {
        m_pWords[0]->SetFocus();
        m_pWords[0]->ReplaceSel("");
        m_pWords[0]->SetSel(0, -1);
        m_pWords[0]->SetWindowText(*query);
    } else {
        m_pTopicEntry->GetEdit().SetFocus();
        m_pTopicEntry->SetText(*query);
        m_pTopicEntry->GetEdit().SetSel(0, -1);
    }
    // Go reads the query back from the controls, so the field has to be filled before it.
    Go();
    if (::IsWindow(m_hWnd) && !IsWindowVisible())
        ShowWindow(SW_SHOW);
}

// Gives a place to the right of the tab and below a caption's height, but no further right than
// the middle of the frame. In a client area 800 wide, a tab ending at 300 gives 307 and one ending
// at 500 gives 400.
CPoint CSearchTabWin::GetDialogPoint() {
    CWnd* frame = AfxGetMainWnd();
    CRect tab;
    GetWindowRect(&tab);
    CPoint at(tab.right + 7, tab.top);
    const int y = tab.top + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYBORDER);
    if (!frame)
        return CPoint(at.x, y);
    CRect client;
    frame->GetClientRect(&client);
    CPoint topLeft(tab.right, y);
    frame->ScreenToClient(&topLeft);
    if (topLeft.x > client.Width() / 2)
        return CPoint(client.Width() / 2, topLeft.y);
    return CPoint(topLeft.x + 7, topLeft.y);
}
