// CTableMainWin: creation, fonts, opening a table, the pane layout and the
// buttons.
#include "articles/table/TableMainWin.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "articles/document/ArticleDocument.h"
#include "articles/notes/StickyNoteFrame.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/table/TablePaneWin.h"
#include "articles/window/TableRequest.h"
#include "core/app/OVAppServices.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PaletteSelector.h"
#include "platform/kernel/muldiv.h"
#include "ui/toolkit/Toolkit.h"

// Shows one article table in a text pane with an optional footnote pane below it. An open request
// builds the table model, which measures its text through this window, then places the panes and
// hands them the model. Screen fonts and their width table must therefore exist before the first
// request, so creation makes them. A printing DC, while set, switches measuring from the screen
// fonts to the printer fonts. Painting is held back until a model is in place, and each later
// paint puts the panes and buttons where the current client size and footnote state want them.
IMPLEMENT_DYNAMIC(CTableMainWin, COVMainWin)

BEGIN_MESSAGE_MAP(CTableMainWin, COVMainWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_MESSAGE(CTableMainWin::WM_OPEN_TABLE, OnOpenTable)
ON_MESSAGE(CTableMainWin::WM_TOOLKIT_STICKY_NOTE, OnStickyNote)
ON_MESSAGE(WM_STICKY_NOTEINFO, OnStickyNoteInfo)
ON_MESSAGE(WM_STICKY_NOTESCHANGED, OnStickyNotesChanged)
ON_COMMAND(CTableMainWin::ID_BACK, OnBackToArticle)
ON_COMMAND(CTableMainWin::ID_SHOW_FOOTNOTES, OnShowFootnotes)
ON_COMMAND(CTableMainWin::ID_HIDE_FOOTNOTES, OnHideFootnotes)
ON_COMMAND(CTableMainWin::ID_PRINT, OnPrintCommand)
ON_COMMAND(CTableMainWin::ID_STICKY, OnStickyNoteButton)
END_MESSAGE_MAP()

namespace {

// With a base of 11 points, an entry of 3 that is not absolute gives 14 points, while the absolute
// 9 stays 9 on every screen size.
struct FontSpec {
    int points; // added to the base size unless absolute
    bool absolute;
    int weight;
    bool italic, underline;
};

// The screen roles, in the order of the window's font slots.
constexpr FontSpec kScreenSpecs[] = {
    {0, false, FW_NORMAL, true, false}, // italic
    {0, false, FW_BOLD, false, false},  // bold
    {0, false, FW_NORMAL, false, false}, {3, false, FW_BOLD, false, false},
    {1, false, FW_BOLD, false, false},   {9, true, FW_BOLD, false, false},
    {1, false, FW_BOLD, false, false},   {1, false, FW_NORMAL, true, false},
    {0, false, FW_NORMAL, false, true},
};

// The size is in tenths of a point, so the divisor is 72 * 10: 100 tenths at 96 dpi give 100 * 96
// / 720, rounded to 13. The negative height asks GDI for character height without internal
// leading.
void MakeFont(CFont& font, CDC* pDC, const char* face, int tenths, int weight, bool italic,
              bool underline) {
    // The font object may still own a font from an earlier call, and it has to be free before
    // CreateFontIndirect attaches a new handle.
    font.DeleteObject();
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(tenths, pDC->GetDeviceCaps(LOGPIXELSY), 720);
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    // The structure was zeroed, so leaving the last byte untouched keeps even a cut face name
    // terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
}

// Null when there is no frame or its toolkit window is of another class, so callers test the
// result.
CToolkit* Toolkit() {
    IFeatureFrame* frame = OVGetFrame();
    return frame ? dynamic_cast<CToolkit*>(frame->GetToolkitWnd()) : nullptr;
}

} // namespace

CTableMainWin::CTableMainWin() = default;

// The window is destroyed while the object is still a CTableMainWin. In a base destructor the
// message map of this class would no longer apply and OnDestroy would not run.
CTableMainWin::~CTableMainWin() {
    m_pTable.reset();
    m_pStickyFrame.reset();
    DestroyWindow();
}

// Works once per object: the flag is set before the base call, so a second call returns FALSE
// whatever the first one returned.
BOOL CTableMainWin::Create(const RECT& rect, CWnd* pParent) {
    if (m_bCreated)
        return FALSE;
    m_bCreated = TRUE;
    return COVMainWin::Create(nullptr, "Main Table Window", rect, pParent, kWindowId);
}

// The base size in points: 10, 11 or 12 by screen size class, and 10 when there are no application
// services.
int CTableMainWin::ScreenBase() const {
    COVAppServices* app = OVGetAppServices();
    const int klass = app ? app->GetScreenSizeClass() : 0;
    return klass == 0 ? 10 : klass == 1 ? 11 : 12;
}

// A return of -1 makes Windows abandon the creation, so a window that exists has both panes.
// Failed buttons or a failed note frame do not stop it.
int CTableMainWin::OnCreate(LPCREATESTRUCT) {
    CreateButtons();
    // A placeholder size; ArrangePanes gives the panes their real places once a table is opened.
    const CRect provisional(0, kButtonStrip, 100, 100);
    m_pTextPane = std::make_unique<CTableTextWin>();
    // Set before the pane's window exists, because creating it already sends it messages and there
    // is no table to show yet.
    m_pTextPane->MarkNotReady();
    if (!m_pTextPane->Create(nullptr, "Table Text",
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                 WS_VSCROLL | WS_HSCROLL,
                             provisional, this, 1))
        return -1;
    m_pFootnotePane = std::make_unique<CTableFootnoteWin>();
    m_pFootnotePane->MarkNoModel();
    if (!m_pFootnotePane->Create(nullptr, "Table Footnotes",
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL, provisional,
                                 this, 2))
        return -1;
    m_bFootnotesHidden = FALSE;
    CreateScreenFonts();
    // Draw paints nothing while this is set; OnOpenTable clears it once a model exists.
    m_bNotReady = TRUE;
    // Without a frame no topic is announced and the note button stays hidden.
    m_pStickyFrame = std::make_unique<CStickyNoteFrame>();
    if (!m_pStickyFrame->Create(this))
        m_pStickyFrame.reset();
    return 0;
}

// Creates the buttons that do not exist yet. The first failure ends the routine and leaves the
// later button pointers null, which is why the other methods test them before use.
void CTableMainWin::CreateButtons() {
    COVAppServices* app = OVGetAppServices();
    // Clamped because the class indexes the three image rows below.
    const int klass = app ? std::clamp(app->GetScreenSizeClass(), 0, 2) : 0;
    const CRect r(0, 0, 10, 10);
    if (!m_pSticky) {
        m_pSticky = std::make_unique<CDibButton>();
        // Created hidden and disabled; OnStickyNoteInfo shows and enables it when the note frame
        // reports a note.
        if (!m_pSticky->Create("Tables Sticky", WS_CHILD | WS_DISABLED | BS_OWNERDRAW, r, this,
                               ID_STICKY) ||
            !m_pSticky->LoadImages(239, 239, 0, 0))
            return;
        m_pSticky->SizeToContent();
    }
    // The rows of images and the entries of rollOver are picked by screen size class. For class 1
    // the back button loads 7675, 7672, 7673 and 0, with 7674 as its roll-over picture.
    struct ButtonPlace {
        std::unique_ptr<CRollOverButton>* button;
        UINT id;
        UINT images[3][4];
        UINT rollOver[3];
        int measure; // the image slot that gives the button's size
        BOOL enabled;
    };
    const ButtonPlace places[] = {
        {&m_pBack,
         ID_BACK,
         {{7680, 7677, 7678, 0}, {7675, 7672, 7673, 0}, {7670, 7667, 7668, 0}},
         {7679, 7674, 7669},
         0,
         TRUE},
        {&m_pShowFootnotes,
         ID_SHOW_FOOTNOTES,
         {{7665, 7662, 0, 7666}, {7660, 7657, 0, 7661}, {7655, 7652, 0, 7656}},
         {7664, 7659, 7654},
         0,
         FALSE},
        {&m_pHideFootnotes,
         ID_HIDE_FOOTNOTES,
         {{7648, 7647, 7648, 0}, {7643, 7642, 7643, 0}, {7638, 7637, 7638, 0}},
         {7649, 7644, 7639},
         1,
         FALSE},
    };
    for (const ButtonPlace& s : places) {
        if (*s.button)
            continue;
        // Held locally until window and images are complete, so the member is either null or a
        // usable button.
        auto button = std::make_unique<CRollOverButton>();
        const UINT* im = s.images[klass];
        try {
            if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, s.id) ||
                !button->LoadImages(im[0], im[1], im[2], im[3]))
                return;
            button->SetRollOverBitmap(s.rollOver[klass]);
        } catch (CException* e) {
            // MFC throws its exceptions by pointer, and the catcher has to free them through
            // Delete.
            e->Delete();
            return;
        }
        button->SizeToContent();
        // The back button's size, taken after it has been fitted to its image, is the unit in
        // which ArrangePanes places the whole button row.
        if (s.id == ID_BACK) {
            CRect size;
            button->GetWindowRect(&size);
            m_nButtonWidth = size.Width();
            m_nButtonHeight = size.Height();
        }
        button->EnableWindow(s.enabled);
        *s.button = std::move(button);
    }
}

// Makes the screen fonts and measures all 256 characters of each one, so that CharWidths can
// answer the layout from a table instead of a GDI call per text.
void CTableMainWin::CreateScreenFonts() {
    // Releases a DC left from an earlier call, so that the routine can be repeated.
    m_measureDC.DeleteDC();
    m_measureDC.CreateCompatibleDC(nullptr);
    const int base = ScreenBase();
    for (int i = 0; i < kScreenFonts; ++i) {
        const FontSpec& f = kScreenSpecs[i];
        MakeFont(m_screenFonts[i], &m_measureDC, "Arial",
                 (f.absolute ? f.points : base + f.points) * 10, f.weight, f.italic, f.underline);
    }
    for (int i = 0; i < kScreenFonts; ++i) {
        CFont* before = m_measureDC.SelectObject(&m_screenFonts[i]);
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            m_screenWidths[static_cast<size_t>(i)][static_cast<size_t>(c)] =
                m_measureDC.GetTextExtent(&ch, 1).cx;
        }
        // Puts the former font back, since GDI does not delete a font that is selected in a DC and
        // MakeFont deletes the old one on a repeat.
        m_measureDC.SelectObject(before);
    }
    m_bHaveWidths = TRUE;
    CFont* old = m_measureDC.SelectObject(&m_screenFonts[kRegular]);
    TEXTMETRIC tm{};
    m_measureDC.GetTextMetrics(&tm);
    // Line metrics come from the regular font alone. A height of 16 with descent 3 and external
    // leading 1 gives a line height of 17 and a height less descent of 13.
    m_screenMetrics.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    m_screenMetrics.heightLessDescent = tm.tmHeight - tm.tmDescent;
    m_screenMetrics.ascent = tm.tmAscent;
    m_screenMetrics.descent = tm.tmDescent;
    m_screenMetrics.externalLeading = tm.tmExternalLeading;
    m_screenMetrics.lineHeight2 = m_screenMetrics.lineHeight3 = m_screenMetrics.lineHeight;
    m_screenMetrics.charWidth = m_measureDC.GetTextExtent("A", 1).cx;
    m_measureDC.SelectObject(old);
}

// Maps a text style to a font slot; styles sharing a slot look the same. Style 0, style 5 and
// unknown numbers fall back to regular. The result must point into m_screenFonts, because
// CharWidths derives its index from the address.
CFont* CTableMainWin::GetFont(int nStyle) {
    switch (nStyle) {
    case 1:
    case 13:
    case 14:
    case 15:
        return &m_screenFonts[kBold];
    case 2:
        return &m_screenFonts[kItalic];
    case 3:
    case 4:
        return &m_screenFonts[kSmallBold];
    case 6:
        return &m_screenFonts[kLargeBold];
    case 7:
    case 8:
    case 9:
        return &m_screenFonts[kBoldPlus];
    case 10:
    case 11:
        return &m_screenFonts[kBoldPlus2];
    case 12:
        return &m_screenFonts[kItalicPlus];
    case 16:
        return &m_screenFonts[kUnderlined];
    default:
        return &m_screenFonts[kRegular];
    }
}

// Groups the styles exactly as GetFont does, so a style number that shares a font on the screen
// shares one on paper. The fonts have to be made by CreatePrintFonts first.
CFont* CTableMainWin::GetPrintFont(int nStyle) {
    switch (nStyle) {
    case 1:
    case 13:
    case 14:
    case 15:
        return &m_printFonts[kPrintBold];
    case 2:
        return &m_printFonts[kPrintItalic];
    case 3:
    case 4:
        return &m_printFonts[kPrintSmall];
    case 6:
        return &m_printFonts[kPrintLargeBold];
    case 7:
    case 8:
    case 9:
        return &m_printFonts[kPrintBoldMid];
    case 10:
    case 11:
        return &m_printFonts[kPrintBold2];
    case 12:
        return &m_printFonts[kPrintBoldItalic];
    case 16:
        return &m_printFonts[kPrintUnderlined];
    default:
        return &m_printFonts[kPrintRegular];
    }
}

// Measures on the printing DC when one is set, otherwise on the memory DC. DC and font are chosen
// by the same test, because a font sized for one resolution would give wrong widths on the other.
int CTableMainWin::TextWidth(int nStyle, const char* text, int nLength) {
    CDC* dc = m_pPrintDC ? m_pPrintDC : &m_measureDC;
    CFont* old = dc->SelectObject(m_pPrintDC ? GetPrintFont(nStyle) : GetFont(nStyle));
    const int w = nLength > 0 ? dc->GetTextExtent(text, nLength).cx : 0;
    dc->SelectObject(old);
    return w;
}

// The width table holds screen pixels, so while printing this returns null and the layout measures
// each text through TextWidth.
const int* CTableMainWin::CharWidths(int nStyle) {
    if (m_pPrintDC || !m_bHaveWidths)
        return nullptr;
    // GetFont returns an address inside m_screenFonts, so the subtraction gives the slot number,
    // which is also the row of the width table.
    return m_screenWidths[static_cast<size_t>(GetFont(nStyle) - m_screenFonts)].data();
}

// Makes the fonts for the current print job in the resolution of its DC, and does nothing without
// one. The layout may call it again with another base size; MakeFont replaces the fonts.
void CTableMainWin::CreatePrintFonts(int nBaseTenths) {
    if (!m_pPrintDC)
        return;
    CDC* dc = m_pPrintDC;
    const char* face = "Times New Roman";
    // The middle size stays at 10 points unless the base is 8. A base of 90 gives regular 9, large
    // bold 11, middle 10 and small 8 points.
    const int mid = nBaseTenths == 80 ? 80 : 100;
    MakeFont(m_printFonts[kPrintRegular], dc, face, nBaseTenths, FW_NORMAL, false, false);
    MakeFont(m_printFonts[kPrintItalic], dc, face, nBaseTenths, FW_NORMAL, true, false);
    MakeFont(m_printFonts[kPrintBold], dc, face, nBaseTenths, FW_BOLD, false, false);
    MakeFont(m_printFonts[kPrintLargeBold], dc, face, nBaseTenths + 20, FW_BOLD, false, false);
    MakeFont(m_printFonts[kPrintBoldMid], dc, face, mid, FW_BOLD, false, false);
    MakeFont(m_printFonts[kPrintSmall], dc, face, 80, FW_NORMAL, false, false);
    MakeFont(m_printFonts[kPrintSmallBold], dc, face, 80, FW_BOLD, false, false);
    MakeFont(m_printFonts[kPrintBold2], dc, face, mid, FW_BOLD, false, false);
    MakeFont(m_printFonts[kPrintBoldItalic], dc, face, mid, FW_BOLD, true, false);
    MakeFont(m_printFonts[kPrintUnderlined], dc, face, nBaseTenths, FW_NORMAL, false, true);
    // As on the screen, line height and baseline come from the regular font, whatever fonts a line
    // uses.
    CFont* old = dc->SelectObject(&m_printFonts[kPrintRegular]);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    m_printMetrics.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    m_printMetrics.heightLessDescent = tm.tmHeight - tm.tmDescent;
    m_printMetrics.ascent = tm.tmAscent;
    m_printMetrics.descent = tm.tmDescent;
    m_printMetrics.externalLeading = tm.tmExternalLeading;
    dc->SelectObject(old);
}

// Moves nothing itself; the panes and buttons follow the new size when Draw calls ArrangePanes.
void CTableMainWin::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
}

// WM_DESTROY reaches a parent before its children are destroyed, so the child objects can still
// take down their own windows here.
void CTableMainWin::OnDestroy() {
    m_pStickyFrame.reset();
    m_pTextPane.reset();
    m_pFootnotePane.reset();
    m_pBack.reset();
    m_pShowFootnotes.reset();
    m_pHideFootnotes.reset();
    m_pSticky.reset();
    m_bFootnotesHidden = FALSE;
    CWnd::OnDestroy();
}

// Reports the background as erased, because Draw fills it itself and a second fill would flicker.
BOOL CTableMainWin::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CTableMainWin::OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
}

void CTableMainWin::Draw(CDC* pDC) {
    CFullPaletteSelector palette(pDC, TRUE);
    if (m_bNotReady)
        return;
    // Placed before the fill, so that the background is painted around the panes' final positions.
    ArrangePanes();
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kBackground);
    // Hands the keyboard to the text pane; the test avoids focus messages on paints where it
    // already has it.
    if (m_pTextPane && m_pTextPane->m_hWnd && ::GetFocus() != m_pTextPane->m_hWnd)
        m_pTextPane->SetFocus();
}

// Computes every position afresh from the client size, the model's footnote flag and
// m_bFootnotesHidden. It runs on each paint as well as on opening a table, so it must be cheap and
// harmless to repeat.
void CTableMainWin::ArrangePanes() {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height() - kButtonStrip;
    auto show = [](CWnd* wnd, BOOL bShow) {
        if (wnd && wnd->m_hWnd)
            wnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    auto move = [](CWnd* wnd, int x, int y, int cx, int cy) {
        if (!wnd || !wnd->m_hWnd)
            return;
        CRect now;
        wnd->GetWindowRect(&now);
        // GetWindowRect gives screen coordinates, while MoveWindow and the wanted rectangle use
        // the parent's.
        wnd->GetParent()->ScreenToClient(&now);
        // A window already in place is left alone; moving it with a repaint on every paint would
        // only cause more painting.
        if (now != CRect(x, y, x + cx, y + cy))
            wnd->MoveWindow(x, y, cx, cy, TRUE);
    };
    if (m_pTable && m_pTable->m_bHasFootnotes) {
        if (m_bFootnotesHidden) {
            move(m_pTextPane.get(), 0, kButtonStrip, w, h);
            show(m_pShowFootnotes.get(), TRUE);
            show(m_pHideFootnotes.get(), FALSE);
        } else {
            const int text = h * 8 / 10;
            // Both shares round down and can lose a pixel together: a height of 403 gives 322 and
            // 80. The extra pixel in the pane's height below covers that gap.
            m_nFootnotePaneHeight = h * 2 / 10;
            move(m_pTextPane.get(), 0, kButtonStrip, w, text);
            move(m_pFootnotePane.get(), 0, kButtonStrip + text, w, m_nFootnotePaneHeight + 1);
            show(m_pShowFootnotes.get(), FALSE);
            show(m_pHideFootnotes.get(), TRUE);
        }
    } else {
        move(m_pTextPane.get(), 0, kButtonStrip, w, h);
        // The show button stays visible for a table without footnotes, but OnOpenTable has
        // disabled it.
        show(m_pShowFootnotes.get(), TRUE);
        show(m_pHideFootnotes.get(), FALSE);
        show(m_pFootnotePane.get(), FALSE);
    }
    // With a width of 600 and buttons 80 wide, the note button spans 404 to 431, the back button
    // starts at 441 and the footnote buttons at 521. Those two share one place, since one of them
    // is hidden at any time.
    const int bw = m_nButtonWidth, bh = m_nButtonHeight;
    move(m_pSticky.get(), w - 2 * bw - 36, bh - 17, 27, 17);
    move(m_pBack.get(), w - 2 * bw + 1, 0, bw, bh);
    move(m_pShowFootnotes.get(), w - bw + 1, 0, bw, bh);
    move(m_pHideFootnotes.get(), w - bw + 1, 0, bw, bh);
}

// Replaces the shown table by the document's current one. A request without a loaded document is
// freed and leaves the present table as it is.
LRESULT CTableMainWin::OnOpenTable(WPARAM, LPARAM lParam) {
    // The request is ours; the document stays the article window's.
    std::unique_ptr<CTableRequest> request(reinterpret_cast<CTableRequest*>(lParam));
    CArticleDocument* doc = request ? request->GetDocument() : nullptr;
    if (!doc || !doc->IsLoaded())
        return 0;
    // Holds back painting while the old model is taken down and the new one built.
    m_bNotReady = TRUE;
    if (IFeatureFrame* frame = OVGetFrame()) {
        frame->CollapseToolkit();
        frame->ShowMainWin(kWindowId, FALSE);
    }
    if (CToolkit* kit = Toolkit())
        kit->EnableButtons(TRUE, TRUE, FALSE, TRUE, TRUE);
    m_pDocument = doc;
    m_nTable = static_cast<short>(doc->GetCurrentTable() & 0xFFFF);
    // Reads m_pDocument and m_nTable, so both must be set before this call.
    SetStickyTopic();
    // Without this the assignment below would keep the old model alive until the new one is
    // finished, although both may refer to the same record buffer, whose text is rewritten by
    // building.
    m_pTable.reset();
    // The constructor lays the table out for the screen and calls back into this window for text
    // widths, so the results are ready to read below.
    m_pTable = std::make_unique<CArticleTable>(doc, m_nTable, *this);

    m_bNotReady = FALSE;
    m_bFootnotesHidden = FALSE;
    // Both panes count as empty until LoadTable and LoadFootnotes give them the new model.
    m_pTextPane->MarkNotReady();
    m_pFootnotePane->MarkNoModel();
    m_screenMetrics.table = m_nTable;
    for (CRect& r : m_screenMetrics.rects)
        r.SetRect(0, 0, 100, 20);
    m_screenMetrics.zero = 0;
    m_screenMetrics.screen = 1;

    CRect client;
    GetClientRect(&client);
    m_nClientWidth = client.Width();
    m_nClientHeight = client.Height() - kButtonStrip;
    m_nTableWidth = m_pTable->m_screenResults.tableWidth;
    m_nTextPaneHeight = m_nClientHeight;
    m_nFootnotePaneHeight = 0;
    // A centred table of width 500 in a client of 800 gets a margin of 150. One that is not
    // centred, or is at least as wide as the client, starts at 30.
    m_nLeftMargin = m_nTableWidth < m_nClientWidth && m_pTable->m_bCentre
                        ? (m_nClientWidth - m_nTableWidth) / 2
                        : 30;
    const BOOL footnotes = m_pTable->m_bHasFootnotes;
    if (m_pShowFootnotes)
        m_pShowFootnotes->EnableWindow(footnotes);
    if (m_pHideFootnotes)
        m_pHideFootnotes->EnableWindow(footnotes);
    if (footnotes) {
        m_pFootnotePane->ShowWindow(SW_SHOW);
        m_nTextPaneHeight = m_nClientHeight * 8 / 10;
        m_nFootnotePaneHeight = m_nClientHeight * 2 / 10;
    }
    // The panes take their places before they compute their ranges.
    ArrangePanes();
    if (footnotes)
        m_pFootnotePane->LoadFootnotes(m_pTable.get());
    m_crBackground = kBackground;
    m_pTextPane->LoadTable(m_pTable.get());
    // An empty range hides the scroll bar that an earlier table with footnotes may have left.
    if (!footnotes)
        m_pFootnotePane->SetScrollRange(SB_VERT, 0, 0, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    m_pTextPane->SetFocus();
    return 0;
}

// Tells the note frame which table is shown. Without a frame, a document or a reference there is
// no topic, and the note button is hidden.
void CTableMainWin::SetStickyTopic() {
    m_pStickyPosition.reset();
    if (!m_pStickyFrame || !m_pDocument || !m_pDocument->GetReference()) {
        m_bNoteExists = FALSE;
        if (m_pSticky && m_pSticky->m_hWnd)
            m_pSticky->ShowWindow(SW_HIDE);
        return;
    }
    // Note positions for tables start at 200, so table 3 gets 203.
    m_pStickyPosition = std::make_unique<CStickyPosition>(static_cast<WORD>(200 + m_nTable));
    CString title;
    std::unique_ptr<CStringArray> titles(m_pDocument->GetTableTitles());
    // A table number outside the title list leaves the title empty instead of reading past the
    // array.
    if (titles && m_nTable >= 0 && m_nTable < titles->GetSize())
        title = titles->GetAt(m_nTable);
    // The array belongs to this method: it is lent to the frame for the call and freed on return.
    std::unique_ptr<WORD[]> words(m_pStickyPosition->GetWords());
    m_pStickyFrame->SelectNoteAt(title, m_pDocument->GetReference()->GetRin(), words.get());
}

// The frame's answer: wParam is nonzero when a note exists. The WORD array in lParam is this
// window's to free, and that happens first so that no path leaks it.
LRESULT CTableMainWin::OnStickyNoteInfo(WPARAM wParam, LPARAM lParam) {
    delete[] reinterpret_cast<WORD*>(lParam);
    if (m_pSticky && m_pSticky->m_hWnd) {
        m_bNoteExists = wParam != 0;
        m_pSticky->ShowWindow(m_bNoteExists ? SW_SHOW : SW_HIDE);
        m_pSticky->EnableWindow(m_bNoteExists);
        if (m_pTextPane && m_pTextPane->m_hWnd)
            m_pTextPane->Invalidate(FALSE);
    }
    return 0;
}

// lParam carries the RIN of the article whose notes changed; changes to other articles are
// ignored.
LRESULT CTableMainWin::OnStickyNotesChanged(WPARAM, LPARAM lParam) {
    if (m_pDocument && m_pDocument->GetReference() &&
        m_pDocument->GetReference()->GetRin() == static_cast<long>(lParam))
        SetStickyTopic();
    return 0;
}

// The toolkit's note command takes the same path as the window's own button.
LRESULT CTableMainWin::OnStickyNote(WPARAM, LPARAM) {
    OnStickyNoteButton();
    return 0;
}

void CTableMainWin::OnStickyNoteButton() {
    if (m_pStickyFrame && m_pStickyFrame->m_hWnd)
        m_pStickyFrame->PostMessage(WM_STICKY_NEWNOTE, 0, 0);
}

// Gives the footnote pane its place at the bottom again; does nothing for a table without
// footnotes.
void CTableMainWin::OnShowFootnotes() {
    if (!m_pTable || !m_pTable->m_bHasFootnotes)
        return;
    m_bFootnotesHidden = FALSE;
    if (m_pHideFootnotes)
        m_pHideFootnotes->ShowWindow(SW_SHOW);
    if (m_pShowFootnotes)
        m_pShowFootnotes->ShowWindow(SW_HIDE);
    m_pFootnotePane->ShowWindow(SW_SHOW);
    CRect client;
    GetClientRect(&client);
    const int h = client.Height() - kButtonStrip;
    m_nTextPaneHeight = h * 8 / 10;
    m_nFootnotePaneHeight = h * 2 / 10;
    m_pFootnotePane->MoveWindow(0, kButtonStrip + m_nTextPaneHeight, client.Width(),
                                m_nFootnotePaneHeight + 1, TRUE);
    // The text pane still has its full height at this point; the paint requested here shortens it
    // through ArrangePanes.
    Invalidate();
}

// Gives the whole height below the button strip to the text pane; does nothing for a table without
// footnotes.
void CTableMainWin::OnHideFootnotes() {
    if (!m_pTable || !m_pTable->m_bHasFootnotes)
        return;
    m_bFootnotesHidden = TRUE;
    if (m_pHideFootnotes)
        m_pHideFootnotes->ShowWindow(SW_HIDE);
    if (m_pShowFootnotes)
        m_pShowFootnotes->ShowWindow(SW_SHOW);
    m_pFootnotePane->ShowWindow(SW_HIDE);
    CRect client;
    GetClientRect(&client);
    m_nTextPaneHeight = client.Height() - kButtonStrip;
    m_pTextPane->MoveWindow(0, kButtonStrip, client.Width(), m_nTextPaneHeight, TRUE);
    // Called after the move, so that the pane already has its new height when it reacts.
    m_pTextPane->OnFootnotesHidden();
    Invalidate();
}

// Asks the top-level window to open the article again. It works on a clone, so dropping positions
// below leaves the document's own reference unchanged.
void CTableMainWin::OnBackToArticle() {
    CReference* ref = m_pDocument ? m_pDocument->GetReference() : nullptr;
    std::unique_ptr<CReference> copy(ref ? ref->Clone() : nullptr);
    if (!copy)
        return;
    // Sections above 199 are the range that SetStickyTopic uses for tables. If the first position
    // has section 203 the whole list is dropped; with section 12 it is kept.
    CHitList* positions = copy->GetPositionList();
    if (positions && positions->GetSize() > 0 && positions->GetAt(0) &&
        positions->GetAt(0)->GetSection() > 199)
        copy->SetPositionList(nullptr);
    CWnd* frame = GetTopLevelParent();
    // The posted message takes over the clone, so ownership is released only when posting
    // succeeds; otherwise the unique_ptr deletes it.
    if (frame && frame->PostMessage(WM_OPEN_REFERENCE, kArticleWindowId,
                                    reinterpret_cast<LPARAM>(copy.get())))
        copy.release();
}

void CTableMainWin::Copy() {
    if (m_pTextPane && m_pTextPane->HasSelection())
        m_pTextPane->CopySelection();
}

// Uses the same condition as Copy, so the command is enabled exactly when Copy would act.
void CTableMainWin::OnUpdateCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pTextPane && m_pTextPane->HasSelection());
}

void CTableMainWin::SelectAll() {
    if (m_pTextPane)
        m_pTextPane->SelectAll();
}

// Depends on the pane alone, so the command is enabled even before a table is opened.
void CTableMainWin::OnUpdateSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pTextPane != nullptr);
}
