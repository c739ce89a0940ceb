/*
 * Runs a modal window of check items and turns the checked ones into the bit mask that DoModal
 * returns. One table drives it: OnInitDialog creates the controls from it, OnCommand keeps its
 * first four items exclusive, and GetPrintFlags adds up its bits. The flags for the optional items
 * are read once, while the controls are made, so a caller has to set them before DoModal. The
 * controls belong to the window object and live until its destructor.
 */
#include "ui/printsel/PrintSelectionWnd.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

namespace {

struct ItemRow {
    LPCTSTR text;
    UINT id;
    CRect rect;
    BOOL checked;
    DWORD bit;
};

// The position of a row is also its index in m_pItems and in the enabled array of MakeItems, and
// the exclusive items must stay the first four. Neither the identifiers nor the bits follow that
// order without gaps, so look them up here and do not compute them.
const ItemRow kItems[CPrintSelectionWnd::kItemCount] = {
    {" ENTIRE ARTICLE", 101, {25, 32, 230, 46}, TRUE, CPrintSelectionWnd::kEntireArticle},
    {" CURRENT SECTION", 102, {25, 48, 230, 62}, FALSE, CPrintSelectionWnd::kCurrentSection},
    {" CURRENT PAGE", 103, {25, 64, 230, 78}, FALSE, CPrintSelectionWnd::kCurrentPage},
    {" SELECTED PARAGRAPHS",
     104,
     {25, 80, 230, 94},
     FALSE,
     CPrintSelectionWnd::kSelectedParagraphs},
    {" ARTICLE OUTLINE", 105, {25, 96, 230, 110}, FALSE, CPrintSelectionWnd::kArticleOutline},
    {" RELATED INFO: CD-ROM", 106, {25, 112, 230, 126}, FALSE, CPrintSelectionWnd::kRelatedCdRom},
    {" RELATED INFO: ONLINE", 108, {25, 128, 230, 142}, FALSE, CPrintSelectionWnd::kRelatedOnline},
    {" SEARCH RESULTS", 109, {25, 144, 230, 158}, FALSE, CPrintSelectionWnd::kSearchResults},
    {" DICTIONARY", 1001, {25, 160, 230, 174}, FALSE, CPrintSelectionWnd::kDictionary},
};

// The first four items exclude each other.
constexpr int kExclusive = 4;

} // namespace

BEGIN_MESSAGE_MAP(CPrintSelectionWnd, CGenericTabWinDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPrintSelectionWnd::CPrintSelectionWnd()
    : CGenericTabWinDialog("PRINT"), m_pItemList(new CObList(10)) {}

// The list holds the same pointers as m_pItems and does not own them, so each item is deleted
// once, through the array.
CPrintSelectionWnd::~CPrintSelectionWnd() {
    for (CRadioButton*& item : m_pItems) {
        delete item;
        item = nullptr;
    }
    delete m_pPrint;
    delete m_pCancel;
    delete m_pItemList;
}

void CPrintSelectionWnd::GetBitmapRect(UINT nBitmapID, CRect& rect) {
    rect = CRect(CPoint(0, 0), CDib::GetResourceSize(nBitmapID));
}

// Starts from the controls' present state: items 0, 4 and 8 checked give 0x200 | 0x20 | 0x1 =
// 0x221. Items that were not created are skipped.
DWORD CPrintSelectionWnd::GetPrintFlags() const {
    DWORD flags = 0;
    for (int i = 0; i < kItemCount; ++i) {
        if (!m_pItems[i] || !m_pItems[i]->GetCheck())
            continue;
        // Of the exclusive four only the first checked one counts.
        if (i < kExclusive &&
            (flags & (kEntireArticle | kCurrentSection | kCurrentPage | kSelectedParagraphs)))
            continue;
        flags |= kItems[i].bit;
    }
    return flags;
}

BOOL CPrintSelectionWnd::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    MakeItems();
    MakeButtons();
    // The size is set before centring, because CenterWindow works from the current size.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    CenterWindow();
    return TRUE;
}

void CPrintSelectionWnd::MakeItems() {
    // Same order as kItems; the four fixed items are always enabled.
    const BOOL enabled[kItemCount] = {TRUE,
                                      TRUE,
                                      TRUE,
                                      m_bSelectedParagraphs,
                                      TRUE,
                                      m_bRelatedCdRom,
                                      m_bRelatedOnline,
                                      m_bSearchResults,
                                      m_bDictionary};
    for (int i = 0; i < kItemCount; ++i) {
        auto* item = new CRadioButton;
        // An automatic check box toggles itself on a click, so a second click on an exclusive item
        // can leave all four unchecked. OnCommand only has to clear the others.
        if (!item->Create(kItems[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                          kItems[i].rect, this, kItems[i].id)) {
            delete item;
            // The remaining items stay null, which is why the other methods test the pointers.
            break;
        }
        m_pItems[i] = item;
        item->SendMessage(WM_SETFONT, 0, 0);
        item->SetCheck(kItems[i].checked);
        item->EnableWindow(enabled[i]);
        m_pItemList->AddTail(item);
    }
    m_rectItems.SetRect(20, 20, 230, 190);
}

void CPrintSelectionWnd::MakeButtons() {
    struct Button {
        // A reference to the member, so the assignment in the loop sets m_pPrint or m_pCancel
        // itself.
        CDibButton*& button;
        UINT id, up, selected;
        CPoint at;
    };
    const Button buttons[] = {{m_pPrint, IDC_PRINT, 555, 554, {130, 213}},
                              {m_pCancel, IDC_CANCEL, 553, 552, {18, 213}}};
    for (const Button& b : buttons) {
        CRect r;
        GetBitmapRect(b.up, r);
        r.OffsetRect(b.at);
        // Only PRINT gets a frame. A 107 by 27 bitmap at (130, 213) gives the frame (128, 211,
        // 238, 241).
        if (b.id == IDC_PRINT)
            m_rectPrint.SetRect(r.left - 2, r.top - 2, r.right + 1, r.bottom + 1);
        // Stored before Create is tried, so the destructor frees the button even if that fails.
        b.button = new CDibButton;
        if (!b.button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, b.id) ||
            !b.button->LoadImages(b.up, b.selected, 0, 0))
            break;
    }
}

BOOL CPrintSelectionWnd::OnCommand(WPARAM wParam, LPARAM) {
    // Commands are told apart by the low byte of their identifier.
    const UINT id = LOWORD(wParam) & 0xFF;
    switch (id) {
    case IDOK:
    case IDC_PRINT:
    case IDC_PRINT + 1:
        EndDialog(static_cast<int>(GetPrintFlags()));
        break;
    case IDCANCEL:
    case IDC_CANCEL:
        EndDialog(0);
        break;
    case 101:
    case 102:
    case 103:
    case 104:
        // The clicked item has already toggled itself; only the other three are cleared, and they
        // are repainted at once.
        for (int i = 0; i < kExclusive; ++i)
            if (m_pItems[i] && kItems[i].id != id && m_pItems[i]->GetCheck()) {
                m_pItems[i]->SetCheck(FALSE);
                m_pItems[i]->Invalidate();
                m_pItems[i]->UpdateWindow();
            }
        break;
    default:
        break;
    }
    return TRUE;
}

void CPrintSelectionWnd::OnPaint() {
    CPaintDC dc(this);
    // The palette must be selected before any drawing, as PALETTEINDEX(56) below refers to an
    // entry of the selected palette.
    CAppPaletteSelector pal(&dc, FALSE);
    dc.RealizePalette();
    CRect c;
    GetClientRect(&c);
    const int w = c.Width(), h = c.Height();
    dc.FillSolidRect(&c, PALETTERGB(255, 255, 255));
    const COLORREF border = PALETTEINDEX(56);
    dc.FillSolidRect(0, 0, w, 9, border);
    dc.FillSolidRect(0, 9, 9, h - 18, border);
    dc.FillSolidRect(w - 9, 9, 9, h - 9, border);
    dc.FillSolidRect(0, h - 9, w, 9, border);

    CPen grey(PS_SOLID, 1, PALETTERGB(192, 192, 192));
    CPen* old = dc.SelectObject(&grey);
    // Without a brush, Rectangle draws just the outline and leaves the white background and the
    // controls' area unfilled.
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    dc.Rectangle(&m_rectItems);
    if (!m_rectPrint.IsRectEmpty())
        dc.Rectangle(&m_rectPrint);
    CPen black(PS_SOLID, 1, PALETTERGB(0, 0, 0));
    dc.SelectObject(&black);
    dc.MoveTo(9, 9);
    dc.LineTo(w - 9, 9);
    dc.LineTo(w - 9, h - 9);
    dc.LineTo(9, h - 9);
    dc.LineTo(9, 9);
    // The original brush and pen go back before the two local pens are destroyed, since a selected
    // pen cannot be deleted.
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
}
