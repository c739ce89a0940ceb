/*
 * Builds the notepad's frame window in code and carries out its commands, with the menu, keys,
 * buttons, status panes and dialog templates all made at run time. LoadFrame prepares the menu and
 * accelerators and then creates the window; OnCreate runs inside that step and makes the children
 * and links them to the document. The link lasts until PostNcDestroy clears it. Two flags decide
 * which bars are shown, and RecalcLayout must run after either changes. The search text,
 * replacement and case choice are kept in the frame, so Find, Find Next and Replace all work from
 * the same values.
 */
#include "companions/notepad/MainFrm.h"

#include "companions/notepad/PadCommands.h"
#include "platform/afx/win/afx_print.h"
#include "platform/user/menus.h"
#include "platform/user/template_writer.h"

#include <algorithm>
#include <array>

namespace {

// NotFound puts the searched text in place of %1.
constexpr char kNotFound[] = "Cannot find \"%1\".";

// A button's id is a menu command id, so a press reaches the same handler as the menu item.
struct ToolbarButton {
    UINT id; // 0: a gap
    const char* text;
};
// New, Open, Save, a gap, Cut, Copy, Paste, a gap, Print, About.
constexpr std::array<ToolbarButton, 10> kToolbar = {{{ID_FILE_NEW, "New"},
                                                     {ID_FILE_OPEN, "Open"},
                                                     {ID_FILE_SAVE, "Save"},
                                                     {0, nullptr},
                                                     {ID_EDIT_CUT, "Cut"},
                                                     {ID_EDIT_COPY, "Copy"},
                                                     {ID_EDIT_PASTE, "Paste"},
                                                     {0, nullptr},
                                                     {ID_FILE_PRINT, "Print"},
                                                     {ID_APP_ABOUT, "?"}}};
constexpr int kButtonWidth = 44, kButtonHeight = 22, kGap = 8, kBarPad = 3;
// This list and the key list below are paired by index, and entry i belongs to status pane i + 1,
// because pane 0 holds the message.
constexpr std::array<const char*, 3> kIndicators = {"CAP", "NUM", "SCRL"};
constexpr std::array<int, 3> kIndicatorKeys = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
constexpr int kIndicatorWidth = 40;

void Append(CMenu& menu, UINT id, const char* text) {
    menu.AppendMenu(MF_STRING, id, text);
}

} // namespace

// Close runs the same handler as New, and both pane commands run OnNextPane, so a change to either
// handler changes two commands. The recent-file range covers four ids, as many as SetRecentFiles
// fills.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SETFOCUS()
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_CLOSE, OnFileNew)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 3, OnRecentFile)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_COMMAND(ID_EDIT_FIND, OnEditFind)
ON_COMMAND(ID_EDIT_REPEAT, OnEditRepeat)
ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolbar)
ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
ON_COMMAND(ID_NEXT_PANE, OnNextPane)
ON_COMMAND(ID_PREV_PANE, OnNextPane)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewToolbar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
END_MESSAGE_MAP()

BOOL CMainFrame::LoadFrame() {
    // The menu has to be finished before CreateEx below, which takes its handle.
    m_menu.CreateMenu();
    CMenu file, edit, view, help;
    file.CreatePopupMenu();
    Append(file, ID_FILE_NEW, "&New\tCtrl+N");
    Append(file, ID_FILE_OPEN, "&Open...\tCtrl+O");
    Append(file, ID_FILE_CLOSE, "&Close");
    Append(file, ID_FILE_SAVE, "&Save\tCtrl+S");
    Append(file, ID_FILE_SAVE_AS, "Save &As...");
    file.AppendMenu(MF_SEPARATOR);
    Append(file, ID_FILE_PRINT, "&Print...\tCtrl+P");
    Append(file, ID_FILE_PRINT_SETUP, "P&rint Setup...");
    file.AppendMenu(MF_SEPARATOR);
    // This greyed item holds the place of the recent files. SetRecentFiles finds that place by
    // counting separators, so adding or removing one above it would move the list.
    file.AppendMenu(MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
    file.AppendMenu(MF_SEPARATOR);
    Append(file, ID_APP_EXIT, "E&xit\tAlt+F4");
    edit.CreatePopupMenu();
    Append(edit, ID_EDIT_UNDO, "&Undo\tCtrl+Z");
    edit.AppendMenu(MF_SEPARATOR);
    Append(edit, ID_EDIT_CUT, "Cu&t\tCtrl+X");
    Append(edit, ID_EDIT_COPY, "&Copy\tCtrl+C");
    Append(edit, ID_EDIT_PASTE, "&Paste\tCtrl+V");
    Append(edit, ID_EDIT_CLEAR, "Delete\tDel");
    edit.AppendMenu(MF_SEPARATOR);
    Append(edit, ID_EDIT_FIND, "&Find...");
    Append(edit, ID_EDIT_REPEAT, "Find &Next\tF3");
    Append(edit, ID_EDIT_REPLACE, "&Replace...");
    edit.AppendMenu(MF_SEPARATOR);
    Append(edit, ID_EDIT_SELECT_ALL, "Select &All");
    view.CreatePopupMenu();
    Append(view, ID_VIEW_TOOLBAR, "&Toolbar");
    Append(view, ID_VIEW_STATUS_BAR, "&Status Bar");
    help.CreatePopupMenu();
    Append(help, ID_APP_ABOUT, "&About Notepad...");
    // Once appended, a popup belongs to the menu bar. Detach stops the local CMenu from destroying
    // it when this function ends. File must stay first, because SetRecentFiles looks for it at
    // position 0.
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(edit.Detach()), "&Edit");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&View");
    m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(help.Detach()), "&Help");

    // With FVIRTKEY a letter stands for the key, so Caps Lock makes no difference. Undo, Cut, Copy
    // and Paste each have two key combinations. Plain Delete has no entry, so the key goes on to
    // the window with the focus.
    ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},   {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},  {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT},
        {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},  {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
        {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},   {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
        {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},  {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
        {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE}, {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
        {FVIRTKEY, VK_F3, ID_EDIT_REPEAT},         {FVIRTKEY, VK_F6, ID_NEXT_PANE},
        {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},  {FVIRTKEY | FSHIFT, VK_F1, ID_CONTEXT_HELP},
    };
    m_hAccelTable = CreateAcceleratorTable(keys, static_cast<int>(std::size(keys)));

    const CString title = m_doc.GetTitle() + " - " + kPadTitle;
    // OnCreate runs before CreateEx returns. If it answers -1, creation fails and LoadFrame
    // returns FALSE.
    if (!CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, m_menu.GetSafeHmenu(), nullptr))
        return FALSE;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT) {
    // The first part that fails stops the rest, and -1 refuses the window. The document is given
    // the view only after all the parts exist.
    if (!m_view.Create(this) || !CreateToolbar() || !CreateStatusBar())
        return -1;
    m_doc.SetView(&m_view, this);
    // A list set before the window existed was only stored, so it is put into the menu now.
    // Passing the member itself leaves the list unchanged.
    SetRecentFiles(m_recent);
    return 0;
}

BOOL CMainFrame::CreateToolbar() {
    int x = kBarPad;
    // Buttons run from left to right: New starts at 3, Open at 47 and Save at 91. The gap then
    // moves the next start from 135 to 143, where Cut stands.
    for (const ToolbarButton& b : kToolbar) {
        if (!b.id) {
            x += kGap;
            continue;
        }
        auto button = std::make_unique<CButton>();
        if (!button->Create(b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                            CRect(x, kBarPad, x + kButtonWidth, kBarPad + kButtonHeight), this,
                            b.id))
            return FALSE;
        // A new control has the system font until it is told otherwise. The stock font belongs to
        // the system and is not deleted here.
        button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
        // The button object must live as long as its window. Moving the pointer into the list
        // leaves the object itself where it is.
        m_toolbar.push_back(std::move(button));
        x += kButtonWidth;
    }
    // 22 plus 3 above and below makes 28, which RecalcLayout uses as the top of the view.
    m_nToolbarHeight = kButtonHeight + 2 * kBarPad;
    return TRUE;
}

BOOL CMainFrame::CreateStatusBar() {
    const char* texts[] = {"Ready", kIndicators[0], kIndicators[1], kIndicators[2]};
    for (UINT i = 0; i < 4; ++i) {
        auto pane = std::make_unique<CStatic>();
        // Panes start with an empty rectangle, and RecalcLayout places them. The message is set to
        // the left and the three indicators are centred.
        if (!pane->Create(texts[i], WS_CHILD | WS_VISIBLE | (i ? SS_CENTER : SS_LEFT) | SS_SUNKEN,
                          CRect(0, 0, 0, 0), this, IDW_PAD_STATUS + i))
            return FALSE;
        pane->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
        m_status.push_back(std::move(pane));
    }
    m_nStatusHeight = 20;
    // This has to follow the loop, since it reaches only panes that exist. It blanks the names of
    // the keys that are off.
    UpdateIndicators();
    return TRUE;
}

void CMainFrame::RecalcLayout(BOOL) {
    // Until the view has a window there is nothing to lay out.
    if (!m_view.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    int top = 0, bottom = client.bottom;
    for (auto& b : m_toolbar)
        b->ShowWindow(m_bToolbar ? SW_SHOW : SW_HIDE);
    if (m_bToolbar)
        top = m_nToolbarHeight;
    for (auto& p : m_status)
        p->ShowWindow(m_bStatusBar ? SW_SHOW : SW_HIDE);
    if (m_bStatusBar && m_status.size() == 4) {
        bottom -= m_nStatusHeight;
        // The indicators are placed from the right edge inwards. In a client 400 wide, SCRL starts
        // at 358, NUM at 316 and CAP at 274, and the message pane takes 2 to 272.
        int right = client.right - 2;
        for (int i = 3; i >= 1; --i) {
            m_status[static_cast<size_t>(i)]->MoveWindow(right - kIndicatorWidth, bottom + 2,
                                                         kIndicatorWidth, m_nStatusHeight - 3);
            right -= kIndicatorWidth + 2;
        }
        m_status[0]->MoveWindow(2, bottom + 2, std::max(0, right - 2), m_nStatusHeight - 3);
    }
    // The view gets what the shown bars leave: with both in a client 300 high it starts at 28 and
    // is 252 high. A window too low for the bars gives height 0, not a negative one.
    m_view.MoveWindow(0, top, client.right, std::max(0, bottom - top));
}

void CMainFrame::UpdateIndicators() {
    for (size_t i = 0; i < kIndicatorKeys.size() && i + 1 < m_status.size(); ++i) {
        // The low bit of the key state tells whether the key is switched on; the high bit would
        // tell whether it is held down.
        const bool on = (GetKeyState(kIndicatorKeys[i]) & 1) != 0;
        CString now;
        m_status[i + 1]->GetWindowText(now);
        // This runs after every key release, so the text is written only when it differs, which
        // avoids needless repainting.
        if (now != (on ? kIndicators[i] : ""))
            m_status[i + 1]->SetWindowText(on ? kIndicators[i] : "");
    }
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    // Key messages go to the window with the focus, often the text, so they are caught here before
    // they are dispatched.
    if (pMsg->message == WM_KEYUP)
        UpdateIndicators();
    return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND from = reinterpret_cast<HWND>(lParam);
    // For a command from a control lParam is its window handle; for menus and accelerators it is
    // null. Only a handle found among the toolbar buttons counts, so other commands leave the
    // focus alone.
    const bool button =
        from && HIWORD(wParam) == BN_CLICKED &&
        std::any_of(m_toolbar.begin(), m_toolbar.end(),
                    [from](const std::unique_ptr<CButton>& b) { return b->GetSafeHwnd() == from; });
    // The command can change the state of the window, so the handle, the enabled state and the
    // view are tested after it returns.
    const BOOL done = CFrameWnd::OnCommand(wParam, lParam);
    // A toolbar button took the focus; typing goes on in the text.
    if (button && ::IsWindow(GetSafeHwnd()) && IsWindowEnabled() && m_view.GetSafeHwnd())
        m_view.SetFocus();
    return done;
}

void CMainFrame::PostNcDestroy() {
    // The document lets go of the view and the frame before onGone runs, so nothing called from
    // there can reach them through it. The base call stays last, because a frame class may delete
    // the object there.
    m_doc.SetView(nullptr, nullptr);
    if (onGone)
        onGone();
    CFrameWnd::PostNcDestroy();
}

void CMainFrame::OnSetFocus(CWnd*) {
    // Not while a box of ours has the frame disabled: it keeps the focus.
    if (m_view.GetSafeHwnd() && IsWindowEnabled())
        m_view.SetFocus();
}

void CMainFrame::OnClose() {
    // FALSE means the closing must not go on, so the window is kept with its text.
    if (!m_doc.SaveModified())
        return;
    DestroyWindow();
}

// Cut, Copy and Delete share this test. With no selection both ends are equal, for example 5 and 5
// for a caret at 5, and the item is greyed.
void CMainFrame::OnUpdateNeedSel(CCmdUI* pCmdUI) {
    int lo = 0, hi = 0;
    m_view.GetSel(lo, hi);
    pCmdUI->Enable(lo != hi);
}

void CMainFrame::OnViewToolbar() {
    // RecalcLayout both hides or shows the buttons and gives the view the changed space.
    m_bToolbar = !m_bToolbar;
    RecalcLayout();
}

void CMainFrame::OnViewStatusBar() {
    m_bStatusBar = !m_bStatusBar;
    RecalcLayout();
}

void CMainFrame::SetRecentFiles(const std::vector<CString>& files) {
    // The list is stored before the window is tested, so an early call is not lost; OnCreate
    // applies it later.
    m_recent = files;
    if (!GetSafeHwnd())
        return;
    // Through the handle: a temporary menu object would outlive a program
    // that ends before it is next idle.
    HMENU file = ::GetSubMenu(m_menu.GetSafeHmenu(), 0);
    if (!file)
        return;
    // The list sits between the second and third separators.
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 4; ++id)
        ::DeleteMenu(file, id, MF_BYCOMMAND);
    // Separators have the id 0. With the recent items deleted, the second one in the menu
    // LoadFrame builds is at position 8, and the step past it makes 9 the place to insert.
    int at = 0, separators = 0;
    for (; at < ::GetMenuItemCount(file); ++at)
        if (::GetMenuItemID(file, at) == 0 && ++separators == 2)
            break;
    ++at;
    // The greyed item comes back when there is nothing to list, just as LoadFrame first made it.
    if (files.empty()) {
        ::InsertMenu(file, static_cast<UINT>(at), MF_BYPOSITION | MF_STRING | MF_GRAYED,
                     ID_FILE_MRU_FILE1, "Recent File");
        return;
    }
    // At most four names are shown, though m_recent keeps them all. The first file becomes "&1"
    // and its name, so pressing 1 in the open menu picks it, while its id has the offset 0.
    for (size_t i = 0; i < files.size() && i < 4; ++i) {
        CString item;
        item.Format("&%d %s", static_cast<int>(i + 1), LPCTSTR(files[i]));
        ::InsertMenu(file, static_cast<UINT>(at) + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                     ID_FILE_MRU_FILE1 + static_cast<UINT>(i), item);
    }
}

void CMainFrame::OnRecentFile(UINT nID) {
    // The callback gets an index from 0, in the order of the list given to SetRecentFiles. Without
    // a callback the command does nothing.
    if (onRecentFile)
        onRecentFile(static_cast<int>(nID - ID_FILE_MRU_FILE1));
}

void CMainFrame::OnFilePrint() {
    CWinApp* app = AfxGetApp();
    CPrintDialog dialog(FALSE);
    // Going through the application lets its stored printer settings take part. With no
    // application object the dialog runs by itself.
    if ((app ? app->DoPrintDialog(&dialog) : dialog.DoModal()) != IDOK)
        return;
    // The dialog may already hold a device context; if not, one is made for the chosen printer.
    // Either way it belongs to this function, which deletes it at the end whether or not printing
    // worked.
    HDC dc = dialog.GetPrinterDC() ? dialog.GetPrinterDC() : dialog.CreatePrinterDC();
    if (!dc)
        return;
    if (!m_view.Print(dc, m_doc.GetTitle()))
        AfxMessageBox("The document could not be printed.", MB_OK | MB_ICONEXCLAMATION);
    DeleteDC(dc);
}

void CMainFrame::OnFilePrintSetup() {
    if (CWinApp* app = AfxGetApp())
        app->OnFilePrintSetup();
}

// ---- dialogs, written as templates in memory

namespace {

// In a dialog template these atoms stand for the system's button, edit and static classes, so no
// class name is needed.
constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStaticClass = 0x0082;
constexpr UINT IDC_FIND_WHAT = 1152, IDC_REPLACE_WITH = 1153, IDC_MATCH_CASE = 1041;
// These ids are also answers from DoModal, so they must differ from IDOK and IDCANCEL.
constexpr UINT IDC_REPLACE = 1024, IDC_REPLACE_ALL = 1025;

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent) {
        pl::user::TemplateWriter t;
        const DWORD centred = SS_CENTER;
        // The 4 is the number of items that follow, three texts and a button. It has to change
        // whenever an item is added or removed.
        t.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 4, 160, 80,
                 "About Orvalen Notepad", 8, "MS Sans Serif");
        t.Item(centred, 10, 10, 140, 10, 0xFFFF, kStaticClass, "Orvalen");
        t.Item(centred, 10, 22, 140, 10, 0xFFFF, kStaticClass, "Notepad");
        t.Item(centred, 10, 34, 140, 10, 0xFFFF, kStaticClass, "Version 1.0");
        t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 56, 50, 14, IDOK, kButton, "OK");
        // InitModalIndirect keeps only a pointer, and the template is read later, in DoModal. The
        // words are therefore held in a member that lasts as long as the dialog.
        m_template = t.data_;
        InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), parent);
    }

private:
    std::vector<WORD> m_template;
};

// Find (and, with replacing, Replace): the texts and Match case; the button
// pressed is the dialog's answer.
class CFindDlg : public CDialog {
public:
    // The texts and the case choice are references to the caller's variables, so the dialog writes
    // its result straight into them and must not outlive them. Cancel leaves them as they were.
    CFindDlg(CWnd* parent, BOOL bReplace, CString& what, CString& with, BOOL& matchCase)
        : m_bReplace(bReplace), m_what(what), m_with(with), m_matchCase(matchCase) {
        pl::user::TemplateWriter t;
        const short height = bReplace ? 84 : 60;
        // Find has five items; Replace adds a label, an edit box and two buttons to make nine. The
        // count must match the items written below.
        t.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, bReplace ? 9 : 5, 236,
                 height, bReplace ? "Replace" : "Find", 8, "MS Sans Serif");
        t.Item(0, 6, 9, 48, 8, 0xFFFF, kStaticClass, "Fi&nd what:");
        t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 7, 110, 12, IDC_FIND_WHAT, kEdit, "");
        // This moves Match case down when there is a second text row: its top is 44 in the Find
        // box, which is 60 high, and 64 in the Replace box, which is 84 high.
        short y = 26;
        if (bReplace) {
            t.Item(0, 6, 26, 52, 8, 0xFFFF, kStaticClass, "Re&place with:");
            t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 24, 110, 12, IDC_REPLACE_WITH,
                   kEdit, "");
            y = 46;
        }
        t.Item(BS_AUTOCHECKBOX | WS_TABSTOP, 6, static_cast<short>(y + 18), 64, 12, IDC_MATCH_CASE,
               kButton, "Match &case");
        t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 178, 6, 52, 14, IDOK, kButton, "&Find Next");
        if (bReplace) {
            t.Item(BS_PUSHBUTTON | WS_TABSTOP, 178, 23, 52, 14, IDC_REPLACE, kButton, "&Replace");
            t.Item(BS_PUSHBUTTON | WS_TABSTOP, 178, 40, 52, 14, IDC_REPLACE_ALL, kButton,
                   "Replace &All");
        }
        // The buttons are 17 units apart, at 6, 23, 40 and 57. Cancel takes the second place in
        // Find and the fourth in Replace.
        t.Item(BS_PUSHBUTTON | WS_TABSTOP, 178, bReplace ? 57 : 23, 52, 14, IDCANCEL, kButton,
               "Cancel");
        m_template = t.data_;
        InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), parent);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The box opens with the texts of the last search. The replacement field exists only in
        // the Replace form.
        SetDlgItemText(IDC_FIND_WHAT, m_what);
        if (m_bReplace)
            SetDlgItemText(IDC_REPLACE_WITH, m_with);
        CheckDlgButton(IDC_MATCH_CASE, m_matchCase ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam);
        // Find Next, Replace and Replace All all read the fields first and then close the box.
        // Other commands, Cancel among them, go to the base class.
        if (id == IDOK || id == IDC_REPLACE || id == IDC_REPLACE_ALL) {
            GetDlgItemText(IDC_FIND_WHAT, m_what);
            if (m_bReplace)
                GetDlgItemText(IDC_REPLACE_WITH, m_with);
            m_matchCase = IsDlgButtonChecked(IDC_MATCH_CASE) == BST_CHECKED;
            // The id becomes the result of DoModal, which is how OnEditReplace tells the buttons
            // apart.
            EndDialog(static_cast<int>(id));
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    BOOL m_bReplace;
    CString& m_what;
    CString& m_with;
    BOOL& m_matchCase;
    std::vector<WORD> m_template;
};

} // namespace

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.DoModal();
}

void CMainFrame::NotFound() {
    CString text(kNotFound);
    // The text is put in by plain replacement and not as a format, so a percent sign in it is
    // shown as typed.
    text.Replace("%1", m_strFind);
    m_doc.Prompts().Ask(text, MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnEditFind() {
    CFindDlg dialog(this, FALSE, m_strFind, m_strReplace, m_bMatchCase);
    // The test for empty text also prevents a loop, because OnEditRepeat opens this dialog again
    // when there is nothing to search for.
    if (dialog.DoModal() == IDOK && !m_strFind.IsEmpty())
        OnEditRepeat();
}

void CMainFrame::OnEditRepeat() {
    // With no earlier search the user is asked for a text. OnEditFind then runs the search itself,
    // so this call ends here.
    if (m_strFind.IsEmpty()) {
        OnEditFind();
        return;
    }
    if (!m_view.FindText(m_strFind, m_bMatchCase))
        NotFound();
}

void CMainFrame::OnEditReplace() {
    CFindDlg dialog(this, TRUE, m_strFind, m_strReplace, m_bMatchCase);
    // By now the members hold what was typed, unless the box was cancelled. Every answer closes
    // the box, so a further replacement means opening it again.
    const INT_PTR answer = dialog.DoModal();
    if (m_strFind.IsEmpty())
        return;
    // Find Next only searches and replaces nothing. After Cancel no branch matches, even if a text
    // is left from an earlier search.
    if (answer == IDOK)
        OnEditRepeat();
    else if (answer == IDC_REPLACE && !m_view.ReplaceSel(m_strFind, m_strReplace, m_bMatchCase))
        NotFound();
    else if (answer == IDC_REPLACE_ALL &&
             m_view.ReplaceAll(m_strFind, m_strReplace, m_bMatchCase) == 0)
        NotFound();
}
