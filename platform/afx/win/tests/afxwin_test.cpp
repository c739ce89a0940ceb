// The framework's windows: message maps and routing, reflection, nested modal
// dialogs, the run loop's idle calls, and message boxes answered by the test.
#include "platform/afx/win/afxwin.h"
#include "platform/afx/win/tests/afx_desktop.h"
#include "platform/kernel/clock.h"
#include "platform/profile/profile.h"
#include "platform/res/module_table.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "resources/pe/ResourcePayloads.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Drives the framework's windows on a headless screen and a virtual clock, and checks what ran
// through one shared log. Handlers append a line to g_log and tests compare the whole list, so a
// missing, extra or misplaced call fails. The fixture empties the log and registers the test
// message before each test; some tests clear the log again after creating their windows. Calls
// that block, such as DoModal, a message box or AfxWinMain, have their ending arranged beforehand
// by a timer, a block handler, a queued answer or an idle override.
std::vector<std::string> g_log;
// The number is known only at run time, so the map entry below refers to this variable, which
// SetUp fills before a window can receive the message.
UINT g_registered = 0;

class CLogWnd : public CWnd {
public:
    // Logs before calling the base and passes its result on, since a result of -1 would make the
    // creation fail.
    int OnCreate(LPCREATESTRUCT cs) {
        g_log.push_back("create");
        return CWnd::OnCreate(cs);
    }
    void OnLButtonDown(UINT, CPoint p) {
        g_log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnCommand42() { g_log.push_back("command 42"); }
    void OnRange(UINT id) { g_log.push_back("range " + std::to_string(id)); }
    // Disabling here also stops the command itself: WM_COMMAND 42 asks this handler first, so it
    // logs "update 42" and OnCommand42 stays silent.
    void OnUpdate42(CCmdUI* ui) {
        g_log.push_back("update 42");
        ui->Enable(FALSE);
    }
    // The result must travel back through the map to the sender, so the test expects SendMessage
    // to return 55.
    LRESULT OnUser5(WPARAM w, LPARAM) {
        g_log.push_back("user5 " + std::to_string(w));
        return 55;
    }
    LRESULT OnRegistered(WPARAM, LPARAM) {
        g_log.push_back("registered");
        return 7;
    }
    void OnClicked() { g_log.push_back("clicked"); }
    // Only logs. These windows live on the tests' stacks, so the object must not delete itself
    // here.
    void PostNcDestroy() override { g_log.push_back("postncdestroy"); }
    DECLARE_MESSAGE_MAP()
};

// The range entry takes both ends, 100 and 110. The button entry uses 0x2345 because WM_COMMAND
// carries the control id in 16 bits: 0x12345 & 0xFFFF is 0x2345.
BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_COMMAND(42, OnCommand42)
ON_COMMAND_RANGE(100, 110, OnRange)
ON_UPDATE_COMMAND_UI(42, OnUpdate42)
ON_MESSAGE(WM_USER + 5, OnUser5)
ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
ON_BN_CLICKED(0x2345, OnClicked)
END_MESSAGE_MAP()

class CDrawnButton : public CButton {
public:
    // The parent gets WM_DRAWITEM and the framework reflects it to the button object, which ends
    // up here. Bit ODS_SELECTED becomes 1 while the button is held down and 0 otherwise.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        g_log.push_back("drawitem " + std::to_string(dis->itemState & ODS_SELECTED ? 1 : 0));
    }
};

// Resets the state that outlives a test: screen, desktop, clock and log are all process-wide, so
// leftovers would otherwise show up in the next test.
class AfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(800, 600));
        pl::user::Reset();
        pl::clock::UseVirtual(true);
        g_log.clear();
        // The same name gives the same number each time it is registered, so repeating this for
        // each test is harmless.
        g_registered = RegisterWindowMessage("OV:Test:Registered");
    }
    void TearDown() override {
        pl::user::Reset();
        pl::clock::UseVirtual(false);
    }
};

TEST_F(AfxTest, MessageMapRoutesMessagesCommandsRangesAndRegisteredMessages) {
    CLogWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
    // The permanent map must give back this very object, not a temporary wrapper, or messages for
    // the handle would miss CLogWnd's map.
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    w.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    w.SendMessage(WM_COMMAND, 42, 0);
    w.SendMessage(WM_COMMAND, 105, 0);
    EXPECT_EQ(w.SendMessage(WM_USER + 5, 9, 0), 55);
    EXPECT_EQ(w.SendMessage(g_registered, 0, 0), 7);
    // Only the id is set, with no menu or control behind it, so DoUpdate shows that the handler is
    // found by id alone. It adds the second "update 42" to the log.
    CCmdUI ui;
    ui.m_nID = 42;
    ui.DoUpdate(&w, TRUE);
    // A control id wider than 16 bits reaches the map by its low word.
    HWND btn =
        CreateWindowEx(0, "BUTTON", "b", WS_CHILD, 0, 0, 10, 10, w.m_hWnd,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x12345)), nullptr, nullptr);
    ::SendMessage(btn, BM_CLICK, 0, 0);
    // Command 42's update handler disables it, so the command does not run.
    EXPECT_EQ(g_log, (std::vector<std::string>{"create", "down 3,4", "update 42", "range 105",
                                               "user5 9", "registered", "update 42", "clicked"}));
    // PostNcDestroy is the last call the window gets, so its line must end the log, and by then
    // the object has let go of its handle.
    w.DestroyWindow();
    EXPECT_EQ(g_log.back(), "postncdestroy");
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST_F(AfxTest, OwnerDrawnButtonDrawsItselfThroughReflection) {
    CLogWnd parent;
    ASSERT_TRUE(
        parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CDrawnButton b;
    ASSERT_TRUE(
        b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &parent, 5));
    // Drops the parent's "create" line, so that only drawing is compared.
    g_log.clear();
    pl::user::RunUntilIdle();
    // The first drawing comes from the idle run above, with the button up. No messages are pumped
    // after SetState, so the second line appears only if the button redraws within this call.
    b.SetState(TRUE);
    EXPECT_EQ(g_log, (std::vector<std::string>{"drawitem 0", "drawitem 1"}));
}

class CTestDialog : public CDialog {
public:
    // The function given as onInit runs on the first timer tick rather than in OnInitDialog, so
    // this dialog's modal loop is already running when a nested one starts. An empty function is
    // allowed and skipped.
    CTestDialog(const char* name, int result, std::function<void()> onInit)
        : m_name(name), m_result(result), m_onInit(std::move(onInit)) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        g_log.push_back(std::string("init ") + m_name);
        // The timer is what ends the dialog: without it DoModal would wait forever. Its 100 ms
        // pass on the virtual clock.
        SetTimer(1, 100, nullptr);
        return TRUE;
    }
    void OnTimer(UINT_PTR) {
        // Must come first. A nested dialog's loop also dispatches this dialog's messages, so a
        // live timer would tick again and start another nested dialog.
        KillTimer(1);
        if (m_onInit)
            m_onInit(); // runs a nested dialog from inside this one's loop
        g_log.push_back(std::string("end ") + m_name);
        // Ends the modal loop, and m_result becomes what DoModal returns.
        EndDialog(m_result);
    }
    std::string m_name;
    int m_result;
    std::function<void()> m_onInit;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

// A dialog template in memory: a box with one OK button.
std::vector<WORD> SmallTemplate() {
    std::vector<WORD> t;
    // Appends the low word first, the order in which a 32-bit value lies in memory, since the
    // template is read as raw bytes.
    auto dword = [&](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    // DS_SETFONT promises a point size and a face name after the title, so dropping the flag means
    // dropping those words too.
    dword(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    dword(0);
    // One control, then position 10,10 and size 120 by 60 in dialog units. The two zeros mean no
    // menu and the default dialog class.
    t.insert(t.end(), {1, 10, 10, 120, 60, 0, 0});
    for (char c : std::string("Dialog"))
        t.push_back(static_cast<WORD>(c));
    t.push_back(0);
    t.push_back(8);
    for (char c : std::string("MS Sans Serif"))
        t.push_back(static_cast<WORD>(c));
    t.push_back(0);
    // Each control entry must start on a 4-byte boundary. Here the words so far are 4 + 7 + 7 for
    // the title + 1 + 14 for the face name = 33, so one word of padding makes 34.
    if (t.size() & 1)
        t.push_back(0);
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    dword(0);
    // Position, size and id, then 0xFFFF to say that the class is a number, and 0x0080 for the
    // button class.
    t.insert(t.end(), {35, 40, 50, 14, IDOK, 0xFFFF, 0x0080});
    for (char c : std::string("OK"))
        t.push_back(static_cast<WORD>(c));
    t.push_back(0);
    // No creation data follows the control.
    t.push_back(0);
    return t;
}

TEST_F(AfxTest, NestedModalDialogsEndInsideOut) {
    std::vector<WORD> tpl = SmallTemplate();
    // Points into tpl's storage, so the vector must neither grow nor go away until both dialogs
    // are done.
    auto* dt = reinterpret_cast<LPCDLGTEMPLATE>(tpl.data());
    CLogWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                               300, nullptr, nullptr));
    INT_PTR innerResult = 0;
    // The two results differ, 5 and 7, so a nested loop that ended the wrong dialog or passed on
    // the wrong value would show.
    CTestDialog outer("outer", 5, [&] {
        CTestDialog inner("inner", 7, nullptr);
        // The active window at this point is the outer dialog, so the inner one disables that, and
        // closing the inner one must not enable the outer dialog's owner.
        inner.InitModalIndirect(dt, CWnd::FromHandle(::GetActiveWindow()));
        innerResult = inner.DoModal();
        g_log.push_back("inner returned " + std::to_string(innerResult));
        EXPECT_FALSE(::IsWindowEnabled(owner.m_hWnd)); // the outer dialog still holds its owner
    });
    outer.InitModalIndirect(dt, &owner);
    g_log.clear();
    INT_PTR r = outer.DoModal();
    EXPECT_EQ(r, 5);
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(g_log, (std::vector<std::string>{"init outer", "init inner", "end inner",
                                               "inner returned 7", "end outer"}));
    // Only the end of the outer dialog gives the owner back its input and its activation.
    EXPECT_TRUE(::IsWindowEnabled(owner.m_hWnd));
    EXPECT_EQ(::GetActiveWindow(), owner.m_hWnd);
    owner.DestroyWindow();
}

TEST_F(AfxTest, EnterInADialogPressesTheDefaultButton) {
    std::vector<WORD> tpl = SmallTemplate();
    CDialog dlg;
    dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tpl.data()), nullptr);
    auto* screen = static_cast<pl::HeadlessScreen*>(&pl::GetScreen());
    // DoModal does not return until the dialog ends, so Enter has to be injected from inside its
    // wait. The key goes to the template's default button, whose id is IDOK, and the plain CDialog
    // closes with that id.
    pl::user::SetBlockHandler([screen] {
        screen->InjectKey(VK_RETURN, true);
        screen->InjectKey(VK_RETURN, false);
        return true;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(AfxTest, MessageBoxIsAnsweredByTheTestAndRecorded) {
    // Queued before the box is opened, because the call that shows it returns only with an answer.
    pl::user::AnswerNextMessageBox(IDNO);
    int shownButtons = 0;
    // Walks the box's children and adds 1 for each with id IDYES or IDNO, so a missing button and
    // a doubled one both give a total other than 2.
    pl::user::OnMessageBoxShown([&](HWND box) {
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            shownButtons += GetDlgCtrlID(c) == IDYES || GetDlgCtrlID(c) == IDNO;
    });
    EXPECT_EQ(AfxMessageBox("Delete the note?", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].text, "Delete the note?");
    EXPECT_EQ(pl::user::MessageBoxLog()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(shownButtons, 2);
}

TEST_F(AfxTest, AMessageBoxStaysOnTheDesktopWithItsIconAndEveryLineOfItsText) {
    // Its owner hangs off the desktop's bottom right corner.
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    afxtest::TestWnd owner;
    // The owner begins 100 pixels left of and 60 above the corner and reaches 500 and 400 past it.
    // Its centre lies off the desktop, so a box simply centred on it would too.
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE,
                               CRect(cx - 100, cy - 60, cx + 500, cy + 400), nullptr, 0));
    const char* text = "Invalid path name. The following characters may not be used in a path "
                       "name:\n ' / '  ' : '  ' ? '  ' \" '  ' < '  ' > '  ' | '  ' * '";
    RECT box{}, label{};
    int needed = 0;
    COLORREF iconCentre = 0;
    pl::user::AnswerNextMessageBox(IDOK);
    // Everything is measured while the box is up, since its windows are gone once MessageBox
    // returns. Results are left in the locals above.
    pl::user::OnMessageBoxShown([&](HWND b) {
        ::GetWindowRect(b, &box);
        // Relies on the text label being the box's first child.
        HWND st = ::GetWindow(b, GW_CHILD);
        ::GetClientRect(st, &label);
        HDC dc = ::GetDC(st);
        // The label's own font has to be selected, or the measured height would belong to another
        // face.
        HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(st, WM_GETFONT, 0, 0)));
        // The width is fixed to the label's, so DT_CALCRECT wraps the text as the label must and
        // reports the height needed in calc.bottom.
        RECT calc{0, 0, label.right, 0};
        ::DrawText(dc, text, -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        needed = calc.bottom;
        ::SelectObject(dc, old);
        ::ReleaseDC(st, dc);
        ::UpdateWindow(b);
        // Read after UpdateWindow, which paints what is pending at once. The point is 19,37 in the
        // box and should be the icon's yellow.
        HDC boxDc = ::GetDC(b);
        iconCentre = ::GetPixel(boxDc, 11 + 8, 11 + 26); // inside the triangle, left of the mark
        ::ReleaseDC(b, boxDc);
    });
    EXPECT_EQ(::MessageBox(owner.m_hWnd, text, "Orvalen 2001", MB_OK | MB_ICONEXCLAMATION), IDOK);
    // The handler refers to this test's locals, so it must be removed before they go out of scope.
    pl::user::OnMessageBoxShown(nullptr);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, cx);
    EXPECT_LE(box.bottom, cy);
    // A client rectangle starts at 0, so label.bottom is the label's height.
    EXPECT_GE(label.bottom, needed) << "a line of the text is cut";
    EXPECT_EQ(iconCentre, RGB(255, 255, 0));
    owner.DestroyWindow();
}

TEST_F(AfxTest, AUserExceptionLeavesAHandlerQuietlyAndOthersAreReported) {
    // The application's name becomes the caption of the box that reports an exception, as checked
    // at the end.
    CWinApp app("Orvalen 2001");
    afxtest::TestWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    w.onUser = [] { AfxThrowUserException(); };
    // The exception has to be caught inside the window procedure. If it got out, this call would
    // throw and the test would fail.
    w.SendMessage(WM_USER + 1);
    EXPECT_TRUE(pl::user::MessageBoxLog().empty());
    w.onUser = [] { AfxThrowFileException(CFileException::fileNotFound, 2, "C:\\NOTE.TXT"); };
    // Queued only now: a user exception shows no box, so an earlier answer would have been left
    // waiting.
    pl::user::AnswerNextMessageBox(IDOK);
    w.SendMessage(WM_USER + 1);
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].caption, "Orvalen 2001");
    w.DestroyWindow();
}

class CNamelessApp : public CWinApp {
public:
    // Returning FALSE ends the program without entering the run loop, so AfxWinMain comes back by
    // itself after the box and the profile write.
    BOOL InitInstance() override {
        AfxMessageBox("Hello");
        WriteProfileString("Framework", "Key", "framework's");
        return FALSE;
    }
};

TEST_F(AfxTest, TheTitleComesFromStringResourceAndTheDefaultProfileFromTheWindowsFolder) {
    ovres::PeResourceWriter res;
    // The application is constructed without a name, so this string is its only source for a
    // title.
    ovres::AddStrings(res, {{57344, "Orvalen 2001"}});
    const std::vector<uint8_t> image = res.Build();
    ASSERT_TRUE(pl::res::RegisterProgramResources(image.data(), image.size()));
    ov::testing::DriveFixture drives;
    // The same section and key as InitInstance writes, but with another value, so mixing up the
    // two files would show in either read below.
    WritePrivateProfileString("Framework", "Key", "program's", "C:\\OV01K7MS\\ov01k7ms.ini");
    CNamelessApp app;
    pl::user::AnswerNextMessageBox(IDOK);
    AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW);
    EXPECT_STREQ(app.m_pszAppName, "Orvalen 2001");
    EXPECT_STREQ(app.m_pszExeName, "ov01k7ms");
    EXPECT_STREQ(app.m_pszProfileName, "C:\\WINDOWS\\ov01k7ms.INI");
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].caption, "Orvalen 2001");
    // The framework's profile and the program's own are two files.
    char buf[32];
    GetPrivateProfileString("Framework", "Key", "", buf, sizeof buf, "C:\\OV01K7MS\\ov01k7ms.ini");
    EXPECT_STREQ(buf, "program's");
    EXPECT_EQ(app.GetProfileString("Framework", "Key"), CString("framework's"));
    // The fixture's TearDown does not undo the registration, so the test does it itself.
    pl::res::ResetProgramResources();
}

// An application whose main window is a plain frame.
class CFrameApp : public CWinApp {
public:
    BOOL InitInstance() override {
        // Made with new and not deleted here: a CFrameWnd deletes itself when its window is
        // destroyed.
        auto* f = new CFrameWnd;
        f->Create(nullptr, "Orvalen 2001");
        // Closing the window held in m_pMainWnd is what ends the run loop, and the idle overrides
        // below post to it.
        m_pMainWnd = f;
        f->ShowWindow(SW_SHOW);
        return TRUE;
    }
};

class CIdleApp : public CFrameApp {
public:
    // The base returns TRUE at count 0 and FALSE at 1. After 0, 1 the list has 2 entries, so
    // WM_USER is posted and idle starts over; after another 0, 1 it has 4, so WM_CLOSE is posted.
    // The list ends as 0, 1, 0, 1.
    BOOL OnIdle(LONG count) override {
        counts.push_back(count);
        BOOL more = CWinApp::OnIdle(count);
        if (!more && counts.size() < 4)
            ::PostMessage(m_pMainWnd->m_hWnd, WM_USER, 0,
                          0); // wakes the loop: idle starts over at 0
        else if (!more)
            ::PostMessage(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
        return more;
    }
    std::vector<LONG> counts;
};

class CSignalledApp : public CFrameApp {
public:
    BOOL OnIdle(LONG count) override {
        // Raises the signal once, from within the running loop, when the main window already
        // exists.
        if (!signalled) {
            signalled = true;
            std::raise(SIGTERM); // as the user's Ctrl-C or a kill would
        }
        return CWinApp::OnIdle(count);
    }
    // Records that the ordinary way out was taken, which a process killed by the signal would
    // never reach.
    int ExitInstance() override {
        exited = true;
        return CWinApp::ExitInstance();
    }
    bool signalled = false, exited = false;
};

TEST_F(AfxTest, ATerminationSignalClosesTheMainWindowAndTheProgramEndsInOrder) {
    CSignalledApp app;
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    EXPECT_TRUE(app.exited);
    EXPECT_EQ(app.m_pMainWnd, nullptr); // the frame was closed, not abandoned
}

TEST_F(AfxTest, RunCallsOnIdleWithRisingCountsAndEndsWhenTheMainWindowCloses) {
    // Constructing the object registers it as the application, and AfxWinMain, which is not given
    // it, finds it that way. It must therefore exist first.
    CIdleApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 0);
    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 0, 1}));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

} // namespace

namespace {
TEST_F(AfxTest, WaitCursorCountsAndRestores) {
    CWinApp app("Orvalen 2001");
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    {
        // The waits are counted: this object makes 1, BeginWaitCursor 2, EndWaitCursor 1 again,
        // and only the object's destructor brings the count to 0 and the arrow back.
        CWaitCursor wait;
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
        app.BeginWaitCursor();
        app.EndWaitCursor();
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT)); // the outer wait is still on
        // Moving over a window keeps the hourglass while the program is busy.
        CWnd w;
        ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "busy", WS_POPUP | WS_VISIBLE,
                               CRect(10, 10, 110, 90), nullptr, 0));
        // Sent by hand as a mouse move over the client area would send it, with the hit code in
        // the low word and the mouse message in the high word. Outside a wait this would set the
        // window's own cursor.
        w.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.m_hWnd),
                      MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_WAIT));
        w.DestroyWindow();
    }
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}
} // namespace
