#pragma once
// The program's one top-level window: the bands (toolbar, content area,
// status line), the feature windows it makes on demand and shows one at a
// time, the post office between windows and the back and forward history.
#include <functional>
#include <map>

#include "core/data/WayBackList.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureQueries.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/OVMainWin.h"
#include "program/frame/MenuCommands.h"
#include "program/frame/ProcessRecord.h"
#include "program/toolbar/ModalStopWnd.h"
#include "program/toolbar/OVToolbar.h"
#include "ui/windows/StatusWnd.h"

class CBaseWindow : public CFrameWnd,
                    public IFeatureFrame,
                    public IToolbarFrame,
                    public IStopWindowFrame {
    DECLARE_DYNAMIC(CBaseWindow)
public:
    // How the factory makes one kind of feature window: construct makes the
    // object without a window, create gives it its window (hidden, as a child
    // of the frame with its window identifier as control id).
    struct FeatureMaker {
        std::function<COVMainWin*()> construct;
        std::function<BOOL(COVMainWin*, const RECT&, CWnd*)> create;
    };
    // A tab window is made at a point with the frame as parent.
    struct TabMaker {
        std::function<CWnd*()> construct;
        std::function<BOOL(CWnd*, CPoint, CWnd*)> create;
    };

    CBaseWindow();
    ~CBaseWindow() override;

    // The feature windows that exist in this program register here before
    // CreateFrame; an identifier with no maker is refused.
    void SetFeatureMaker(UINT nId, FeatureMaker maker);
    void SetTabMaker(UINT nId, TabMaker maker);

    BOOL CreateFrame();
    COVMainWin* CreateMainWin(UINT nId);
    CWnd* CreateTabWin(UINT nId);
    LRESULT ShowMainWin(UINT nId, BOOL bNoTabRestore) override;
    void GetContentRect(CRect& rc);
    void LayoutTab(CWnd* pMain, CWnd* pTab);
    static void InvalidateTree(CWnd* pWnd);
    BOOL ShowClearWindow(COLORREF cr);
    void ShowSearchTab();
    void ShowDictionaryTab();
    BOOL EnsureDiscFor(UINT nId, LPARAM lParam);

    // Accessors (NULL when the window was never made).
    CWnd* GetCurrentMainWin() const override { return m_pCurrentMainWin; }
    COVMainWin* GetCurrentFeatureWin() const { return m_pCurrentMainWin; }
    COVMainWin* GetArticleMainWin() const { return m_pArticle; }
    COVMainWin* GetTableMainWin() const { return m_pTable; }
    COVMainWin* GetAtlasMainWin() const { return m_pAtlas; }
    COVMainWin* GetMediaResourceMainWin() const { return m_pMedia; }
    COVMainWin* GetErascopeMainWin() const { return m_pErascope; }
    COVMainWin* GetPlusMainWin() const { return m_pPlus; }
    COVMainWin* GetClearWin() const { return m_pClear; }
    COVMainWin* GetWanderlaneMainWin(BOOL bCreate);
    CWnd* GetSearchTabWin() const override { return m_pSearchTab; }
    CWnd* GetDictionaryTabWin() const override { return m_pDictionaryTab; }
    COVToolbar* GetToolbar() { return &m_wndToolbar; }
    CToolkit* GetToolkit() const { return m_wndToolbar.GetToolkit(); }
    CWnd* GetToolkitWnd() const override;
    CStatusWnd* GetStatusWnd() { return &m_wndStatus; }
    CWnd* GetToolbarWnd() override { return &m_wndToolbar; }
    CWnd* GetStatusLineWnd() override { return &m_wndStatus; }
    CWayBackList* GetBackList() { return &m_backList; }
    CWayBackList* GetForwardList() { return &m_forwardList; }
    int GetActivationArgument() const { return m_nActivationArg; }
    void CollapseToolkit() override;
    void StopMediaForHome() override;

    // The media display's item child, which Back and Forward drop first; the
    // media subsystem answers it.
    std::function<CWnd*(COVMainWin*)> mediaItemDisplay;
    // Sets the colour the blank window paints; the articles subsystem answers it.
    std::function<void(COVMainWin*, COLORREF)> setClearColour;
    // Runs the History window over the back list (File/History); the
    // articles subsystem answers it.
    std::function<void(CWayBackList&)> runHistoryWindow;

    // The windows of other subsystems that menu commands run; a command
    // whose window this program does not have does nothing.
    struct CommandWindows {
        std::function<INT_PTR(CWnd*)> options;     // 40038, modal
        std::function<CObject*(CWnd*, long)> find; // 9008: the reference found, or null
        std::function<CWnd*()> stickyList;         // 9017: made, the frame runs it
        std::function<void(CWnd*)> about;          // 9021, modal
    };
    CommandWindows commandWindows;
    void SetOnlineManager(IOnlineManager* pOnline) { m_pOnline = pOnline; }
    IOnlineManager* GetOnlineManager() const { return m_pOnline; }
    // 9004: the frame's area filled with the desktop colour, hidden, destroyed.
    void OnFileExit();
    void OnToolsNotepad();
    void OnToolsWordProcessor();
    LRESULT OnTaskcraft(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartEraglass(WPARAM wParam, LPARAM lParam);
    // The programs the frame started last, by what they are.
    enum Program {
        kNotepad,
        kWordProcessor,
        kReport,
        kChart,
        kTimeline,
        kWebPage,
        kQuiz,
        kMillennium,
        kEraglass,
        kProgramCount
    };
    const CProcessRecord& GetProcessRecord(Program which) const { return m_programs[which]; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    // "CBaseWindow:InitCloud", posted by the frame to itself once it is made.
    static UINT s_nInitCloudMsg;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnSysCommand(UINT nID, LPARAM lParam);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);

    // Routing.
    LRESULT OnOpenReference(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenMedia(WPARAM wParam, LPARAM lParam);
    LRESULT OnPushState(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnRestoreState(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenTimelineItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetButtonState(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenSearchHit(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowSearchTab(WPARAM wParam, LPARAM lParam);
    LRESULT OnAutomationSearch(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowDictionaryTab(WPARAM wParam, LPARAM lParam);
    LRESULT OnMainMenuCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnOptionsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMediaPlayState(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenNoteArticle(WPARAM wParam, LPARAM lParam);
    LRESULT OnMovieNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitCloud(WPARAM wParam, LPARAM lParam);
    void OnShowArticleWin();
    void OnShowWanderlane();
    void OnShowAtlas();
    void OnShowErascope();
    void OnShowPlus();
    void OnShowMediaWin();
    void OnGoBack();
    void OnGoForward();
    // Menus and programs.
    LRESULT OnRecentTitles(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartProgram(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    void OnShowHistory();
    DECLARE_MESSAGE_MAP()

private:
    // The child with that control identifier, else the factory's window.
    COVMainWin* FindOrMake(UINT nId);
    COVMainWin** MemberFor(UINT nId);
    // WM_OV_OPEN_REFERENCE, +26 and +244: the disc check, then a send; the object is
    // deleted when it cannot be delivered.
    LRESULT DeliverWithDiscCheck(UINT nMsg, WPARAM wParam, LPARAM lParam, BOOL bMustExist);
    // The locator for a state's disc and kind, with prompting.
    BOOL LocateState(const COVStateObj* pState);
    BOOL LocateDisc(int nKind, int nDisc);
    // Activation command for a feature: find or make, disc, WM_OV_ACTIVATE.
    void ActivateFeature(UINT nId, LPARAM lArg);
    void RunCommand(UINT nCommand, LPARAM lParam);
    void DropMediaItemDisplay();
    void HideTabs();
    void ToToolbar(BOOL bPost, UINT nMsg, WPARAM wParam, LPARAM lParam);
    void RecordTabsInArticle();
    int CreateBands(LPCREATESTRUCT lpCreateStruct);
    void ShowTab(UINT nId);
    // The menu commands (BaseWindowCommands.cpp).
    struct CommandRow;
    static const CommandRow* FindCommand(UINT nId);
    void RunMenuCommand(UINT nId);
    void UpdateMenuCommand(UINT nId, CCmdUI* pCmdUI);
    void OnFontSize(UINT nId);
    // Shift+F1 help: the next click picks the window whose help opens.
    void OnContextHelp();
    LPARAM ContextHelpAt(POINT pt) const;
    void OnFind();
    void OnOptions();
    void OnFeatureActivation(UINT nId, LPARAM lArg);
    BOOL IsLocked() const;
    IArticleWindow* Article() const;
    BOOL DictionaryDecides() const;
    void PaintDesktopOverFrame();
    void InstallMenuHook();
    void RemoveMenuHook();
    static LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    // Program starts (BaseWindowPrograms.cpp).
    BOOL BringForwardIfRunning(const CProcessRecord& record);
    BOOL StartFromFolder(Program which, int nKind, LPCTSTR pszFile, BOOL bInProgramFolder,
                         LPCTSTR pszFailure);

    COVToolbar m_wndToolbar;
    CStatusWnd m_wndStatus;
    COVMainWin* m_pCurrentMainWin = nullptr;
    COVMainWin* m_pArticle = nullptr;
    COVMainWin* m_pClear = nullptr;
    COVMainWin* m_pTable = nullptr;
    COVMainWin* m_pMedia = nullptr;
    COVMainWin* m_pWanderlane = nullptr;
    COVMainWin* m_pAtlas = nullptr;
    COVMainWin* m_pErascope = nullptr;
    COVMainWin* m_pPlus = nullptr;
    CWnd* m_pSearchTab = nullptr;
    CWnd* m_pDictionaryTab = nullptr;
    CWayBackList m_backList;
    CWayBackList m_forwardList;
    int m_nActivationArg = 0;
    BOOL m_bForceShow = TRUE;
    HWND m_hArticleFocus = nullptr;
    BOOL m_bSearchFirstShow = TRUE;
    BOOL m_bDictionaryFirstShow = TRUE;
    BOOL m_bSearchInArticle = FALSE;
    BOOL m_bDictionaryInArticle = FALSE;
    BOOL m_bFontSizePending = TRUE;
    BOOL m_bCreating = FALSE;
    BOOL m_bCloseWanted = FALSE;
    std::map<UINT, FeatureMaker> m_makers;
    std::map<UINT, TabMaker> m_tabMakers;
    IOnlineManager* m_pOnline = nullptr;
    CProcessRecord m_programs[kProgramCount];
    BOOL m_bStartingEraglass = FALSE;
    BOOL m_bEraglassUsed = FALSE; // the frame handed the viewer a view: it closes it at the end
    HHOOK m_hMouseHook = nullptr;
    int m_nLastMenuItem = -1;
    BOOL m_bMenuJustClicked = FALSE;
};
