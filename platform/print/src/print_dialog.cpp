// PrintDlg: the print dialog and the print-setup dialog, drawn by the layer
// in the classic look (printer list, where it is, print range, copies, file
// name; orientation and paper), answered by the user or by a test.
#include "platform/print/src/devmode.h"
#include "platform/print/src/printer_device.h"

#include "platform/base/cp1252.h"
#include "platform/base/errors.h"
#include "platform/font/wintext.h"
#include "platform/user/combobox.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// Reported when PD_RETURNDEFAULT is asked for with blocks already supplied.
#define PDERR_RETDEFFAILURE 0x1003

namespace pl::print {

namespace {

// Answers waiting for dialogs, oldest first. Each dialog that opens takes one, including a setup
// dialog opened from the print dialog.
std::deque<PrintDialogAnswer> g_answers;
// One record per dialog opened, added while it initialises and so before any answer changes the
// choice.
std::vector<PrintDialogRecord> g_log;
// Called just before a queued answer is applied; a dialog without one does not call it.
std::function<void(HWND)> g_onShown;
constexpr UINT_PTR kAnswerTimer = 0x5044;

// The choice the dialogs edit, and what they were asked for.
struct Choice {
    PRINTDLG* pd = nullptr;
    bool setupOnly = false;
    std::vector<PrinterInfo> printers;
    // Index into printers, which is also the row in the printer list of both dialogs.
    size_t printer = 0;
    PageSetup setup;
    // The count being edited. Store decides whether it goes back through the DEVMODE or through
    // nCopies.
    int copies = 1;
    bool pages = false, selection = false;
    int from = 0, to = 0;
    std::string file;
    // Taken from the queue at WM_INITDIALOG and used up by the timer.
    std::optional<PrintDialogAnswer> answer;
    // There is no range check: the list must not be empty and the index must lie within it.
    const PrinterInfo& Printer() const { return printers[printer]; }
};

// One row of a dialog's layout, with position and size in dialog units. An id of -1 marks a
// control that no code looks up.
struct Control {
    const char* cls;
    const char* text;
    DWORD style;
    short x, y, cx, cy;
    int id;
};

constexpr DWORD kTab = WS_TABSTOP;
// SS_NOPREFIX shows an ampersand in a printer's location as it is, instead of underlining the next
// letter.
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
// The list is not sorted, so rows keep the order in which they are added and can serve as indices.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | kTab;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | kTab;
constexpr DWORD kGroup = BS_GROUPBOX;

// Rows are created in this order, which sets the tab order. A label must come right before its
// field for its access key to move there, and WS_GROUP on the first radio button and on the next
// field bounds the arrow-key group.
const Control kPrintControls[] = {
    {"BUTTON", "Printer", kGroup, 7, 4, 266, 46, -1},
    {"STATIC", "&Name:", SS_LEFT, 14, 18, 30, 8, -1},
    {"COMBOBOX", "", kCombo | WS_GROUP, 46, 16, 160, 80, PD_IDC_PRINTER},
    {"BUTTON", "&Setup...", BS_PUSHBUTTON | kTab, 212, 15, 54, 14, PD_IDC_SETUP},
    {"STATIC", "Where:", SS_LEFT, 14, 34, 30, 8, -1},
    {"STATIC", "", kLabel, 46, 34, 220, 8, PD_IDC_WHERE},
    {"BUTTON", "Print range", kGroup, 7, 54, 150, 60, -1},
    {"BUTTON", "&All", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 14, 66, 60, 10, PD_IDC_ALL},
    {"BUTTON", "S&election", BS_AUTORADIOBUTTON, 14, 80, 60, 10, PD_IDC_SELECTION},
    {"BUTTON", "&Pages", BS_AUTORADIOBUTTON, 14, 94, 34, 10, PD_IDC_PAGES},
    {"STATIC", "&from:", SS_LEFT, 52, 95, 18, 8, -1},
    {"EDIT", "", kEdit | ES_NUMBER | WS_GROUP, 72, 93, 26, 12, PD_IDC_FROM},
    {"STATIC", "&to:", SS_LEFT, 104, 95, 12, 8, -1},
    {"EDIT", "", kEdit | ES_NUMBER, 120, 93, 26, 12, PD_IDC_TO},
    {"BUTTON", "Copies", kGroup, 163, 54, 110, 60, -1},
    {"STATIC", "Number of &copies:", SS_LEFT, 170, 70, 62, 8, -1},
    {"EDIT", "", kEdit | ES_NUMBER | WS_GROUP, 234, 68, 30, 12, PD_IDC_COPIES},
    {"STATIC", "&File name:", SS_LEFT, 7, 124, 40, 8, -1},
    {"EDIT", "", kEdit | WS_GROUP, 48, 122, 225, 12, PD_IDC_FILE},
    {"BUTTON", "OK", BS_DEFPUSHBUTTON | kTab | WS_GROUP, 169, 142, 50, 14, IDOK},
    {"BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 223, 142, 50, 14, IDCANCEL},
};

// The same ordering rules hold here. There is no file name field, which ShowPrinter allows for.
const Control kSetupControls[] = {
    {"BUTTON", "Printer", kGroup, 7, 4, 266, 40, -1},
    {"COMBOBOX", "", kCombo | WS_GROUP, 14, 16, 252, 80, PD_IDC_PRINTER},
    {"STATIC", "", kLabel, 14, 31, 252, 8, PD_IDC_WHERE},
    {"BUTTON", "Orientation", kGroup, 7, 48, 130, 54, -1},
    {"BUTTON", "P&ortrait", BS_AUTORADIOBUTTON | WS_GROUP | kTab, 48, 62, 80, 10, PD_IDC_PORTRAIT},
    {"BUTTON", "L&andscape", BS_AUTORADIOBUTTON, 48, 80, 80, 10, PD_IDC_LANDSCAPE},
    {"BUTTON", "Paper", kGroup, 143, 48, 130, 54, -1},
    {"STATIC", "Si&ze:", SS_LEFT, 150, 64, 20, 8, -1},
    {"COMBOBOX", "", kCombo | WS_GROUP, 172, 62, 94, 60, PD_IDC_PAPER},
    {"BUTTON", "OK", BS_DEFPUSHBUTTON | kTab | WS_GROUP, 169, 110, 50, 14, IDOK},
    {"BUTTON", "Cancel", BS_PUSHBUTTON | kTab, 223, 110, 50, 14, IDCANCEL},
};

// The orientation picture of the setup dialog, in dialog units.
constexpr RECT kPagePicture{14, 58, 40, 96};

// A dialog template with no items (the controls are made at WM_INITDIALOG).
std::vector<WORD> Template(const char* title, short cx, short cy) {
    // Builds the in-memory layout DialogBoxIndirectParam expects: style, extended style, item
    // count, position, size, menu, class, title and font. The order and widths are fixed by
    // Windows.
    std::vector<WORD> t;
    // Double words are stored low word first.
    auto dword = [&t](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    auto text = [&t](const char* s) {
        for (; *s; ++s)
            t.push_back(static_cast<WORD>(Cp1252ToUnicode(static_cast<unsigned char>(*s))));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
    dword(0);
    // In order: no items, x and y of zero, the size, then no menu and the standard dialog class.
    t.insert(t.end(), {0, 0, 0, static_cast<WORD>(cx), static_cast<WORD>(cy), 0, 0});
    text(title);
    // The point size and face name must be present because the style includes DS_SETFONT.
    t.push_back(8);
    text("MS Sans Serif");
    return t;
}

// Creates the rows as child windows, turning dialog units into pixels through the dialog's font.
void MakeControls(HWND dlg, const Control* c, size_t n) {
    HFONT font = reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
    for (size_t i = 0; i < n; ++i) {
        RECT r{c[i].x, c[i].y, c[i].x + c[i].cx, c[i].y + c[i].cy};
        MapDialogRect(dlg, &r);
        HWND h = CreateWindowEx(0, c[i].cls, c[i].text, c[i].style | WS_CHILD | WS_VISIBLE, r.left,
                                r.top, r.right - r.left, r.bottom - r.top, dlg,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(c[i].id)), nullptr,
                                nullptr);
        // Windows created by hand start with the system font, so each one is given the dialog's.
        if (h && font)
            SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// Text beyond 511 characters is cut off.
std::string ItemText(HWND dlg, int id) {
    char buf[512];
    GetDlgItemText(dlg, id, buf, sizeof(buf));
    return buf;
}

// Null until WM_INITDIALOG has stored the pointer; other messages arrive before that, so
// DialogProc has to check.
Choice* ChoiceOf(HWND dlg) {
    return reinterpret_cast<Choice*>(GetWindowLongPtr(dlg, DWLP_USER));
}

void FillPrinters(HWND dlg, Choice& c) {
    SendDlgItemMessage(dlg, PD_IDC_PRINTER, CB_RESETCONTENT, 0, 0);
    for (const PrinterInfo& p : c.printers) {
        // The suffix is for display only. Printers are matched by index or by PrinterInfo::name,
        // never by this label.
        std::string label = p.isDefault ? p.name + " (default)" : p.name;
        SendDlgItemMessage(dlg, PD_IDC_PRINTER, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(label.c_str()));
    }
    SendDlgItemMessage(dlg, PD_IDC_PRINTER, CB_SETCURSEL, c.printer, 0);
}

// The controls that follow the chosen printer.
void ShowPrinter(HWND dlg, Choice& c) {
    const PrinterInfo& p = c.Printer();
    SetDlgItemText(dlg, PD_IDC_WHERE, p.where.c_str());
    // Only the print dialog has this field, and it is enabled only for printers that write to a
    // file.
    if (HWND file = GetDlgItem(dlg, PD_IDC_FILE))
        EnableWindow(file, p.toFile);
}

// Makes the given row the chosen printer and updates the controls. It serves user selection,
// queued answers and the return from the setup dialog; an index out of range changes nothing.
void PickPrinter(HWND dlg, Choice& c, size_t index) {
    if (index >= c.printers.size())
        return;
    // The resolution is replaced only when the two printers differ. If a DEVMODE asked for 600 on
    // a 300 dpi printer, moving to another 300 dpi printer keeps 600, while moving to a 1200 dpi
    // one sets 1200.
    if (c.printers[index].dpi != c.Printer().dpi)
        c.setup.dpi = c.printers[index].dpi;
    c.printer = index;
    // CB_SETCURSEL sends no CBN_SELCHANGE, so this does not come back here through WM_COMMAND.
    SendDlgItemMessage(dlg, PD_IDC_PRINTER, CB_SETCURSEL, index, 0);
    ShowPrinter(dlg, c);
}

// The controls must exist before anything is filled in, as the dialog template has none.
void InitPrint(HWND dlg, Choice& c) {
    MakeControls(dlg, kPrintControls, std::size(kPrintControls));
    FillPrinters(dlg, c);
    ShowPrinter(dlg, c);
    DWORD f = c.pd->Flags;
    EnableWindow(GetDlgItem(dlg, PD_IDC_SELECTION), !(f & PD_NOSELECTION));
    for (int id : {PD_IDC_PAGES, PD_IDC_FROM, PD_IDC_TO})
        EnableWindow(GetDlgItem(dlg, id), !(f & PD_NOPAGENUMS));
    // If the caller set both flags, the page range wins over the selection.
    int range = c.pages ? PD_IDC_PAGES : (c.selection ? PD_IDC_SELECTION : PD_IDC_ALL);
    CheckRadioButton(dlg, PD_IDC_ALL, PD_IDC_PAGES, range);
    if (!(f & PD_NOPAGENUMS)) {
        SetDlgItemInt(dlg, PD_IDC_FROM, static_cast<UINT>(c.from), FALSE);
        SetDlgItemInt(dlg, PD_IDC_TO, static_cast<UINT>(c.to), FALSE);
    }
    SetDlgItemInt(dlg, PD_IDC_COPIES, static_cast<UINT>(c.copies), FALSE);
    SetDlgItemText(dlg, PD_IDC_FILE, c.file.c_str());
}

// Marks the button that matches the setup and has only the picture area repainted, which leads to
// PaintPage through WM_PAINT.
void ShowOrientation(HWND dlg, Choice& c) {
    CheckRadioButton(dlg, PD_IDC_PORTRAIT, PD_IDC_LANDSCAPE,
                     c.setup.orientation == DMORIENT_LANDSCAPE ? PD_IDC_LANDSCAPE
                                                               : PD_IDC_PORTRAIT);
    RECT r = kPagePicture;
    MapDialogRect(dlg, &r);
    InvalidateRect(dlg, &r, TRUE);
}

void InitSetup(HWND dlg, Choice& c) {
    MakeControls(dlg, kSetupControls, std::size(kSetupControls));
    FillPrinters(dlg, c);
    ShowPrinter(dlg, c);
    for (short paper : Papers())
        SendDlgItemMessage(dlg, PD_IDC_PAPER, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(PaperName(paper)));
    const auto& papers = Papers();
    // The position in Papers() equals the row in the list. A paper that is not found gives an
    // index past the end, which leaves the list without a selection; TakeSetup then keeps the old
    // paper.
    auto at = std::find(papers.begin(), papers.end(), c.setup.paper) - papers.begin();
    SendDlgItemMessage(dlg, PD_IDC_PAPER, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ShowOrientation(dlg, c);
}

// A sheet with a large "A" on it, upright or on its side.
void PaintPage(HWND dlg, HDC hdc, const Choice& c) {
    RECT r = kPagePicture;
    MapDialogRect(dlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // The sheet is 3:4 within the picture area. For an area of 52 by 76 pixels, portrait gives 39
    // by 57 and landscape 52 by 39, centred in both cases.
    int pw = c.setup.orientation == DMORIENT_LANDSCAPE ? w : w * 3 / 4;
    int ph = c.setup.orientation == DMORIENT_LANDSCAPE ? w * 3 / 4 : h * 3 / 4;
    int x = r.left + (w - pw) / 2, y = r.top + (h - ph) / 2;
    HGDIOBJ ob = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ op = SelectObject(hdc, GetStockObject(BLACK_PEN));
    Rectangle(hdc, x, y, x + pw, y + ph);
    // A negative height asks for character height rather than cell height, here two thirds of the
    // sheet.
    HFONT f = CreateFont(-ph * 2 / 3, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_ROMAN,
                         "Times New Roman");
    HGDIOBJ of = SelectObject(hdc, f);
    SetBkMode(hdc, TRANSPARENT);
    RECT page{x, y, x + pw, y + ph};
    DrawText(hdc, "A", 1, &page, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The font has to be out of the device context before it is deleted; the stock brush and pen
    // are only put back.
    SelectObject(hdc, of);
    DeleteObject(f);
    SelectObject(hdc, op);
    SelectObject(hdc, ob);
}

// Returns 1 to 9999, or 0 for an empty, unreadable or out-of-range entry.
int CopiesOf(HWND dlg) {
    BOOL ok = FALSE;
    UINT v = GetDlgItemInt(dlg, PD_IDC_COPIES, &ok, FALSE);
    return ok && v >= 1 && v <= 9999 ? static_cast<int>(v) : 0;
}

// Reads the print dialog's controls into the choice; false (after saying
// why) when a value will not do.
bool TakePrint(HWND dlg, Choice& c) {
    int copies = CopiesOf(dlg);
    if (!copies) {
        MessageBox(dlg, "Enter a number of copies from 1 to 9999.", "Print",
                   MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dlg, PD_IDC_COPIES));
        return false;
    }
    bool pages = IsDlgButtonChecked(dlg, PD_IDC_PAGES) == BST_CHECKED;
    // When no page range is chosen, the earlier numbers are kept and the two fields are not
    // checked.
    int from = c.from, to = c.to;
    if (pages) {
        BOOL okFrom = FALSE, okTo = FALSE;
        from = static_cast<int>(GetDlgItemInt(dlg, PD_IDC_FROM, &okFrom, FALSE));
        to = static_cast<int>(GetDlgItemInt(dlg, PD_IDC_TO, &okTo, FALSE));
        // A maximum below the minimum is raised to it, so limits of 1 and 0 allow page 1 only.
        int lo = c.pd->nMinPage, hi = std::max<int>(c.pd->nMaxPage, c.pd->nMinPage);
        if (!okFrom || !okTo || from > to || from < lo || to > hi) {
            std::string text = "This value is not in the page range.\nEnter a number between " +
                               std::to_string(lo) + " and " + std::to_string(hi) + ".";
            MessageBox(dlg, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(dlg, PD_IDC_FROM));
            return false;
        }
    }
    std::string file = ItemText(dlg, PD_IDC_FILE);
    if (c.Printer().toFile && OutputHostPath(file).empty()) {
        MessageBox(dlg, "Enter the name of the file to print into.", "Print",
                   MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dlg, PD_IDC_FILE));
        return false;
    }
    // Nothing is written to the choice until every check has passed, so a refused OK leaves it
    // unchanged.
    c.copies = copies;
    c.pages = pages;
    c.selection = IsDlgButtonChecked(dlg, PD_IDC_SELECTION) == BST_CHECKED;
    c.from = from;
    c.to = to;
    c.file = file;
    return true;
}

// Reads orientation and paper. It runs on OK and also on each orientation click, so that the
// picture can follow.
void TakeSetup(HWND dlg, Choice& c) {
    c.setup.orientation = IsDlgButtonChecked(dlg, PD_IDC_LANDSCAPE) == BST_CHECKED
                              ? DMORIENT_LANDSCAPE
                              : DMORIENT_PORTRAIT;
    // No selection gives a negative value, and the paper stays as it was.
    LRESULT paper = SendDlgItemMessage(dlg, PD_IDC_PAPER, CB_GETCURSEL, 0, 0);
    if (paper >= 0 && static_cast<size_t>(paper) < Papers().size())
        c.setup.paper = Papers()[static_cast<size_t>(paper)];
}

// Declared ahead because DialogProc opens the setup dialog through it, while its definition needs
// both dialog procedures.
INT_PTR RunDialog(Choice& c, bool setup, HWND owner);

// A queued answer, given through the controls as a user would.
void GiveAnswer(HWND dlg, Choice& c, bool setup) {
    // The answer is moved out first, so it cannot be applied twice if messages are handled during
    // the calls below.
    PrintDialogAnswer a = *c.answer;
    c.answer.reset();
    if (g_onShown)
        g_onShown(dlg);
    // A name that matches no printer leaves the current one chosen.
    if (!a.printer.empty())
        for (size_t i = 0; i < c.printers.size(); ++i)
            if (c.printers[i].name == a.printer)
                PickPrinter(dlg, c, i);
    if (setup) {
        if (a.orientation)
            CheckRadioButton(dlg, PD_IDC_PORTRAIT, PD_IDC_LANDSCAPE,
                             a.orientation == DMORIENT_LANDSCAPE ? PD_IDC_LANDSCAPE
                                                                 : PD_IDC_PORTRAIT);
        const auto& papers = Papers();
        // A paper that is not in the list, such as 0, leaves the selection alone.
        if (auto at = std::find(papers.begin(), papers.end(), a.paper); at != papers.end())
            SendDlgItemMessage(dlg, PD_IDC_PAPER, CB_SETCURSEL,
                               static_cast<WPARAM>(at - papers.begin()), 0);
    } else {
        if (a.copies)
            SetDlgItemInt(dlg, PD_IDC_COPIES, static_cast<UINT>(a.copies), FALSE);
        // Either number selects the page range and both fields are then filled. From 2 with to
        // left at 0 is therefore refused by TakePrint like the same typed entry.
        if (a.fromPage || a.toPage) {
            CheckRadioButton(dlg, PD_IDC_ALL, PD_IDC_PAGES, PD_IDC_PAGES);
            SetDlgItemInt(dlg, PD_IDC_FROM, static_cast<UINT>(a.fromPage), FALSE);
            SetDlgItemInt(dlg, PD_IDC_TO, static_cast<UINT>(a.toPage), FALSE);
        }
        if (!a.file.empty())
            SetDlgItemText(dlg, PD_IDC_FILE, a.file.c_str());
    }
    // Any result other than IDOK presses Cancel.
    int id = a.result == IDOK ? IDOK : IDCANCEL;
    // Sent as a button click so that it passes through the same checks as a user's OK.
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Shared by both dialogs, with setup telling them apart. WM_INITDIALOG stores the choice,
// WM_COMMAND edits it, and OK reads the controls back before closing.
INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, bool setup) {
    Choice* c = ChoiceOf(dlg);
    switch (msg) {
    case WM_INITDIALOG: {
        c = reinterpret_cast<Choice*>(lp);
        // The choice lives with RunDialog's caller, which waits for the modal dialog, so the
        // pointer stays valid while the window exists.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        if (setup)
            InitSetup(dlg, *c);
        else
            InitPrint(dlg, *c);
        std::vector<std::string> names;
        for (const PrinterInfo& p : c->printers)
            names.push_back(p.name);
        g_log.push_back(PrintDialogRecord{setup, c->pd->Flags, names, c->Printer().name});
        if (!g_answers.empty()) {
            c->answer = g_answers.front();
            g_answers.pop_front();
            // The short delay lets initialisation finish, so the answer arrives through the
            // message loop and not inside WM_INITDIALOG.
            SetTimer(dlg, kAnswerTimer, 10, nullptr);
        }
        SetFocus(GetDlgItem(dlg, PD_IDC_PRINTER));
        // FALSE keeps the dialog manager from replacing the focus just set.
        return FALSE;
    }
    case WM_TIMER:
        if (wp != kAnswerTimer || !c)
            return FALSE;
        // Timers repeat until they are killed, and one tick is enough.
        KillTimer(dlg, kAnswerTimer);
        if (c->answer)
            GiveAnswer(dlg, *c, setup);
        return TRUE;
    case WM_PAINT:
        // The print dialog has no picture, so its painting is left to the default handling.
        if (!setup || !c)
            return FALSE;
        {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(dlg, &ps);
            PaintPage(dlg, hdc, *c);
            EndPaint(dlg, &ps);
        }
        return TRUE;
    case WM_COMMAND: {
        if (!c)
            return FALSE;
        int id = LOWORD(wp), code = HIWORD(wp);
        if (id == PD_IDC_PRINTER && code == CBN_SELCHANGE) {
            LRESULT sel = SendDlgItemMessage(dlg, PD_IDC_PRINTER, CB_GETCURSEL, 0, 0);
            if (sel >= 0)
                PickPrinter(dlg, *c, static_cast<size_t>(sel));
            return TRUE;
        }
        if (setup && (id == PD_IDC_PORTRAIT || id == PD_IDC_LANDSCAPE) && code == BN_CLICKED) {
            TakeSetup(dlg, *c);
            ShowOrientation(dlg, *c);
            return TRUE;
        }
        if (!setup && id == PD_IDC_SETUP && code == BN_CLICKED) {
            // The setup dialog works on a copy, so Cancel throws its changes away. The copy starts
            // without an answer and takes its own from the queue.
            Choice inner = *c;
            inner.answer.reset();
            if (RunDialog(inner, true, dlg) == IDOK) {
                // The index is set before PickPrinter, which then compares the printer with itself
                // and leaves the resolution from the setup dialog alone; the call only refreshes
                // the controls.
                c->printer = inner.printer;
                c->setup = inner.setup;
                PickPrinter(dlg, *c, c->printer);
            }
            return TRUE;
        }
        if (id == IDOK && code == BN_CLICKED) {
            if (setup)
                TakeSetup(dlg, *c);
            else if (!TakePrint(dlg, *c))
                return TRUE;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL && code == BN_CLICKED) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// A dialog procedure has no parameter for the kind of dialog, so each kind has its own thin entry
// point.
INT_PTR CALLBACK PrintProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    return DialogProc(dlg, msg, wp, lp, false);
}
INT_PTR CALLBACK SetupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    return DialogProc(dlg, msg, wp, lp, true);
}

INT_PTR RunDialog(Choice& c, bool setup, HWND owner) {
    // The template must stay alive for the whole call below, which returns only when the dialog
    // closes.
    std::vector<WORD> t = setup ? Template("Print Setup", 280, 132) : Template("Print", 280, 162);
    // A test's answer for this dialog is taken when it opens.
    return DialogBoxIndirectParam(nullptr, reinterpret_cast<const DLGTEMPLATE*>(t.data()), owner,
                                  setup ? SetupProc : PrintProc, reinterpret_cast<LPARAM>(&c));
}

// The choice a PRINTDLG starts from: its blocks, else the default printer.
Choice StartingChoice(PRINTDLG* pd) {
    Choice c;
    c.pd = pd;
    c.setupOnly = (pd->Flags & PD_PRINTSETUP) != 0;
    c.printers = Printers();
    // Without a default printer the first one stays chosen.
    for (size_t i = 0; i < c.printers.size(); ++i)
        if (c.printers[i].isDefault)
            c.printer = i;
    DeviceNames names;
    // A device name that matches a printer overrides the default; an unknown name leaves it.
    if (ReadDevNames(pd->hDevNames, names))
        for (size_t i = 0; i < c.printers.size(); ++i)
            if (c.printers[i].name == names.device)
                c.printer = i;
    // The printer's resolution comes first so that a DEVMODE can override it.
    c.setup.dpi = c.Printer().dpi;
    DEVMODE mode;
    if (ReadDevMode(pd->hDevMode, mode))
        ApplyDevMode(mode, c.setup);
    // The caller's flag says which count to trust. An nCopies of 0 is raised to 1.
    c.copies = (pd->Flags & PD_USEDEVMODECOPIES) ? c.setup.copies : std::max<int>(1, pd->nCopies);
    c.pages = (pd->Flags & PD_PAGENUMS) != 0;
    c.selection = (pd->Flags & PD_SELECTION) != 0;
    c.from = pd->nFromPage;
    c.to = pd->nToPage;
    c.file = c.Printer().toFile && !names.output.empty() ? names.output : DefaultOutputName();
    return c;
}

// Hands the choice back through the PRINTDLG.
bool Store(PRINTDLG* pd, const Choice& c) {
    PageSetup setup = c.setup;
    bool devCopies = (pd->Flags & PD_USEDEVMODECOPIES) != 0;
    // The count is reported in one place and the other says 1, so a program using both does not
    // multiply them. Three copies give dmCopies 3 and nCopies 1 with the flag, and dmCopies 1 and
    // nCopies 3 without it.
    setup.copies = devCopies ? c.copies : 1;
    const PrinterInfo& p = c.Printer();
    DEVMODE mode = MakeDevMode(p, setup);
    std::string output = p.toFile ? c.file : "";
    HGLOBAL m = StoreDevMode(pd->hDevMode, mode);
    HGLOBAL n = StoreDevNames(pd->hDevNames, DeviceNames{"winspool", p.name, output, p.isDefault});
    if (!m || !n) {
        SetCommDlgExtendedError(CDERR_MEMALLOCFAILURE);
        return false;
    }
    // Rewriting a block can change its handle, so the caller's old values are replaced.
    pd->hDevMode = m;
    pd->hDevNames = n;
    // For setup alone only the two blocks are returned; copies, flags and hDC stay as the caller
    // set them.
    if (c.setupOnly)
        return true;
    pd->nCopies = static_cast<WORD>(devCopies ? 1 : c.copies);
    // The caller's starting flags are cleared so that only the final choice is reported.
    pd->Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE);
    if (c.pages) {
        pd->Flags |= PD_PAGENUMS;
        pd->nFromPage = static_cast<WORD>(c.from);
        pd->nToPage = static_cast<WORD>(c.to);
    } else if (c.selection) {
        pd->Flags |= PD_SELECTION;
    }
    if (p.toFile)
        pd->Flags |= PD_PRINTTOFILE;
    pd->hDC = nullptr;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // The context is created with the DEVMODE just stored, so it matches the returned blocks.
        pd->hDC = CreateDC("winspool", p.name.c_str(), output.c_str(), &mode);
        if (!pd->hDC)
            SetCommDlgExtendedError(PDERR_CREATEICFAILURE);
    }
    return true;
}

} // namespace

// Adds to the end of the queue; call it once for each dialog expected to open.
void AnswerNextPrintDialog(PrintDialogAnswer answer) {
    g_answers.push_back(std::move(answer));
}
const std::vector<PrintDialogRecord>& PrintDialogLog() {
    return g_log;
}
// Drops the unused answers and the hook as well as the log, so that nothing carries over to the
// next test.
void ClearPrintDialogLog() {
    g_log.clear();
    g_answers.clear();
    g_onShown = nullptr;
}
// There is one hook at a time, and a new one replaces it.
void OnPrintDialogShown(std::function<void(HWND)> f) {
    g_onShown = std::move(f);
}

} // namespace pl::print

using namespace pl::print;

// Builds a choice from the caller's structure, runs the dialog on it and writes the result back.
// The structure is not changed before Store, so Cancel leaves it as it was.
BOOL PrintDlg(LPPRINTDLG pd) {
    // Cleared first, so that after a plain Cancel the caller reads 0 and not an earlier call's
    // error.
    pl::SetCommDlgExtendedError(0);
    if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
        pl::SetCommDlgExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (pd->Flags & PD_RETURNDEFAULT) {
        // The default printer's blocks, without a dialog; none may be given.
        if (pd->hDevMode || pd->hDevNames) {
            pl::SetCommDlgExtendedError(PDERR_RETDEFFAILURE);
            return FALSE;
        }
        Choice c = StartingChoice(pd);
        // Store stops after the blocks when setupOnly is set, so it is cleared if a device context
        // is wanted too.
        c.setupOnly = !(pd->Flags & (PD_RETURNDC | PD_RETURNIC));
        return Store(pd, c) ? TRUE : FALSE;
    }
    Choice c = StartingChoice(pd);
    INT_PTR r = RunDialog(c, c.setupOnly, pd->hwndOwner);
    if (r != IDOK)
        return FALSE;
    return Store(pd, c) ? TRUE : FALSE;
}
