/*
 * Runs the start screen as one popup window: it loads a picture for each button, paints the main
 * picture or the splash, marks a highlighted button and turns a choice into a command. Creation
 * fills m_records from kLayout, and hit testing, highlighting and command lookup then read those
 * records. Registered messages and child button clicks meet in the same handlers, which store the
 * pending command; except for the suite menu they go through Choose to DismissToFrame. That step
 * can delete the window object, so code running after it must not touch members. During a fade or
 * the splash, choices are dropped.
 */
#include "program/mainmenu/MainMenuWnd.h"
#include "core/mainwin/Messages.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/DataFileLocatorService.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/muldiv.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kMainPicture = 8048;
constexpr UINT kSearchCaption = 8274;
constexpr UINT kBrowseCaption = 8277;
constexpr UINT kUpdateFace = 8189;
constexpr UINT kUpdateNowPicture = 8012;
constexpr UINT kIcon = 31234;

// The at array is indexed by the screen size class, 0 to 2, like the caption, notice and font size
// tables below. The first button, for example, stands at 250,120 in class 0 and at 399,192 in
// class 2.
struct Layout {
    UINT picture;
    int command;
    POINT at[3];
};

// Button order; the commands and places of the three screen classes.
const Layout kLayout[kMainMenuButtons] = {
    {7877, cmdBrowseOrvalen, {{250, 120}, {313, 152}, {399, 192}}},
    {7924, cmdBrowseMedia, {{250, 160}, {313, 202}, {399, 256}}},
    {8015, cmdBrowseBrightmark, {{250, 200}, {313, 251}, {399, 319}}},
    {8006, cmdSearchTopics, {{83, 40}, {169, 52}, {132, 64}}},
    {7918, cmdSearchMaps, {{83, 80}, {169, 103}, {132, 129}}},
    {7863, cmdSearchDictionary, {{83, 120}, {129, 152}, {132, 192}}},
    {7976, cmdSearchErascope, {{83, 160}, {113, 202}, {132, 256}}},
    {8021, cmdWhatsOnline, {{83, 200}, {103, 251}, {132, 319}}},
    {kUpdateNowPicture, cmdWhatsOnline, {{470, 80}, {588, 103}, {751, 129}}},
    {8210, cmdSailCenturies, {{250, 80}, {313, 103}, {399, 129}}},
    {7891, cmdTaskcraft, {{408, 120}, {510, 152}, {652, 192}}},
    {8256, cmdSuiteMenu, {{408, 160}, {510, 202}, {662, 257}}},
    {7930, cmdExit, {{535, 392}, {669, 492}, {855, 625}}},
};

// Window texts for the child buttons, in the order of kLayout. Those buttons are created with
// empty rectangles, so the texts are not seen on the screen.
const char* const kCaptions[kMainMenuButtons] = {"Browse Orvalen",
                                                 "Browse Media",
                                                 "Browse Brightmark",
                                                 "Search Topics",
                                                 "Search Maps",
                                                 "Search Dictionary",
                                                 "Search Erascope",
                                                 "Search What's Online",
                                                 "Update Now",
                                                 "Sail Centuries",
                                                 "Taskcraft",
                                                 "Tomevale Menu",
                                                 "Exit"};

const POINT kBrowseAt[3] = {{282, 2}, {350, 3}, {451, 4}};
const POINT kSearchAt[3] = {{64, 2}, {80, 3}, {101, 4}};
const RECT kNoticeRect[3] = {{427, 38, 616, 78}, {527, 50, 770, 100}, {676, 64, 984, 124}};
const int kNoticePoints[3] = {12, 16, 20};

// Index 9, Sail Centuries, belongs here because it stands in the same column as the first three: x
// is 250 for all four in size class 0.
bool InBrowseGroup(int i) {
    return i == 0 || i == 1 || i == 2 || i == 9;
}
// Update Now, index 8, is left out although it shares its command with index 7; highlighting it
// draws no caption.
bool InSearchGroup(int i) {
    return i >= 3 && i <= 7;
}

int SizeClassOfApp() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetScreenSizeClass() : 2;
}

} // namespace

// Must stay in step with the command column of kLayout. Entries 7 and 8 are equal, so the command
// alone cannot tell What's Online from Update Now; the argument does.
const int CMainMenuWnd::kButtonCommands[kMainMenuButtons] = {
    cmdBrowseOrvalen, cmdBrowseMedia,      cmdBrowseBrightmark, cmdSearchTopics,
    cmdSearchMaps,    cmdSearchDictionary, cmdSearchErascope,   cmdWhatsOnline,
    cmdWhatsOnline,   cmdSailCenturies,    cmdTaskcraft,        cmdSuiteMenu,
    cmdExit};

// The registered entries refer to the g_nMainMenuMsg variables, not to fixed numbers, so the array
// has to be filled before such a message can be matched. The range 100 to 112 is the child
// buttons' ids, 100 plus the button index.
BEGIN_MESSAGE_MAP(CMainMenuWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ACTIVATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_OV_SPLASH, OnSplash)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[0], OnBrowseOrvalen)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[1], OnBrowseMedia)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[2], OnBrowseBrightmark)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[3], OnSearchTopics)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[4], OnSearchMaps)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[5], OnSearchDictionary)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[6], OnSearchErascope)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[7], OnWhatsOnline)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[8], OnUpdateNow)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[9], OnSailCenturies)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[10], OnTaskcraft)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[11], OnTMV)
ON_REGISTERED_MESSAGE(g_nMainMenuMsg[12], OnExit)
ON_COMMAND_RANGE(100, 112, OnMenuButton)
END_MESSAGE_MAP()

CMainMenuWnd::CMainMenuWnd() : m_nSizeClass(SizeClassOfApp()) {
    // A command left from an earlier start screen would otherwise count as a choice already made,
    // since GetCommandForPicture returns a pending command before it looks at the picture.
    SetMainMenuCommand(0);
    SetMainMenuArgument(0);
    // The class indexes tables of three entries, so a value outside 0 to 2 falls back to the last
    // one.
    if (m_nSizeClass < 0 || m_nSizeClass > 2)
        m_nSizeClass = 2;
}

CMainMenuWnd::~CMainMenuWnd() {
    delete m_pMain;
    delete m_pSplash;
    delete m_pBrowseCaption;
    delete m_pSearchCaption;
    for (MenuButtonRecord& r : m_records) {
        delete r.pPicture;
        r.pPicture = nullptr;
    }
    // Clears the global pointer only if it still means this object; another start screen may have
    // been set meanwhile.
    if (GetMainMenu() == this)
        SetMainMenu(nullptr);
}

BOOL CMainMenuWnd::Create() {
    // Registers the messages before the window exists, so the message map has their numbers from
    // the first message on.
    MainMenuMessages();
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kIcon));
    if (!icon)
        if (HMODULE lib = OVGetResolutionLibrary())
            icon = ::LoadIcon(lib, MAKEINTRESOURCE(kIcon));
    // The black class brush makes an erased window black, the state from which the pictures fade
    // in.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)), icon);
    CWinApp* app = AfxGetApp();
    CString title = "Main Menu ";
    title += app && app->m_pszAppName ? app->m_pszAppName : "";
    CWnd* main = AfxGetMainWnd();
    // Created with no size: OnCreate sets the size once the main picture is loaded and its
    // dimensions are known.
    return CreateEx(0, cls, title, WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                    main ? main->m_hWnd : nullptr, nullptr);
}

// Fills m_records for the current size class and then creates the child buttons. Whatever was
// loaded before an exception is held by members, so the destructor frees it.
void CMainMenuWnd::CreateMenuButtons(CDC* pDC) {
    m_ptBrowse = kBrowseAt[m_nSizeClass];
    m_ptSearch = kSearchAt[m_nSizeClass];
    // A caption picture that cannot be loaded stops the creation (the
    // resource exception leaves here); so does the Update Now face.
    m_pSearchCaption = new CFadeDib(kSearchCaption);
    m_pBrowseCaption = new CFadeDib(kBrowseCaption);
    (void)pDC;
    for (int i = 0; i < kMainMenuButtons; ++i) {
        MenuButtonRecord& r = m_records[i];
        const Layout& l = kLayout[i];
        r.nPictureId = l.picture;
        r.nCommand = l.command;
        r.left = l.at[m_nSizeClass].x;
        r.top = l.at[m_nSizeClass].y;
        try {
            r.pPicture = new CFadeDib(l.picture);
            // Right and bottom are exclusive. A picture 60 wide at left 535 gives right 595, and
            // HitTest takes x from 535 to 594.
            r.right = r.left + r.pPicture->GetWidth();
            r.bottom = r.top + r.pPicture->GetHeight();
        } catch (CException* e) {
            // A button without its picture gets an empty rectangle: it is
            // neither drawn nor hit.
            delete r.pPicture;
            r.pPicture = nullptr;
            r.right = r.left;
            r.bottom = r.top;
            AfxMessageBox("failed to create menu button", MB_OK);
            e->Delete();
        }
    }
    // With empty rectangles these buttons catch no mouse clicks; they serve only as sources of the
    // commands 100 to 112 that OnMenuButton takes.
    for (int i = 0; i < kMainMenuButtons; ++i)
        m_buttons[i].Create(kCaptions[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                            static_cast<UINT>(100 + i));
}

// Returning -1 makes the window creation fail. The records have to be filled first, because the
// Update Now face is placed by record 8.
int CMainMenuWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (Default() == -1)
        return -1;
    (void)lpCreateStruct;
    CClientDC dc(this);
    CFadeDib* face = nullptr;
    try {
        CreateMenuButtons(&dc);
        face = new CFadeDib(kUpdateFace);
    } catch (CException* e) {
        e->Delete();
        delete face;
        return -1;
    }
    try {
        m_pMain = new CFadeDib;
        if (!m_pMain->LoadResource(&dc, kMainPicture)) {
            delete m_pMain;
            m_pMain = nullptr;
        } else {
            const MenuButtonRecord& up = m_records[8];
            // The normal Update Now face becomes part of the main picture. It therefore fades with
            // it, and Unhighlight can bring it back by copying from m_pMain like any other button.
            m_pMain->CopyBlock(up.left, up.top, face, 0, 0, face->GetWidth(), face->GetHeight());
        }
        delete face;
        face = nullptr;
        IFeatureApp* app = OVGetFeatureApp();
        m_nMonthsSinceUpdate = app ? app->GetMonthsSinceLastUpdate() : -1;
        CString sleep;
        if (COVAppServices* services = OVGetAppServices())
            services->GetProfileString(&sleep, "Orvalen 2001", "Update Notice Sleep", nullptr);
        // Text without a leading number reads as 0, a time long past, so the notice is not held
        // back by it.
        const long until = std::atol(sleep);
        // Needs at least one full month and a sleep time that has passed. Without a feature app
        // the months are -1 and the notice is not due.
        m_bUpdateNoticeDue = m_nMonthsSinceUpdate > 0 && until < ov_time(nullptr);
    } catch (CException* e) {
        e->Delete();
        delete face;
    }
    if (!m_pMain)
        return -1;
    SetWindowPos(&CWnd::wndTop, 0, 0, m_pMain->GetWidth(), m_pMain->GetHeight(), 0);
    return 0;
}

void CMainMenuWnd::OnDestroy() {
    // Unless the program is ending, the frame is told to realize its palette again, as the start
    // screen may have changed it. Posting lets the destruction finish first.
    if (GetMainMenuCommand() != cmdExit)
        if (CWnd* main = AfxGetMainWnd())
            if (main->m_hWnd && main != this)
                main->PostMessage(WM_QUERYNEWPALETTE, 0, 0);
    if (GetMainMenu() == this)
        SetMainMenu(nullptr);
    CWnd::OnDestroy();
}

// The object frees itself with its window, so it must be allocated with new and not be used after
// DestroyWindow.
void CMainMenuWnd::PostNcDestroy() {
    delete this;
}

void CMainMenuWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        Invalidate(TRUE);
}

// The splash, while its picture exists, is painted instead of the menu. Highlights and captions
// are drawn straight to the window and are not repeated here.
void CMainMenuWnd::OnPaint() {
    CPaintDC dc(this);
    if (m_pSplash) {
        const POINT at = MainMenuSplashPosition();
        m_pSplash->Draw(&dc, at.x, at.y, DIB_RGB_COLORS);
        return;
    }
    if (!m_pMain)
        return;
    m_pMain->Draw(&dc, 0, 0, DIB_RGB_COLORS);
    if (!MainMenuSplashShown() && !m_bFading)
        DrawUpdateNotice();
}

// One month gives "1 month", 11 give "11 months", and from 12 on the text is "over a year". The
// line break is part of the text.
CString CMainMenuWnd::UpdateNoticeText(int nMonths) {
    CString period;
    if (nMonths < 12)
        period.Format("%d %s", nMonths, nMonths == 1 ? "month" : "months");
    else
        period = "over a year";
    CString text;
    text.Format("You haven't updated in\n%s.Click here to", static_cast<LPCTSTR>(period));
    return text;
}

void CMainMenuWnd::DrawUpdateNotice() {
    IFeatureApp* app = OVGetFeatureApp();
    if (!m_bUpdateNoticeDue || !app || app->IsIspNotConnected())
        return;
    CClientDC dc(this);
    LOGFONT lf = {};
    // Points to pixels; the minus sign asks for character height rather than cell height. In size
    // class 0 at 96 dots per inch, 12 points become -16.
    lf.lfHeight = -MulDiv(kNoticePoints[m_nSizeClass], dc.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = 600;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = 16;
    std::strncpy(lf.lfFaceName, "Times New Roman", sizeof lf.lfFaceName - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(PALETTERGB(247, 0, 49));
    CRect r = kNoticeRect[m_nSizeClass];
    const CString text = UpdateNoticeText(m_nMonthsSinceUpdate);
    dc.DrawText(text, &r, 0);
    // The font must be out of the DC before its destructor deletes it.
    dc.SelectObject(old);
}

// Returns the picture id of the first button in button order that contains the point, or 0. Index
// 11, the suite menu, counts as no hit, so it is not reachable through this test.
UINT CMainMenuWnd::HitTest(CPoint pt) const {
    for (int i = 0; i < kMainMenuButtons; ++i) {
        const MenuButtonRecord& r = m_records[i];
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
            return i == 11 ? 0 : r.nPictureId;
    }
    return 0;
}

// Draws the new button first and restores the old one last; until then m_nHighlighted still names
// the old one, which both RestoreCaptions and Unhighlight depend on. An id that no record has, 0
// included, leaves the present highlight alone, so clearing it takes a call to Unhighlight.
void CMainMenuWnd::Highlight(UINT nPictureId) {
    if (nPictureId == m_nHighlighted)
        return;
    int found = -1;
    for (int i = 0; i < kMainMenuButtons && found < 0; ++i)
        if (m_records[i].nPictureId == nPictureId)
            found = i;
    if (found < 0)
        return;
    const MenuButtonRecord& r = m_records[found];
    if (!r.pPicture) {
        Unhighlight();
        m_nHighlighted = nPictureId;
        return;
    }
    CClientDC dc(this);
    r.pPicture->DrawWithPalette(&dc, nullptr, r.left, r.top, DIB_RGB_COLORS, nullptr);
    if (InBrowseGroup(found) && m_pBrowseCaption) {
        // Wipes the other group's caption before this one is drawn. It does nothing when no button
        // was highlighted, as no caption was drawn then.
        RestoreCaptions();
        m_pBrowseCaption->DrawWithPalette(&dc, nullptr, m_ptBrowse.x, m_ptBrowse.y, DIB_RGB_COLORS,
                                          nullptr);
    } else if (InSearchGroup(found) && m_pSearchCaption) {
        RestoreCaptions();
        m_pSearchCaption->DrawWithPalette(&dc, nullptr, m_ptSearch.x, m_ptSearch.y, DIB_RGB_COLORS,
                                          nullptr);
    }
    Unhighlight();
    m_nHighlighted = nPictureId;
}

void CMainMenuWnd::Unhighlight() {
    if (!m_nHighlighted)
        return;
    for (const MenuButtonRecord& r : m_records) {
        if (r.nPictureId != m_nHighlighted || !m_pMain)
            continue;
        const int h = m_pMain->GetHeight();
        CClientDC dc(this);
        // Source rows are counted from the bottom of the picture, window rows from the top. For a
        // picture 480 high, a button from 40 to 70 is copied from source rows 410 to 440.
        const RECT src{r.left, h - r.bottom, r.right, h - r.top};
        m_pMain->DrawWithPalette(&dc, nullptr, r.left, r.top, DIB_RGB_COLORS, &src);
        break;
    }
    m_nHighlighted = 0;
}

// Copies one strip of the main picture, from the left of the Search caption to the right end of
// the Browse caption, so both places are cleaned at once. The strip is as high as the Search
// caption.
void CMainMenuWnd::RestoreCaptions() {
    if (!m_nHighlighted || !m_pMain || !m_pSearchCaption || !m_pBrowseCaption)
        return;
    const int h = m_pMain->GetHeight();
    const int top = m_ptSearch.y;
    const int bottom = top + m_pSearchCaption->GetHeight();
    const int right = m_ptBrowse.x + m_pBrowseCaption->GetWidth();
    CClientDC dc(this);
    const RECT src{m_ptSearch.x, h - bottom, right, h - top};
    m_pMain->DrawWithPalette(&dc, nullptr, m_ptSearch.x, top, DIB_RGB_COLORS, &src);
}

// A pending command wins over the picture asked for. The result is only returned, not stored, but
// for Update Now the argument is set here: 2 if the notice is due, else 1.
int CMainMenuWnd::GetCommandForPicture(UINT nPictureId) {
    if (GetMainMenuCommand())
        return GetMainMenuCommand();
    for (const MenuButtonRecord& r : m_records) {
        if (r.nPictureId != nPictureId)
            continue;
        if (nPictureId == kUpdateNowPicture)
            SetMainMenuArgument(m_bUpdateNoticeDue ? 2 : 1);
        return r.nCommand;
    }
    return 0;
}

BOOL CMainMenuWnd::ChoicesIgnored() const {
    return m_bFading || IsMainMenuFadeInProgress() || MainMenuSplashShown();
}

// Takes a negative nArgument as "leave the argument as it is". Command and argument are stored
// before DismissToFrame, which reads both. When that returns early, they stay pending for whoever
// waits for the choice.
LRESULT CMainMenuWnd::Choose(int nCommand, int nArgument) {
    if (ChoicesIgnored())
        return 0;
    SetMainMenuCommand(nCommand);
    if (nArgument >= 0)
        SetMainMenuArgument(nArgument);
    DismissToFrame();
    return 1;
}

LRESULT CMainMenuWnd::OnBrowseOrvalen(WPARAM, LPARAM) {
    return Choose(cmdBrowseOrvalen, -1);
}
LRESULT CMainMenuWnd::OnBrowseMedia(WPARAM, LPARAM) {
    return Choose(cmdBrowseMedia, -1);
}
LRESULT CMainMenuWnd::OnBrowseBrightmark(WPARAM, LPARAM) {
    return Choose(cmdBrowseBrightmark, -1);
}
LRESULT CMainMenuWnd::OnSearchTopics(WPARAM, LPARAM) {
    return Choose(cmdSearchTopics, -1);
}
LRESULT CMainMenuWnd::OnSearchMaps(WPARAM, LPARAM) {
    return Choose(cmdSearchMaps, -1);
}
LRESULT CMainMenuWnd::OnSearchDictionary(WPARAM, LPARAM) {
    return Choose(cmdSearchDictionary, -1);
}
LRESULT CMainMenuWnd::OnSearchErascope(WPARAM, LPARAM) {
    return Choose(cmdSearchErascope, -1);
}
LRESULT CMainMenuWnd::OnWhatsOnline(WPARAM, LPARAM) {
    return Choose(cmdWhatsOnline, -1);
}
LRESULT CMainMenuWnd::OnUpdateNow(WPARAM, LPARAM) {
    return Choose(cmdWhatsOnline, m_bUpdateNoticeDue ? 2 : 1);
}
LRESULT CMainMenuWnd::OnSailCenturies(WPARAM, LPARAM) {
    return Choose(cmdSailCenturies, -1);
}
LRESULT CMainMenuWnd::OnTaskcraft(WPARAM, LPARAM) {
    return Choose(cmdTaskcraft, -1);
}
LRESULT CMainMenuWnd::OnExit(WPARAM, LPARAM) {
    return Choose(cmdExit, -1);
}

// Differs from the other choices in not dismissing the window: it records the command and launches
// the suite menu, with the start screen still in place.
LRESULT CMainMenuWnd::OnTMV(WPARAM, LPARAM) {
    if (ChoicesIgnored())
        return 0;
    SetMainMenuCommand(cmdSuiteMenu);
    if (COVAppServices* app = OVGetAppServices())
        app->LaunchSuiteMenu();
    return 1;
}

// The handler called may have deleted this object through DismissToFrame, so nothing may use a
// member after the switch.
void CMainMenuWnd::OnMenuButton(UINT nId) {
    switch (nId) {
    case 100:
        OnBrowseOrvalen(0, 0);
        break;
    case 101:
        OnBrowseMedia(0, 0);
        break;
    case 102:
        OnBrowseBrightmark(0, 0);
        break;
    case 103:
        OnSearchTopics(0, 0);
        break;
    case 104:
        OnSearchMaps(0, 0);
        break;
    case 105:
        OnSearchDictionary(0, 0);
        break;
    case 106:
        OnSearchErascope(0, 0);
        break;
    case 107:
        OnWhatsOnline(0, 0);
        break;
    case 108:
        OnUpdateNow(0, 0);
        break;
    case 109:
        OnSailCenturies(0, 0);
        break;
    case 110:
        OnTaskcraft(0, 0);
        break;
    case 111:
        OnTMV(0, 0);
        break;
    case 112:
        OnExit(0, 0);
        break;
    default:
        break;
    }
}

// Works only for a start screen over the frame with another live main window; otherwise it leaves
// the window and the pending command untouched.
void CMainMenuWnd::DismissToFrame() {
    if (!m_bOverFrame)
        return;
    CWnd* main = AfxGetMainWnd();
    if (!main || main == this || !main->m_hWnd)
        return;
    // Copied to locals because they are still needed after the object is gone.
    const int command = GetMainMenuCommand();
    const int argument = GetMainMenuArgument();
    main->SendMessage(WM_OV_MAIN_MENU_COMMAND, cmdClearWindow, 0);
    ControlMainMenu(0, m_nFadeSteps, FALSE);
    ShowWindow(SW_HIDE);
    SetMainMenu(nullptr);
    DestroyWindow(); // deletes this object
    main->SetActiveWindow();
    main->SendMessage(WM_OV_MAIN_MENU_COMMAND, cmdClearWindow, 0);
    main->UpdateWindow();
    // The choice goes last, to a frame that is active, cleared and repainted. Search Maps, for
    // instance, sends 8015, 8015 again after the window is destroyed, then 8003 with its argument.
    main->SendMessage(WM_OV_MAIN_MENU_COMMAND, static_cast<WPARAM>(command), argument);
}

void CMainMenuWnd::DeleteSplashPicture() {
    delete m_pSplash;
    m_pSplash = nullptr;
}

// Blackens and shows the window, then tries the splash once. If it is already done, or its folder,
// file or picture fails, the menu fades in at once; otherwise the menu's fade is left to the code
// that ends the splash.
LRESULT CMainMenuWnd::OnSplash(WPARAM, LPARAM) {
    {
        CClientDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.PatBlt(0, 0, client.Width(), client.Height(), BLACKNESS);
    }
    ShowWindow(SW_SHOW);
    if (!MainMenuSplashDone()) {
        COVAppServices* app = OVGetAppServices();
        std::string found;
        if (app && OVLocateDataFile(found, 1, 1, TRUE)) {
            const CString folder(found.c_str());
            CString path;
            app->GetProfileString(&path, "Files", "Splash", folder + "splash.bmp");
            CFileStatus status;
            if (!CFile::GetStatus(path, status)) {
                CString text;
                text.Format("Splash graphic not found: %s", static_cast<LPCTSTR>(path));
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            } else {
                CClientDC dc(this);
                m_pSplash = new CFadeDib;
                if (m_pSplash->LoadFile(&dc, path)) {
                    CRect client;
                    GetClientRect(&client);
                    const POINT at{(client.Width() - m_pSplash->GetWidth()) / 2,
                                   (client.Height() - m_pSplash->GetHeight()) / 2};
                    // Set before the repaint, since OnPaint asks for this position. A picture 400
                    // wide in a client area of 640 starts at x 120.
                    SetMainMenuSplash(TRUE, FALSE, at);
                    Invalidate(TRUE);
                    UpdateWindow();
                    m_pSplash->FadeIn(&dc, 15);
                } else {
                    // OnPaint would take a picture that failed to load for a splash and not paint
                    // the menu.
                    DeleteSplashPicture();
                }
            }
        }
    }
    if (!MainMenuSplashShown())
        FadeInMenu();
    return 1;
}

void CMainMenuWnd::FadeInMenu() {
    if (!m_pMain)
        return;
    m_bFadedOut = FALSE;
    // While set, choices are ignored and OnPaint leaves out the update notice, even if messages
    // are handled during the fade.
    m_bFading = TRUE;
    CClientDC dc(this);
    m_pMain->FadeIn(&dc, m_nFadeSteps);
    m_bFading = FALSE;
}

void CMainMenuWnd::FadeOutMenu() {
    m_bFadedOut = TRUE;
    m_bFading = TRUE;
    if (m_pMain) {
        CClientDC dc(this);
        m_pMain->FadeOut(&dc, m_nFadeSteps);
    }
    // Stays until no fade is reported in progress, so m_bFading covers the whole of it.
    while (WaitForFade()) {
    }
    m_bFading = FALSE;
}
