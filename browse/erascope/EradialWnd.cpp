/*
 * Runs the timeline's year dial: its buttons, year field and drop-down lists change m_selection,
 * and OnGo turns that selection into a list of references for the thumbnail view. A year search
 * goes through a text key and the neighbours' title search, whose last result is cached, while an
 * era takes its items from the table read at creation. Each search also posts a copy of the
 * selection to the top-level frame for the history. ApplySelectionKey goes the other way, setting
 * the dial from a key through the same button handlers before it calls OnGo.
 */
#include "browse/erascope/EradialWnd.h"

#include "browse/erascope/ESStateObj.h"
#include "browse/erascope/ErascopeChoiceWnd.h"
#include "browse/erascope/ErascopeIds.h"
#include "browse/erascope/ErascopeNeighbours.h"
#include "browse/erascope/ThumbView.h"
#include "browse/erascope/TimeStatWnd.h"
#include "core/app/DataFileKind.h"
#include "core/app/DiscFile.h"
#include "core/mainwin/PaletteSelector.h"
#include "core/services/DataFileLocatorService.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/RollOverButton.h"
#include "ui/dib/Dib.h"
#include "ui/lists/OVListWindow.h"

#include <vector>

// Indexed by nMode, so the fifth entry, for era mode, is blank.
const char* const StepNames[5] = {"Year", "Decade", "Century", "Millennium", ""};
const char* const CategoryCaptions[9] = {"All categories", "Geography",      "History",
                                         "Humanities",     "Industry/Tech.", "Life Science",
                                         "Phys. Sci/Math", "Recreation",     "Social Science"};

// The up and down arrows have no command entry, because OnLButtonDown finds them by their screen
// rectangles and starts the repeat timer.
BEGIN_MESSAGE_MAP(CEradialWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_COMMAND(ID_ES_ERA, OnEra)
ON_COMMAND(ID_ES_TOGGLE_CATEGORIES, OnToggleCategories)
ON_COMMAND(ID_ES_GO, OnGo)
ON_COMMAND(ID_ES_MILLENNIUM, OnMillennium)
ON_COMMAND(ID_ES_CENTURY, OnCentury)
ON_COMMAND(ID_ES_DECADE, OnDecade)
ON_COMMAND(ID_ES_YEAR, OnYear)
ON_COMMAND(ID_ES_AD, OnAD)
ON_COMMAND(ID_ES_BC, OnBC)
ON_COMMAND(ID_ES_ERA_CHOOSER, OnToggleEras)
ON_COMMAND(ID_ES_CATEGORY_CHOOSER, OnToggleCategories)
ON_COMMAND(ID_ES_CLOSE_DIAL, OnCloseDial)
ON_NOTIFY(TVN_SELCHANGED, ID_ES_ERA_LIST, OnEraChosen)
ON_NOTIFY(TVN_SELCHANGED, ID_ES_CATEGORY_LIST, OnCategoryChosen)
END_MESSAGE_MAP()

namespace {

constexpr UINT kDialPicture = 541;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW;
// The row's index is stored as its item data and becomes nCategory, so the order must match
// CategoryCaptions.
const char* const kCategoryItems[9] = {"All Categories",
                                       "Geography",
                                       "History",
                                       "Humanities",
                                       "Industry / Technology",
                                       "Life Science",
                                       "Physical Science / Math",
                                       "Recreation",
                                       "Social Science"};

// The button starts as one pixel square and gets its size once the images are loaded, so
// SizeToContent must come last.
BOOL MakeButton(CDibButton& button, CWnd* pParent, UINT nID, int x, int y, DWORD dwStyle,
                const UINT (&images)[8]) {
    if (!button.Create("", dwStyle, CRect(x, y, x + 1, y + 1), pParent, nID))
        return FALSE;
    button.LoadImages(images[0], images[1], images[2], images[3], images[4], images[5], images[6],
                      images[7]);
    button.SizeToContent();
    return TRUE;
}

// The list answers LB_ERR as the handle when nothing is selected.
bool IsItem(HTREEITEM h) {
    return h && h != reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(LB_ERR));
}

// lData comes back through GetItemData when a row is chosen, so the handlers don't depend on row
// positions.
void AddListItem(COVListWindow& list, const CString& strText, LPARAM lData) {
    TV_INSERTSTRUCT ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(strText));
    ins.item.lParam = lData;
    list.InsertItem(&ins);
}

} // namespace

CEradialWnd::CEradialWnd(IErascopeNeighbours* pNeighbours)
    : m_pNeighbours(pNeighbours), m_pCategoryChooser(std::make_unique<CErascopeChoiceWnd>()),
      m_pEraChooser(std::make_unique<CErascopeChoiceWnd>()),
      m_pGo(std::make_unique<CRollOverButton>()) {
    for (auto* b : {&m_pEra, &m_pDecade, &m_pMillennium, &m_pYear, &m_pCentury, &m_pAD, &m_pBC,
                    &m_pUp, &m_pDown, &m_pGreyed, &m_pClose})
        *b = std::make_unique<CDibButton>(TRUE);
    // A picture that can't be loaded isn't fatal: the fixed size stands in for its rectangle and
    // OnPaint skips the drawing.
    try {
        m_pPicture = std::make_unique<CDib>(kDialPicture);
        m_rectPicture.SetRect(0, 0, m_pPicture->GetWidth(), m_pPicture->GetHeight());
    } catch (CException* e) {
        e->Delete();
        m_rectPicture.SetRect(0, 0, kWidth, kHeight);
    }
}

// The window goes here, while the child controls held as members still exist.
CEradialWnd::~CEradialWnd() {
    if (m_hWnd)
        DestroyWindow();
}

// Any other mode gives null, which SetMode checks before it touches the button.
CDibButton* CEradialWnd::GetModeButton(int nMode) const {
    switch (nMode) {
    case kModeYear:
        return m_pYear.get();
    case kModeDecade:
        return m_pDecade.get();
    case kModeCentury:
        return m_pCentury.get();
    case kModeMillennium:
        return m_pMillennium.get();
    case kModeEra:
        return m_pEra.get();
    default:
        return nullptr;
    }
}

// Reports each failure by throwing, and OnCreate turns the exception into a failed window
// creation.
void CEradialWnd::ReadEraFile() {
    std::string folder;
    if (!OVLocateDataFile(folder, kindArticleStore, 1, TRUE))
        AfxThrowUserException();
    const CString path = CString(folder) + "ERASORT.dat";
    CDiscFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, path);
    const DWORD length = static_cast<DWORD>(file.GetLength());
    m_eras.SetFileLength(length);
    // The extra byte keeps the buffer from being empty when the file has length 0.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    file.Seek(0, CFile::begin);
    // A short read counts as a failure, so a partly read file never reaches the parser.
    if (file.Read(buffer.data(), length) != length)
        AfxThrowFileException(CFileException::endOfFile, -1, path);
    m_eras.ParseEraFile(buffer.data(), length);
    file.Close();
}

// Only a failed era file makes creation fail. If one of the lists can't be created, the rest is
// left unbuilt and 0 is returned, so the other methods test pointers and window handles before
// using these controls.
int CEradialWnd::OnCreate(LPCREATESTRUCT) {
    Default();
    try {
        ReadEraFile();
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    // The size is in tenths of a point, so 85 is 8.5 points.
    m_font.CreatePointFont(85, "Arial");

    m_pYearEdit = std::make_unique<CDateEdit>(&m_font);
    if (m_pYearEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(44, 92, 116, 116),
                            this, ID_ES_YEAR_EDIT)) {
        m_pYearEdit->SetLimit(4);
        m_pYearEdit->SetFont(&m_font, FALSE);
    }
    MakeButton(*m_pGo, this, ID_ES_GO, 118, 144, kButtonStyle,
               {308, 307, 308, 308, 308, 307, 308, 308});
    m_pGo->SetRollOverBitmap(306);
    MakeButton(*m_pMillennium, this, ID_ES_MILLENNIUM, 55, 32, kButtonStyle,
               {532, 533, 532, 532, 533, 533, 533, 533});
    MakeButton(*m_pCentury, this, ID_ES_CENTURY, 15, 50, kButtonStyle,
               {528, 529, 528, 528, 529, 529, 529, 529});
    MakeButton(*m_pDecade, this, ID_ES_DECADE, 76, 50, kButtonStyle,
               {530, 531, 530, 530, 531, 531, 531, 531});
    MakeButton(*m_pYear, this, ID_ES_YEAR, 16, 66, kButtonStyle,
               {538, 539, 538, 538, 539, 539, 539, 539});
    MakeButton(*m_pEra, this, ID_ES_ERA, 15, 32, kButtonStyle,
               {536, 537, 536, 536, 537, 537, 537, 537});
    // Matches the decade step that a new selection starts with.
    m_pDecade->SetCheck(TRUE);
    MakeButton(*m_pAD, this, ID_ES_AD, 17, 92, kButtonStyle,
               {524, 525, 524, 524, 525, 525, 525, 524});
    m_pAD->SetCheck(TRUE);
    m_selection.nAD = 1;
    MakeButton(*m_pBC, this, ID_ES_BC, 17, 105, kButtonStyle,
               {526, 527, 526, 526, 527, 527, 527, 526});
    MakeButton(*m_pUp, this, ID_ES_UP, 119, 96, kButtonStyle, {314, 314, 314, 314, 0, 0, 0, 0});
    MakeButton(*m_pDown, this, ID_ES_DOWN, 119, 106, kButtonStyle,
               {313, 313, 313, 313, 0, 0, 0, 0});
    m_pUp->SetForwardMouse();
    m_pDown->SetForwardMouse();
    // Both arrow rectangles are in screen coordinates, so they go stale when the window moves.
    // OnLButtonDown takes them again on each press.
    if (m_pUp->m_hWnd)
        m_pUp->GetWindowRect(&m_rectUp);
    if (m_pDown->m_hWnd)
        m_pDown->GetWindowRect(&m_rectDown);
    MakeButton(*m_pClose, this, ID_ES_CLOSE_DIAL, 136, 5, kButtonStyle,
               {310, 309, 310, 310, 310, 309, 310, 310});
    // Created hidden, because SetMode shows it only in era mode.
    MakeButton(*m_pGreyed, this, ID_ES_GREYED_CATEGORIES, 15, 131, kButtonStyle & ~WS_VISIBLE,
               {312, 312, 312, 312, 0, 0, 0, 0});

    // Without WS_VISIBLE both lists start closed, and the toggle handlers open them.
    const DWORD listStyle = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP;
    m_pEraList = std::make_unique<COVListWindow>();
    if (!m_pEraList->Create(listStyle, CRect(15, 92, 133, 184), this, ID_ES_ERA_LIST))
        return 0;
    m_pEraList->SetFont(&m_font, FALSE);
    m_pEraList->SetFontPointSize(85);
    m_pEraList->SetFrame(0);
    // Eras are numbered from 1, which leaves 0 for no era. Each row's data is therefore the value
    // for nEra.
    AddListItem(*m_pEraList, "None Selected", 0);
    for (UINT n = 1; n <= m_eras.GetEraCount(); ++n)
        AddListItem(*m_pEraList, m_eras.GetEra(static_cast<int>(n))->title, static_cast<LPARAM>(n));
    // The era chooser shares its place with the year field, so it starts hidden and SetMode swaps
    // the two.
    m_pEraChooser->Create(CRect(15, 92, 133, 118), this, ID_ES_ERA_CHOOSER);
    m_pEraChooser->ShowWindow(SW_HIDE);
    m_pEraChooser->SetText("None Selected");

    m_pCategoryList = std::make_unique<COVListWindow>();
    if (!m_pCategoryList->Create(listStyle, CRect(16, 145, 133, 194), this, ID_ES_CATEGORY_LIST))
        return 0;
    m_pCategoryList->SetFont(&m_font, FALSE);
    m_pCategoryList->SetFontPointSize(85);
    m_pCategoryList->SetFrame(0);
    for (int i = 0; i < 9; ++i)
        AddListItem(*m_pCategoryList, kCategoryItems[i], i);
    m_pCategoryChooser->Create(CRect(16, 145, 133, 161), this, ID_ES_CATEGORY_CHOOSER);
    m_pCategoryChooser->SetText("All Categories");
    // GO sits over the field's right end.
    if (m_pGo->m_hWnd && m_pCategoryChooser->m_hWnd) {
        CRect go, field;
        m_pGo->GetWindowRect(&go);
        m_pCategoryChooser->GetWindowRect(&field);
        // Both rectangles are in screen coordinates, so they can be compared directly. With GO's
        // left edge at 118 and the field's right edge at 133, the covered width is 15.
        if (go.left < field.right && go.right > field.left && go.top < field.bottom &&
            go.bottom > field.top)
            m_pCategoryChooser->SetCoveredWidth(field.right - go.left);
    }
    return 0;
}

void CEradialWnd::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    if (m_pPicture)
        m_pPicture->Draw(&dc, 0, 0);
    // The picture is drawn over the client area first, then the choosers are marked for repainting
    // on top of it.
    if (m_pEraChooser->m_hWnd)
        m_pEraChooser->Invalidate(FALSE);
    if (m_pCategoryChooser->m_hWnd)
        m_pCategoryChooser->Invalidate(FALSE);
}

// Only copies the values: buttons, year text and lists stay as they are until a mode handler or
// ApplySelectionKey runs. Null changes nothing.
void CEradialWnd::SetSelection(const EradialSelection* pSelection) {
    if (pSelection)
        m_selection = *pSelection;
}

// Clears both flags together with the windows, so that the next toggle opens a list instead of
// closing a hidden one. It may run before the lists exist.
void CEradialWnd::CloseLists() {
    if (m_pEraList && m_pEraList->m_hWnd)
        m_pEraList->ShowWindow(SW_HIDE);
    if (m_pCategoryList && m_pCategoryList->m_hWnd)
        m_pCategoryList->ShowWindow(SW_HIDE);
    m_bEraListShown = m_bCategoryListShown = FALSE;
}

// Brings the controls in line with the mode, but leaves nStep and nEraMode to the caller. The
// On... handlers set those right after this call.
void CEradialWnd::SetMode(int nMode) {
    m_selection.nMode = nMode;
    CloseLists();
    const BOOL era = nMode == kModeEra;
    // A hidden chooser is also disabled, and a shown one is raised above the siblings that share
    // its area.
    auto show = [](CWnd* w, BOOL bShow) {
        if (w && w->m_hWnd) {
            w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
            w->EnableWindow(bShow);
            if (bShow)
                w->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
    };
    show(m_pEraChooser.get(), era);
    show(m_pCategoryChooser.get(), !era);
    if (m_pGreyed->m_hWnd)
        m_pGreyed->ShowWindow(era ? SW_SHOW : SW_HIDE);
    if (m_pYearEdit && m_pYearEdit->m_hWnd)
        m_pYearEdit->ShowWindow(era ? SW_HIDE : SW_SHOW);
    // Exactly one of the five mode buttons ends up checked, whichever was checked before.
    for (int m = kModeYear; m <= kModeEra; ++m)
        if (CDibButton* b = GetModeButton(m); b && b->m_hWnd)
            b->SetCheck(m == nMode);
    for (CDibButton* b : {m_pAD.get(), m_pBC.get()})
        if (b->m_hWnd)
            b->EnableWindow(!era);
}

// Clears the digits below the span, so that the text names the span's first year. In century mode
// from is 2 and 1995 becomes 1900; in year and era mode from stays 4 and no digit changes. It
// reads nMode, so SetMode must run first.
void CEradialWnd::NormaliseYearText() {
    if (!m_pYearEdit || !m_pYearEdit->m_hWnd)
        return;
    // The loop below addresses digits by position, so text with fewer than four characters is
    // first written again from its value.
    if (m_pYearEdit->GetText().GetLength() < 4)
        m_pYearEdit->SetValue(m_pYearEdit->GetValue());
    int from = 4;
    switch (m_selection.nMode) {
    case kModeMillennium:
        from = 1;
        break;
    case kModeCentury:
        from = 2;
        break;
    case kModeDecade:
        from = 3;
        break;
    default:
        break;
    }
    for (int i = from; i < 4; ++i)
        m_pYearEdit->SetDigit(0, i);
}

// m_nDigitPos counts from the left of the four-digit year, so 3 is the units digit that the arrows
// will step.
void CEradialWnd::OnYear() {
    m_nDigitPos = 3;
    SetMode(kModeYear);
    m_selection.nStep = 0;
    m_selection.nEraMode = 0;
    NormaliseYearText();
}

// The units are cleared in the selection here and in the year field by NormaliseYearText, so 1995
// becomes 1990 in the field.
void CEradialWnd::OnDecade() {
    m_nDigitPos = 2;
    SetMode(kModeDecade);
    m_selection.nStep = 1;
    m_selection.nEraMode = 0;
    m_selection.nUnits = 0;
    NormaliseYearText();
}

void CEradialWnd::OnCentury() {
    m_nDigitPos = 1;
    SetMode(kModeCentury);
    m_selection.nStep = 2;
    m_selection.nEraMode = 0;
    m_selection.nTens = m_selection.nUnits = 0;
    NormaliseYearText();
}

// The three lower digits are cleared, so 1995 becomes 1000 and the arrows step the thousands.
void CEradialWnd::OnMillennium() {
    m_nDigitPos = 0;
    SetMode(kModeMillennium);
    m_selection.nStep = 3;
    m_selection.nEraMode = 0;
    m_selection.nHundreds = m_selection.nTens = m_selection.nUnits = 0;
    NormaliseYearText();
}

// nStep and the year digits keep their values. nEraMode is what sends OnGo to the era table
// instead of the title search.
void CEradialWnd::OnEra() {
    SetMode(kModeEra);
    m_selection.nEraMode = 1;
}

// The two buttons don't clear each other, so this handler and OnBC set both checks and the flag
// together.
void CEradialWnd::OnAD() {
    CloseLists();
    m_pAD->SetCheck(TRUE);
    m_pBC->SetCheck(FALSE);
    m_selection.nAD = 1;
}

void CEradialWnd::OnBC() {
    CloseLists();
    m_pBC->SetCheck(TRUE);
    m_pAD->SetCheck(FALSE);
    m_selection.nAD = 0;
}

// The flag flips first and the window follows it. Raising the list matters because it overlaps the
// chooser and other controls of the dial.
void CEradialWnd::OnToggleEras() {
    if (!m_pEraList || !m_pEraList->m_hWnd)
        return;
    m_bEraListShown = !m_bEraListShown;
    if (m_bEraListShown) {
        m_pEraList->ShowWindow(SW_SHOW);
        m_pEraList->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        m_pEraList->ShowWindow(SW_HIDE);
    }
}

void CEradialWnd::OnToggleCategories() {
    if (!m_pCategoryList || !m_pCategoryList->m_hWnd)
        return;
    m_bCategoryListShown = !m_bCategoryListShown;
    if (m_bCategoryListShown) {
        m_pCategoryList->ShowWindow(SW_SHOW);
        m_pCategoryList->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        m_pCategoryList->ShowWindow(SW_HIDE);
    }
}

// Choosing a category only updates the selection and the caption; the filter takes effect at the
// next GO.
void CEradialWnd::OnCategoryChosen(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    CloseLists();
    HTREEITEM item = m_pCategoryList->GetSelectedItem();
    if (!IsItem(item))
        return;
    const int d = static_cast<int>(m_pCategoryList->GetItemData(item));
    // The range check also guards the index into CategoryCaptions.
    if (d != m_selection.nCategory && d >= 0 && d <= 8) {
        m_selection.nCategory = d;
        m_pCategoryChooser->SetText(CategoryCaptions[d]);
        m_pCategoryChooser->Invalidate(TRUE);
    }
}

// Unlike the category handler, this one leaves the list open when no row is selected, because it
// closes the lists only after that check.
void CEradialWnd::OnEraChosen(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    HTREEITEM item = m_pEraList->GetSelectedItem();
    if (!IsItem(item))
        return;
    CloseLists();
    const int d = static_cast<int>(m_pEraList->GetItemData(item));
    if (d == m_selection.nEra)
        return;
    m_selection.nEra = d;
    CString caption = "None Selected";
    // "None Selected" has the value 0, for which GetEra returns null, so the default caption
    // stays.
    if (const EraInfo* era = m_eras.GetEra(d))
        FormatEraCaption(era->title, caption);
    m_pEraChooser->SetText(caption);
    m_pEraChooser->Invalidate(TRUE);
}

// Breaks the title after its first colon, so "Age: 10 to 20" becomes "Age:" and " 10 to 20" on two
// lines, the space kept. A title without a colon passes unchanged.
void CEradialWnd::FormatEraCaption(CString strTitle, CString& strOut) {
    const int colon = strTitle.Find(':');
    if (colon < 0) {
        strOut = strTitle;
        return;
    }
    strOut = strTitle.Left(colon + 1) + "\n" + strTitle.Mid(colon + 1);
}

// The new state object goes to the frame with the posted message. If there is no frame or the post
// fails, nobody receives it and it is deleted here. The message's first parameter marks a state
// that comes from a restore.
void CEradialWnd::PostState() {
    auto* state = new CESStateObj(&m_selection);
    CWnd* frame = GetTopLevelParent();
    const WPARAM how = m_bRestoring ? static_cast<WPARAM>(WM_OV_RESTORE_STATE) : 0;
    if (!frame || !frame->PostMessage(WM_OV_PUSH_STATE, how, reinterpret_cast<LPARAM>(state)))
        delete state;
}

// Runs the search for the current selection: hides the dial, empties the view, builds the list by
// year or by era, posts the state, then fills the view and the captions.
void CEradialWnd::OnGo() {
    ShowWindow(SW_HIDE);
    if (m_pStrip && m_pStrip->m_hWnd) {
        if (!m_pStrip->AreResultPartsShown())
            m_pStrip->ShowResultParts(TRUE);
        m_pStrip->Invalidate(FALSE);
        m_pStrip->UpdateWindow();
    }
    // nFresh and the key are reset before PostState copies the selection. An era search thus posts
    // the empty key, which ParseSelectionKey reads back as era mode.
    m_selection.nFresh = 0;
    m_selection.strKey.Empty();
    m_strTitle.Empty();
    if (m_pView) {
        // The old thumbnails go, and the empty view is painted at once, before the search that may
        // take a while.
        m_pView->ClearThumbnails();
        if (m_pView->m_hWnd) {
            m_pView->SetScrollPos(SB_VERT, 0, TRUE);
            m_pView->Invalidate(TRUE);
        }
        m_pView->ResetScrollState();
        if (m_pView->m_hWnd)
            m_pView->UpdateWindow();
    }
    BeginWaitCursor();
    CReferenceList list;
    if (!m_selection.nEraMode) {
        NormaliseYearText();
        const CString year = m_pYearEdit && m_pYearEdit->m_hWnd ? m_pYearEdit->GetText() : "0000";
        BuildSelectionKey(year, m_selection.nStep, m_selection.nAD, m_selection.strKey, m_strTitle);
        // The title must be in the selection before PostState, because the history entry takes its
        // text from there.
        m_selection.strTitle = m_strTitle;
        PostState();
        // The key doesn't contain the category, so a GO that changes only the category filters the
        // cached result without a new search.
        if (!m_pCached || m_selection.strKey.Compare(m_strCachedKey) != 0) {
            m_pCached = std::make_unique<CReferenceList>();
            if (m_pNeighbours)
                m_pNeighbours->SearchTitles(m_selection.strKey, m_pCached.get());
            ++m_nSearches;
            m_strCachedKey = m_selection.strKey;
        }
        const int c = m_selection.nCategory;
        // Categories 1 to 8 map to bits 0 to 7, so category 3 gives the mask 4. Category 0 takes
        // the whole list.
        if (c >= 1 && c <= 8)
            m_pCached->CopyByCategory(&list, 1u << (c - 1));
        else
            m_pCached->CopyTo(&list);
    } else if (const EraInfo* era = m_eras.GetEra(m_selection.nEra)) {
        // The range includes last, so an era with first 3 and last 5 adds three references.
        for (int i = era->first; i <= era->last; ++i) {
            const EraItem* item = m_eras.GetItem(i);
            auto* ref = new CReference(item->rin, "");
            ref->SetTitle(item->title);
            list.Add(ref);
        }
        m_strTitle = era->title;
        m_selection.strTitle = era->title;
        PostState();
    } else {
        // Era mode with no era chosen still posts a state, and the view receives an empty list.
        PostState();
    }
    if (m_pView) {
        m_pView->SetReferences(&list);
        m_pView->LayoutCells(&list);
        m_pView->ShowVisibleThumbnails(&list, FALSE);
    }
    EndWaitCursor();
    SetStripCaptions();
}

// Writes the title, category and step of the selection into the strip. The category and mode are
// limited to their tables' ranges, with 0 for anything outside, and an era search shows "All
// categories" since the category plays no part in it.
void CEradialWnd::SetStripCaptions() {
    if (!m_pStrip)
        return;
    const BOOL era = m_selection.nEraMode != 0;
    CString title = m_selection.strTitle;
    if (era)
        FormatEraCaption(m_selection.strTitle, title);
    const int c =
        m_selection.nCategory >= 0 && m_selection.nCategory <= 8 ? m_selection.nCategory : 0;
    const int mode = m_selection.nMode >= 0 && m_selection.nMode <= 4 ? m_selection.nMode : 0;
    if (CTimeStatLabel* l = m_pStrip->GetLabel(CTimeStatLabel::kTitle))
        l->SetText(title);
    if (CTimeStatLabel* l = m_pStrip->GetLabel(CTimeStatLabel::kCategory))
        l->SetText(CategoryCaptions[era ? 0 : c]);
    if (CTimeStatLabel* l = m_pStrip->GetLabel(CTimeStatLabel::kStep))
        l->SetText(StepNames[mode]);
    if (m_pStrip->m_hWnd)
        m_pStrip->UpdateWindow();
}

// Closing the dial runs no search and posts no state; it only brings back the result strip and its
// captions.
void CEradialWnd::OnCloseDial() {
    ShowWindow(SW_HIDE);
    if (m_pStrip && m_pStrip->m_hWnd) {
        if (!m_pStrip->AreResultPartsShown())
            m_pStrip->ShowResultParts(TRUE);
        m_pStrip->Invalidate(TRUE);
        m_pStrip->UpdateWindow();
    }
    SetStripCaptions();
}

// Sets the dial from a key and searches at once. An empty key carries no era number, so the era
// already in m_selection is used. The category isn't in the key either and stays as it is.
void CEradialWnd::ApplySelectionKey(const CString& strKey, UINT nMsg) {
    m_bRestoring = nMsg == WM_OV_RESTORE_STATE;
    const ParsedSelectionKey key = ParseSelectionKey(strKey);
    if (key.bEra) {
        OnEra();
    } else {
        // The mode handlers run before the year is set, as they clear digits of the old text. The
        // new year then replaces both the digits and the text.
        switch (key.nStep) {
        case kModeDecade:
            OnDecade();
            break;
        case kModeCentury:
            OnCentury();
            break;
        case kModeMillennium:
            OnMillennium();
            break;
        default:
            OnYear();
            break;
        }
        const long n = key.nYear;
        // For A199#D the year is 1990, which splits into 1, 9, 9 and 0.
        m_selection.nThousands = static_cast<int>((n % 10000) / 1000);
        m_selection.nHundreds = static_cast<int>((n % 1000) / 100);
        m_selection.nTens = static_cast<int>((n % 100) / 10);
        m_selection.nUnits = static_cast<int>(n % 10);
        if (key.bAD)
            OnAD();
        else
            OnBC();
        if (m_pYearEdit && m_pYearEdit->m_hWnd)
            m_pYearEdit->SetValue(static_cast<int>(n));
    }
    OnGo();
    Invalidate(TRUE);
    // Only the restore's own search keeps the forward list; the reader's next
    // GO is a new step in the history.
    m_bRestoring = FALSE;
}

// The digit depends on the mode: position 1 in century mode steps the hundreds.
void CEradialWnd::StepYear(BOOL bUp) {
    if (!m_pYearEdit || !m_pYearEdit->m_hWnd)
        return;
    if (bUp)
        m_pYearEdit->IncrementDigit(m_nDigitPos);
    else
        m_pYearEdit->DecrementDigit(m_nDigitPos);
}

// A press on an arrow steps the year at once and starts the repeat; a press elsewhere on the dial
// closes the lists.
void CEradialWnd::OnLButtonDown(UINT, CPoint point) {
    if (m_pUp->m_hWnd)
        m_pUp->GetWindowRect(&m_rectUp);
    if (m_pDown->m_hWnd)
        m_pDown->GetWindowRect(&m_rectDown);
    m_nRepeat = 0;
    CPoint screen = point;
    ClientToScreen(&screen);
    const BOOL up = m_rectUp.PtInRect(screen), down = !up && m_rectDown.PtInRect(screen);
    if (!up && !down) {
        CloseLists();
        return;
    }
    // Short text is written again from its value first, because StepYear works on a digit
    // position.
    if (m_pYearEdit && m_pYearEdit->m_hWnd && m_pYearEdit->GetText().GetLength() < 4)
        m_pYearEdit->SetValue(m_pYearEdit->GetValue());
    SetTimer(kEsRepeatTimer, kRepeatPeriod, nullptr);
    m_nRepeat = 1;
    m_bRepeatUp = up;
    StepYear(up);
}

// Clearing the counter is enough, since the next timer tick sees 0 and kills the timer.
void CEradialWnd::OnLButtonUp(UINT, CPoint) {
    m_nRepeat = 0;
}

// Leaving both arrows ends the repeat. Sliding from one arrow to the other keeps it going in the
// direction of the first press.
void CEradialWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_nRepeat)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    if (!m_rectUp.PtInRect(screen) && !m_rectDown.PtInRect(screen))
        m_nRepeat = 0;
}

void CEradialWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kEsRepeatTimer)
        return;
    if (!m_nRepeat) {
        KillTimer(kEsRepeatTimer);
        return;
    }
    // The counter starts at 1 with the press and grows with each tick, so the year holds still
    // until it exceeds kRepeatDelay, then steps on every tick.
    if (++m_nRepeat > kRepeatDelay)
        StepYear(m_bRepeatUp);
}
