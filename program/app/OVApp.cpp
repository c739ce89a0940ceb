/*
 * Carries the encyclopedia's application object through its whole run, from a single-copy check to
 * the release of its services. The constructor installs the object as the program's data services,
 * and other code reaches windows, palettes, search and online functions through its factory
 * methods and getters, several of which answer null or a default while the service behind them
 * does not exist. InitInstance calls StartUp, which builds the services in order of dependence,
 * runs the start screen and then opens the frame; a failure there travels as an exception. OnIdle
 * shares out background work through a small program-wide state, and ExitInstance takes the
 * services down, users before what they use.
 */
#include "program/app/OVApp.h"

#include "media/players/QTWin.h"
#include "online/whatson/OnlineExtrasWin.h"
#include "online/whatson/WebSiteOpener.h"
#include "program/automation/OrvalenApplication.h"

#include "articles/notes/StickyNoteFrame.h"
#include "articles/notes/StickyRecordSet.h"
#include "dictionary/engine/DictionarySearch.h"
#include "media/filmstrip/FilmStripWnd.h"
#include "media/grf/GrfDocument.h"
#include "media/thumbs/MiniArtThumb.h"
#include "media/thumbs/ThumbnailFactory.h"
#include "online/cloud/Cloud.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/OnlineReference.h"
#include "online/update/OnlineUpdater.h"
#include "online/update/UpdateProcess.h"
#include "platform/afx/win/afx_menu.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/volume.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/process.h"
#include "platform/ole/afxdisp.h"
#include "program/app/OnlineServices.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "program/mainmenu/NewEditionReminderDlg.h"
#include "program/options/OptionsDlg.h"
#include "search/engine/SearchEngine.h"
#include "search/keyword/vmem.h"
#include "search/title/KWReference.h"
#include "ui/about/CreditsWin.h"
#include "ui/controls/RollOverButton.h"
#include "ui/find/FindWin.h"
#include "ui/sound/Audio.h"

#include <cstdio>

namespace {

// Also the profile section that holds "Last Update". With another text here the stored value would
// no longer be found, and StartUp would write a new one.
constexpr LPCTSTR kEdition = "Orvalen 2001";
constexpr COLORREF kClearColour = PALETTERGB(255, 255, 231);

// The idle state and counter, program-wide beside the object.
int g_nIdleState = 0;
// Handed to the windows and the thumbnail factory as their idle count. It grows through the whole
// run and does not start again at 0 for a new idle period, unlike the count the framework passes.
LONG g_nIdleCount = 0;

// Drops the wrapper objects that FromHandle makes for handles without a permanent object. A
// pointer got that way must not be kept past the idle call that ends in this function.
void FreeTemporaryObjects() {
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap(); // the menus a menu bar's popups were handed
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

// A null handle gives null, so callers can ask before the palette is loaded. The wrapper may be a
// temporary one, so ask again and don't store it.
CPalette* PaletteOf(HPALETTE h) {
    return h ? CPalette::FromHandle(h) : nullptr;
}

// The Find window's question put to the search engine the program has now.
class CEngineArticleFinder : public IArticleFinder {
public:
    // Keeps the application and not the engine, because the engine is made later than the
    // application and deleted before it. Asking at the time of the call turns a missing engine
    // into "nothing found" and avoids a stale pointer.
    explicit CEngineArticleFinder(const COVApp& app) : m_app(app) {}
    CReference* FindInArticle(const CString& strWord, long nArticleRin) override {
        CSearchEngine* engine = m_app.GetSearchEngine();
        return engine ? engine->FindInArticle(strWord, nArticleRin) : nullptr;
    }

private:
    const COVApp& m_app;
};

} // namespace

// The user interface object is made in the initialiser list because the body hands out its raw
// pointer. The services and message box found in place are remembered so that the destructor can
// put them back.
COVApp::COVApp() : m_pUIImpl(std::make_unique<CAppWindowsUI>()) {
    g_nIdleState = 0;
    g_nIdleCount = 0;
    SetUserInterface(m_pUIImpl.get());
    // Looks the window up at the time of the call, since neither frame nor feature window exists
    // yet. Null stands for either one missing.
    m_pUIImpl->currentFeatureWindow = [this]() -> HWND {
        CBaseWindow* frame = GetMainWindow();
        CWnd* current = frame ? frame->GetCurrentMainWin() : nullptr;
        return current ? current->m_hWnd : nullptr;
    };
    m_pUIImpl->optionsDialog = [this] { return RunOptionsDialog() != FALSE; };
    m_pPreviousServices = GetDataServices();
    SetDataServices(this);
    m_pPreviousMessageBox = SetMessageBoxService(m_pUIImpl.get());
}

// Releases whatever ExitInstance has not. After a normal exit the pointers are already null and
// the deletes do nothing; the order still matters for a run that ended early, as the online
// commands and the update process refer to the cloud.
COVApp::~COVApp() {
    m_pOnlineCommands.reset();
    m_pUpdateProcess.reset();
    m_pCloud.reset();
    // Puts the earlier services back only if this object is still the one installed, so a later
    // replacement is not overwritten.
    if (GetDataServices() == this)
        SetDataServices(m_pPreviousServices);
    if (GetMessageBoxService() == m_pUIImpl.get())
        SetMessageBoxService(m_pPreviousMessageBox);
    delete m_pSearchEngine;
    delete m_pReferenceFactory;
    delete m_pDictionarySearch;
    delete m_pAudio;
    m_pThumbnails.reset();
    delete m_pStickyStore;
    delete m_pDatabase;
}

namespace {

// A thumbnail of the factory set beside an article's text.
class CInTextThumbnail : public IInTextThumbnail {
public:
    // Takes ownership: the thumbnail is deleted with this wrapper, so the caller must not delete
    // it.
    explicit CInTextThumbnail(CThumbnail* pThumb) : m_pThumb(pThumb) {}
    BOOL CreateAt(CWnd* pParent, int x, int y) override {
        return m_pThumb->Create(pParent, CPoint(x, y));
    }
    CWnd* GetWnd() override { return m_pThumb.get(); }
    void MoveTo(int left, int top, int right, int bottom) override {
        m_pThumb->MoveTo(CRect(left, top, right, bottom));
    }

private:
    std::unique_ptr<CThumbnail> m_pThumb;
};

// The graphic records of media items, read as the film strip and the sound
// captions want them.
class CGrfRecordReader : public IMediaRecordReader {
public:
    // Either output may be null when the caller wants just the other. If the document does not
    // open, both are left untouched; a record without a caption gives an empty string. The
    // document itself is gone on return.
    BOOL ReadMediaRecord(CReference* pRef, CString* pCaption, CDib** ppPicture) override {
        CGrfDocument doc;
        if (!doc.Open(pRef, TRUE))
            return FALSE;
        if (pCaption)
            *pCaption = doc.GetCaption() ? doc.GetCaption() : "";
        if (ppPicture)
            *ppPicture = doc.CreatePictureDib();
        return TRUE;
    }
};

} // namespace

IFilmStrip* COVApp::MakeFilmStrip() {
    return new CFilmStripWnd;
}

IOnlineExtrasTab* COVApp::MakeOnlineExtrasTab() {
    // One opener serves the tabs, which get a raw pointer to it. It fetches the cloud through the
    // lambda when needed, so it can be made before the cloud exists and sees null once the cloud
    // is gone.
    if (!m_pSiteOpener)
        m_pSiteOpener = std::make_unique<CCloudWebSiteOpener>([this] { return m_pCloud.get(); });
    return new COnlineExtrasWin(m_pSiteOpener.get());
}

IMediaRecordReader* COVApp::GetMediaRecordReader() {
    if (!m_pMediaRecords)
        m_pMediaRecords = std::make_unique<CGrfRecordReader>();
    return m_pMediaRecords.get();
}

IMiniArticleView* COVApp::MakeMiniArticleView(BOOL bPassive) {
    return new CMiniArtThumb(bPassive);
}

IStickyNoteTopic* COVApp::MakeStickyNoteTopic() {
    return new CStickyNoteTopic;
}

// Makes the factory on first use. OnIdle tests the member directly instead of calling this, so
// that idling alone doesn't create one.
CThumbnailFactory* COVApp::ThumbnailFactory() {
    if (!m_pThumbnails)
        m_pThumbnails = std::make_unique<CThumbnailFactory>();
    return m_pThumbnails.get();
}

// Null when the factory makes no thumbnail for the reference; otherwise the caller gets a new
// wrapper that owns the thumbnail.
IInTextThumbnail* COVApp::CreateThumbnail(CReference* pRef) {
    CThumbnail* thumb = ThumbnailFactory()->CreateThumbnail(pRef);
    return thumb ? new CInTextThumbnail(thumb) : nullptr;
}

void COVApp::GetFirstLine(long nRin, CString& strOut) {
    ThumbnailFactory()->GetFirstLine(nRin, strOut);
}

// Null until the search engine exists. A finder handed out earlier stays valid after the engine is
// deleted and then finds nothing.
IArticleFinder* COVApp::GetArticleFinder() {
    if (!m_pSearchEngine)
        return nullptr;
    if (!m_pArticleFinder)
        m_pArticleFinder = std::make_unique<CEngineArticleFinder>(*this);
    return m_pArticleFinder.get();
}

BOOL COVApp::RunOptionsDialog() {
    COptionsDlg dlg(nullptr);
    return dlg.DoModal() == IDOK;
}

// Null both when there is no main window and when the main window is of another class, so callers
// test the result.
CBaseWindow* COVApp::GetMainWindow() const {
    return dynamic_cast<CBaseWindow*>(m_pMainWnd);
}

IWavePlayer* COVApp::GetWavePlayer() const {
    return m_pAudio;
}

CPalette* COVApp::GetPalette() const {
    return PaletteOf(GetPaletteHandle());
}
CPalette* COVApp::GetFullPalette() const {
    return PaletteOf(GetFullPaletteHandle());
}
CPalette* COVApp::GetAtlasPalette() const {
    return PaletteOf(GetAtlasPaletteHandle());
}

IAudioWindow* COVApp::MakeAudioWindow() {
    return new CQTAudioWin;
}

BOOL COVApp::IsStartScreenOpen() const {
    return IsMainMenuOpen();
}

int COVApp::GetMonthsSinceLastUpdate() const {
    // The leading :: is needed: without it the method would call itself without end.
    return ::GetMonthsSinceLastUpdate();
}

int COVApp::GetIdleState() {
    return g_nIdleState;
}

BOOL COVApp::GetRomLinkRecord(long nRin, RomLinkRecord* pOut) {
    // The resource link table is the search engine's.
    return m_pSearchEngine ? m_pSearchEngine->GetRomLinkRecord(nRin, pOut) : FALSE;
}

// Without a cloud the answer is TRUE, so callers see the same as with no connection.
BOOL COVApp::IsIspNotConnected() const {
    return m_pCloud ? m_pCloud->IsIspNotConnected() : TRUE;
}

IUpdateNow* COVApp::GetUpdateNow() const {
    return m_pUpdateProcess.get();
}

// TRUE says that the update was run, not that it succeeded. FALSE means there is no update process
// yet, and pbNotice is then left alone.
BOOL COVApp::RunUpdateNow(CWnd* pHub, BOOL* pbNotice) {
    if (!m_pUpdateProcess)
        return FALSE;
    m_pUpdateProcess->RunUpdate(pHub, pbNotice);
    return TRUE;
}

int COVApp::RegisterOnlineStateWindow(CWnd* pWnd) {
    // With no cloud the window is not registered, and stateOffline is just the answer for that
    // moment.
    return m_pCloud ? m_pCloud->RegisterStateWindow(pWnd) : CCloud::stateOffline;
}

NetvoraFactory COVApp::MakeConnectionFactory() {
    return OnlineConnectionFactory();
}

CReference* COVApp::CreateOnlineReference(const CRin& rin, LPCTSTR pszFileName) {
    return new COnlineReference(rin, pszFileName);
}

// Points the framework's profile name at another file, or back at its own when the path is empty.
// The framework's pointer is saved on the first call alone: after paths A, then B, then an empty
// one, the name is the framework's again and not A.
void COVApp::ApplyProfilePath(const CString& strPath) {
    if (!m_bFrameworkProfileSaved) {
        m_pszFrameworkProfile = m_pszProfileName;
        m_bFrameworkProfileSaved = TRUE;
    }
    if (strPath.IsEmpty()) {
        m_pszProfileName = m_pszFrameworkProfile;
        return;
    }
    m_strProfileName = strPath;
    // The framework keeps a bare pointer into m_strProfileName, so that string must not change
    // without this pointer being set again.
    m_pszProfileName = m_strProfileName;
}

// The first factor is widened before multiplying because the product soon outgrows 32 bits:
// 200,000 free clusters of 64 sectors of 512 bytes make 6,553,600,000 bytes, above the limit of
// 4,294,967,295. On failure *pFree keeps its old value.
BOOL COVApp::QueryFreeSpace(LPCTSTR pszRoot, ULONGLONG* pFree) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!::GetDiskFreeSpace(pszRoot, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return FALSE;
    *pFree = static_cast<ULONGLONG>(freeClusters) * sectorsPerCluster * bytesPerSector;
    return TRUE;
}

CBaseWindow* COVApp::MakeFrame() {
    // No feature window of the program exists yet: the factory refuses each.
    auto* frame = new CBaseWindow;
    // The frame borrows this pointer. ExitInstance clears it in the frame before the commands
    // object is deleted.
    frame->SetOnlineManager(m_pOnlineCommands.get());
    // The dialogs behind the frame's Options, Find and About commands.
    frame->commandWindows.options = [](CWnd* pParent) -> INT_PTR {
        COptionsDlg dlg(pParent);
        return dlg.DoModal();
    };
    // The dialog is a local, so the chosen reference is fetched before it goes out of scope.
    // Cancelling gives null.
    frame->commandWindows.find = [](CWnd*, long nRin) -> CObject* {
        CFindWin find;
        find.SetArticleRin(nRin);
        return find.DoModal() == IDCANCEL ? nullptr : find.GetFoundReference();
    };
    frame->commandWindows.about = [](CWnd*) {
        CCreditsWin about;
        about.DoModal();
    };
    frame->commandWindows.stickyList = []() -> CWnd* {
        auto* list = new CStickyNoteFrame;
        // A list whose window could not be created is deleted here, and the caller sees null; a
        // created one is left alive for the caller.
        if (!list->Create(nullptr)) {
            delete list;
            return nullptr;
        }
        return list;
    };
    return frame;
}

// Does not return: the exception ends StartUp and is caught in InitInstance, so code after a call
// may rely on the tested condition. A null message ends the start silently, for cases where there
// is nothing to tell here.
void COVApp::Fail(LPCTSTR pszMessage, UINT nType) {
    if (pszMessage)
        AfxMessageBox(pszMessage, nType);
    AfxThrowUserException();
}

BOOL COVApp::InitInstance() {
    EnableHelp();
    MainMenuMessages();
    OVRegisterOnlineMessages();
    // Another copy runs (its frame, or its start screen before the frame
    // exists): it comes to the front and this one ends, saying so.
    const CString name = m_pszAppName ? m_pszAppName : "Orvalen 2001";
    // The search goes by window title, so the titles of the frame and the start screen must keep
    // matching these texts, for example "Orvalen 2001" and "Main Menu Orvalen 2001".
    HWND other = ::FindWindow(nullptr, name);
    if (!other)
        other = ::FindWindow(nullptr, "Main Menu " + name);
    if (other) {
        // If the other copy has a dialog open, that dialog must get the foreground, since its
        // owner may be disabled behind it.
        HWND popup = ::GetLastActivePopup(other);
        if (::IsIconic(other))
            ::ShowWindow(other, SW_RESTORE);
        ::SetForegroundWindow(popup ? popup : other);
        std::fprintf(stderr, "%s: %s is already running; that copy was brought to the front.\n",
                     m_pszExeName ? m_pszExeName : "ov01k7ms", static_cast<LPCTSTR>(name));
        RefuseStart();
        return FALSE;
    }
    // The specific handlers must stand before the one for CException, their base, or it would take
    // their exceptions too. A user exception shows nothing here because Fail has already shown its
    // message, if there was one.
    try {
        StartUp();
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CNotSupportedException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory to run.", MB_OK);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("An unknown or unexpected error occurred during initialization.", MB_OK);
    }
    // Reached after a caught exception only; a successful start has already returned.
    ControlMainMenu(0, 15, TRUE);
    return FALSE;
}

// Either returns with the frame on screen or leaves by exception. Services are stored in members
// as soon as they are made, so a failure halfway leaves them to ExitInstance or the destructor.
void COVApp::StartUp() {
    // The edition name (string 363) came with the services' construction.
    char path[MAX_PATH] = {};
    ::GetModuleFileName(nullptr, path, sizeof path);
    // The first three characters are the drive root: "C:\Orvalen\x.exe" gives "C:\", and root[0]
    // is then the drive letter for the message below.
    const CString root = CString(path).Left(3);
    ULONGLONG free = 0;
    if (!QueryFreeSpace(root, &free)) {
        // A drive table that gives no drive for the program folder is the
        // likely cause, and one the reader can mend.
        std::shared_ptr<const pl::DriveTable> drives = pl::CurrentDrives();
        if (!drives || !drives->Find(root[0])) {
            CString text;
            text.Format("The drive table %s is damaged: it gives no drive %c: for the "
                        "program.\nRemove the file (the default drives are then made again) or "
                        "mend it, and start Orvalen again.",
                        pl::DriveSettingsPath().c_str(), root[0]);
            Fail(text);
        }
        Fail("Disk access failure.");
    }
    if (free < kMinFreeBytes)
        Fail("Your system cannot run Orvalen. Please delete some \nfiles to free hard disk "
             "space and re-start Orvalen.");
    {
        HDC dc = ::GetDC(nullptr);
        // NUMCOLORS is -1 on displays with more than 8 bits per pixel, so a plain "less than 20"
        // would refuse true colour. A 16-colour display gives 16 and is refused; a 256-colour one
        // usually reports its 20 static colours and passes.
        const int colours = ::GetDeviceCaps(dc, NUMCOLORS);
        ::ReleaseDC(nullptr, dc);
        if (colours >= 1 && colours <= 19)
            Fail("Orvalen 2001 requires a minimum of 256 colors.\nPlease change the number of "
                 "colors setting.");
    }
    if (!AfxOleInit())
        Fail("OLE initialization failed.  Make sure that the OLE libraries are the correct "
             "version.");
    SetProfilePath();
    if (!LoadPalette()) {
        CString text;
        if (!text.LoadString(103))
            text = "Bad Pallette Load Failed.";
        Fail(text, MB_OK | MB_ICONEXCLAMATION);
    }
    SetScreenSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!LoadResolutionLibrary())
        Fail("Cannot find appropriate resource .dll for this screen resolution.");
    // The search engine keeps its swap files in a folder of its own under the
    // swap folder and names them after their process; only files of runs that
    // are gone are removed, nothing else that happens to start with "VM".
    VM_set_folder_setting(std::string(static_cast<LPCTSTR>(GetSwapFolder())));
    VM_remove_stale_swap_files();
    CString lastUpdate;
    COVAppServices::GetProfileString(&lastUpdate, kEdition, "Last Update", "");
    // Stamps the first run, so later code finds a time to count from. A value already there is
    // kept.
    if (lastUpdate.IsEmpty()) {
        CString now;
        now.Format("%lld", static_cast<long long>(ov_time(nullptr)));
        COVAppServices::WriteProfileString(kEdition, "Last Update", now);
    }
    if (!LocateDataDirectory())
        Fail("The Orvalen CD #1 could not be located.");
    m_pAudio = new CAudio;
    // The player is lent, not given. ExitInstance sets it back to null before deleting the audio
    // object.
    SetWavePlayer(m_pAudio);
    {
        // The standard parse; the program takes nothing from it.
        CCommandLineInfo info;
        ParseCommandLine(info);
    }
    InitializeQuickTime(); // without it the program goes on without movies
    CRollOverButton::StartHoverTimer();
    OpenMainMenu(5, 15, FALSE);
    OnSplashShown();
    BeginWaitCursor();
    // The thumbnail factory comes with the media subsystem.
    m_pSearchEngine = new CSearchEngine;
    if (!m_pSearchEngine->Initialize()) {
        CString text;
        if (!text.LoadString(101))
            text = "Search Engine Initialization Failure.";
        Fail(text, MB_OK | MB_ICONEXCLAMATION);
    }
    m_pReferenceFactory = new CReferenceFactory;
    // Reads nothing until the first look-up.
    m_pDictionarySearch = new CDictionarySearch;
    m_pStickyStore = new CStickyRecordSet;
    // The host comes first because both the cloud and the update process receive its pointer; the
    // cloud comes next because the commands and the update process are built on it.
    m_pOnlineHost = std::make_unique<COnlineHost>();
    m_pCloud = std::make_unique<CCloud>(MakeConnectionFactory(), m_pOnlineHost.get());
    m_pCloud->Initialize(); // the program goes on without online services too
    m_pOnlineCommands = std::make_unique<COnlineCommands>(*m_pCloud);
    m_pUpdateProcess = std::make_unique<CUpdateProcess>(*m_pCloud, m_pOnlineHost.get());
    {
        CNewEditionReminderDlg reminder(GetMainMenu());
        reminder.CheckAndShow();
    }
    m_pDatabase = new COVDatabase;
    if (!m_pDatabase->Open())
        Fail(nullptr);
    FadeMainMenu(0, 15, FALSE);
    EndWaitCursor();
    // The splash, the fades and the opening of the files are done with.
    pl::ReleaseFreedMemory();
    OnStartScreenWaiting();
    int argument = 0;
    int command = 0;
    // A result of 0 is no choice yet, so the start screen runs again until a command comes back,
    // with its argument.
    while ((command = RunMainMenu(&argument)) == 0) {
    }
    // Leaving from the start screen takes the same way out as a failure, without a message:
    // InitInstance returns FALSE and no frame is made.
    if (command == cmdExit) {
        ControlMainMenu(0, 15, TRUE);
        ::PostQuitMessage(0);
        Fail(nullptr);
    }
    BeginWaitCursor();
    CBaseWindow* frame = MakeFrame();
    // Set before the window is created so that GetMainWindow already finds the frame while
    // creation runs. On failure it is cleared again before the exception leaves.
    m_pMainWnd = frame;
    if (!frame->CreateFrame()) {
        // The object is deleted here only if it has no window; with a window still attached,
        // deleting it at this point would pull it from under its handle.
        if (!frame->m_hWnd)
            delete frame;
        m_pMainWnd = nullptr;
        EndWaitCursor();
        Fail(nullptr);
    }
    EndWaitCursor();
    // Other programs can drive the encyclopedia from now on.
    m_pAutomation = new COrvalenApplication;
    m_pAutomation->Register();
    // Maximises by default, but only on a normal start: with "max" at 1, SW_SHOWNORMAL becomes
    // SW_SHOWMAXIMIZED, while a shortcut that asks for a minimised window gets one. With "max" at
    // 0 the requested state is used as it is.
    const int max = static_cast<int>(CWinApp::GetProfileInt("Screen", "max", 1));
    frame->ShowWindow(m_nCmdShow == SW_SHOWNORMAL && max != 0 ? SW_SHOWMAXIMIZED : m_nCmdShow);
    frame->SetActiveWindow();
    // The frame is cleared and painted while the start screen is still up, so something is there
    // when that goes. The same steps follow once more afterwards to paint what it had covered.
    frame->ShowClearWindow(kClearColour);
    frame->UpdateWindow();
    ControlMainMenu(0, 15, TRUE);
    frame->SetActiveWindow();
    frame->ShowClearWindow(kClearColour);
    frame->UpdateWindow();
    // Sent and not posted, so the chosen feature has been handled before the last repaint and
    // OnFrameShown.
    frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, static_cast<WPARAM>(command), argument);
    frame->UpdateWindow();
    OnFrameShown();
}

BOOL COVApp::PreTranslateMessage(MSG* pMsg) {
    // FALSE still lets the message be dispatched; it merely skips the hover check, the F1 handling
    // and the framework's own translation.
    if (PreTranslateMainMenuMessage(pMsg))
        return FALSE;
    CRollOverButton::CheckMouseLeave(pMsg);
    const BOOL f1 =
        (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_F1;
    // Bit 30 is set when the key was already down, so holding F1 asks for help once. The repeats
    // go on to the framework while help is enabled and are swallowed below while it is off.
    if (f1 && pMsg->message == WM_KEYDOWN && !(pMsg->lParam & (1L << 30))) {
        if (IsHelpEnabled()) {
            if (m_pMainWnd && m_pMainWnd->m_hWnd)
                m_pMainWnd->PostMessage(WM_COMMANDHELP, 0, 0);
            return FALSE;
        }
        // Help is off (the wizard selection runs): only the key itself goes.
        return TRUE;
    }
    if (f1 && !IsHelpEnabled())
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

// State 0 is the first call, which does no work and asks for another. State 1 does the work; when
// nobody wants more it becomes 2. State 2 skips one call and returns to 1. A run with nothing to
// do thus goes 0, 1, 2, 1, 2, and the windows get their turn on every second call.
BOOL COVApp::OnIdle(LONG) {
    if (g_nIdleState == 0) {
        g_nIdleState = 1;
        return TRUE;
    }
    ++g_nIdleCount;
    CBaseWindow* frame = GetMainWindow();
    if (!frame)
        return FALSE;
    if (g_nIdleState == 2) {
        g_nIdleState = 1;
        return FALSE;
    }
    // The result is gathered with |=, which does not short-circuit, so a busy window doesn't keep
    // the following ones from their turn. Thumbnails wait until no window wants more time, and
    // their own answer doesn't prolong the idling.
    BOOL more = FALSE;
    for (COVMainWin* win :
         {frame->GetArticleMainWin(), frame->GetTableMainWin(), frame->GetMediaResourceMainWin(),
          frame->GetWanderlaneMainWin(FALSE), frame->GetAtlasMainWin(), frame->GetErascopeMainWin(),
          frame->GetPlusMainWin()})
        if (win && win->m_hWnd)
            more |= win->OnIdle(g_nIdleCount);
    if (!more && m_pThumbnails)
        m_pThumbnails->OnIdle(g_nIdleCount);
    if (!more) {
        g_nIdleState = 2;
        // The framework's idle time is not run, but its temporary objects
        // must not pile up for the whole run.
        FreeTemporaryObjects();
    }
    return more;
}

int COVApp::ExitInstance() {
    MSG msg;
    // Empties the queue while the services still exist, since the handlers may use them. WM_QUIT
    // is passed over, so messages behind it are handled too.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // First: it may ask whether to disconnect.
    if (CBaseWindow* frame = GetMainWindow())
        frame->SetOnlineManager(nullptr);
    // The commands and the update process hold the cloud by reference and must be gone before it.
    m_pOnlineCommands.reset();
    m_pUpdateProcess.reset();
    m_pCloud.reset();
    delete m_pSearchEngine;
    // Nulling matters: GetArticleFinder and GetRomLinkRecord test this pointer, and the destructor
    // deletes it again.
    m_pSearchEngine = nullptr;
    delete m_pReferenceFactory;
    m_pReferenceFactory = nullptr;
    if (m_pDictionarySearch && m_pDictionarySearch->IsMainIndexOpen())
        m_pDictionarySearch->Close();
    delete m_pDictionarySearch;
    m_pDictionarySearch = nullptr;
    SetWavePlayer(nullptr);
    delete m_pAudio;
    m_pAudio = nullptr;
    // Its record sets go before the database.
    m_pThumbnails.reset();
    delete m_pStickyStore; // writes sticky.nte
    m_pStickyStore = nullptr;
    delete m_pDatabase;
    m_pDatabase = nullptr;
    TerminateQuickTime();
    WriteNormalExit();
    RestoreProfilePath();
    // Callers reach the program until here: through the queue's last
    // messages and the services' own ends.
    if (m_pAutomation) {
        // Revoked first so that no new caller can find the object, then released and not deleted,
        // because an outside program may still hold a reference.
        m_pAutomation->Revoke();
        m_pAutomation->ExternalRelease();
        m_pAutomation = nullptr;
    }
    FreeResolutionLibrary();
    FreeTemporaryObjects();
    return CWinApp::ExitInstance();
}
