#pragma once
// The application object: start-up in its fixed order with the reader's
// messages for each failure, the start screen's wait, the frame, idle time,
// message pre-translation and the shutdown. It is the program's services
// object, its data services and what the feature windows ask of it.
//
// The services of subsystems that are not part of the program yet have no
// member: they are "not present" until each is built and takes its place in
// the start-up and the shutdown. The automation object is registered once
// the frame exists.
#include <memory>
#include <string>

#include "articles/textpane/TextPaneNeighbours.h"
#include "core/app/AppWindowsUI.h"
#include "core/app/OVAppServices.h"
#include "core/data/DataServices.h"
#include "core/data/ReferenceFactory.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/FeatureHost.h"
#include "online/cloud/NetvoraLink.h"
#include "platform/afx/win/afxwin.h"
#include "program/frame/BaseWindow.h"

class CArticleUpdateCache;
class CAudio;
class CCloud;
class CUpdateProcess;
class IUpdateNow;
class IWebSiteOpener;
class COnlineCommands;
class COnlineHost;
class CDictionarySearch;
class COrvalenApplication;
class CSearchEngine;
class CThumbnailFactory;

class COVApp : public CWinApp,
               public COVAppServices,
               public IFeatureApp,
               public CDataServices,
               public IThumbnailFactory {
public:
    enum { kMinFreeBytes = 8000000 };

    COVApp();
    ~COVApp() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    CBaseWindow* GetMainWindow() const;
    // The online manager: NULL before start-up made it and after shutdown.
    CCloud* GetCloud() const { return m_pCloud.get(); }
    // The update files as read, shared by the article window's What's Online
    // tab and the hub's Article Updates pane.
    const std::shared_ptr<CArticleUpdateCache>& GetArticleUpdateCache();
    // Update Now, over the online manager; NULL when there is no manager.
    IUpdateNow* GetUpdateNow() const;
    // Runs one Update Now for the hub; FALSE when there is no update process.
    BOOL RunUpdateNow(CWnd* pHub, BOOL* pbNotice);
    CReferenceFactory* GetReferenceFactory() const { return m_pReferenceFactory; }
    CSearchEngine* GetSearchEngine() const { return m_pSearchEngine; }
    CDictionarySearch* GetDictionarySearch() const { return m_pDictionarySearch; }
    COVDatabase* GetDatabase() override { return m_pDatabase; }
    IWavePlayer* GetWavePlayer() const;
    CPalette* GetPalette() const;
    CPalette* GetFullPalette() const;
    CPalette* GetAtlasPalette() const;

    // What the feature windows ask.
    BOOL IsStartScreenOpen() const override;
    // A new hidden sound player (the media subsystem's).
    IAudioWindow* MakeAudioWindow() override;
    // From the edition's "Last Update" setting.
    int GetMonthsSinceLastUpdate() const override;
    // The online manager's flag; TRUE without one.
    BOOL IsIspNotConnected() const override;
    int RegisterOnlineStateWindow(CWnd* pWnd) override;
    // The search engine's find in one article; NULL before the engine is made.
    IArticleFinder* GetArticleFinder() override;
    CStickyRecordSet* GetStickyStore() override { return m_pStickyStore; }
    IMiniArticleView* MakeMiniArticleView(BOOL bPassive) override;
    IStickyNoteTopic* MakeStickyNoteTopic() override;
    IFilmStrip* MakeFilmStrip() override;
    IOnlineExtrasTab* MakeOnlineExtrasTab() override;
    IMediaRecordReader* GetMediaRecordReader() override;
    // The thumbnail factory as the article text pane asks it.
    IInTextThumbnail* CreateThumbnail(CReference* pRef) override;
    void GetFirstLine(long nRin, CString& strOut) override;
    CThumbnailFactory* GetThumbnailFactory() const { return m_pThumbnails.get(); }
    // The factory, made on first use.
    CThumbnailFactory* ThumbnailFactory();

    // The data model's services.
    BOOL GetRomLinkRecord(long nRin, RomLinkRecord* pOut) override;
    CString GetProgramFolder() override { return COVAppServices::GetProgramFolder(); }
    CReference* CreateOnlineReference(const CRin& rin, LPCTSTR pszFileName) override;

    static int GetIdleState();

protected:
    // The steps a test or the program itself looks into.
    virtual BOOL QueryFreeSpace(LPCTSTR pszRoot, ULONGLONG* pFree);
    // A frame with the feature windows that exist registered with its factory.
    virtual CBaseWindow* MakeFrame();
    // Points reached on the way: the splash is up, the start screen waits for
    // the first time, the frame has been shown.
    virtual void OnSplashShown() {}
    virtual void OnStartScreenWaiting() {}
    virtual void OnFrameShown() {}
    // The connection manager the online manager starts with.
    virtual NetvoraFactory MakeConnectionFactory();
    // The Options dialog, without a parent, when disc 1 or the screen-size
    // library cannot be found; TRUE when the reader left it with OK.
    virtual BOOL RunOptionsDialog();
    void ApplyProfilePath(const CString& strPath) override;

private:
    void StartUp();
    void Fail(LPCTSTR pszMessage, UINT nType = MB_OK);

    std::unique_ptr<CAppWindowsUI> m_pUIImpl;
    std::unique_ptr<IArticleFinder> m_pArticleFinder;
    std::unique_ptr<CThumbnailFactory> m_pThumbnails;
    std::unique_ptr<IMediaRecordReader> m_pMediaRecords;
    std::unique_ptr<COnlineHost> m_pOnlineHost;
    std::unique_ptr<CCloud> m_pCloud;
    std::unique_ptr<CUpdateProcess> m_pUpdateProcess;
    // Opens the web sites of the What's Online tab through the manager.
    std::unique_ptr<IWebSiteOpener> m_pSiteOpener;
    std::unique_ptr<COnlineCommands> m_pOnlineCommands;
    std::shared_ptr<CArticleUpdateCache> m_pUpdateCache;
    CReferenceFactory* m_pReferenceFactory = nullptr;
    CSearchEngine* m_pSearchEngine = nullptr;
    CDictionarySearch* m_pDictionarySearch = nullptr;
    CStickyRecordSet* m_pStickyStore = nullptr;
    CAudio* m_pAudio = nullptr;
    COrvalenApplication* m_pAutomation = nullptr;
    COVDatabase* m_pDatabase = nullptr;
    LPCSTR m_pszFrameworkProfile = nullptr;
    BOOL m_bFrameworkProfileSaved = FALSE;
    CString m_strProfileName;
    IDataFileLocator* m_pPreviousLocatorForData = nullptr;
    CDataServices* m_pPreviousServices = nullptr;
    IMessageBoxService* m_pPreviousMessageBox = nullptr;
};
