#pragma once
// The headless desktop as the toolkit's tests need it: a fresh screen of one
// of the three sizes on the virtual clock, an application object with the
// program's palettes and the size class's resource library, and a frame as
// the main window whose current feature window a test sets.
#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "platform/afx/win/afxwin.h"
#include "platform/screen/headless_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace ov::testing {

class UiApp : public CWinApp, public COVAppServices, public IFeatureApp {
public:
    UiApp() : CWinApp("Orvalen 2001") {}
    BOOL IsStartScreenOpen() const override { return startScreenOpen; }
    // The media subsystem's audio window, when a test supplies one.
    IAudioWindow* MakeAudioWindow() override {
        return makeAudioWindow ? makeAudioWindow() : nullptr;
    }
    std::function<IAudioWindow*()> makeAudioWindow;
    // The media subsystem's mini-article view, when a test supplies one.
    IMiniArticleView* MakeMiniArticleView(BOOL bPassive) override {
        return makeMiniArticleView ? makeMiniArticleView(bPassive) : nullptr;
    }
    std::function<IMiniArticleView*(BOOL)> makeMiniArticleView;
    // The online manager's answers, as a test sets them.
    BOOL IsIspNotConnected() const override { return ispNotConnected; }
    int GetMonthsSinceLastUpdate() const override { return monthsSinceUpdate; }
    BOOL ispNotConnected = TRUE;
    int monthsSinceUpdate = -1;
    // The online manager's state windows, when a test supplies one.
    int RegisterOnlineStateWindow(CWnd* pWnd) override {
        return registerOnlineStateWindow ? registerOnlineStateWindow(pWnd) : 1;
    }
    std::function<int(CWnd*)> registerOnlineStateWindow;
    // The search engine's find in an article, when a test supplies one.
    IArticleFinder* GetArticleFinder() override { return articleFinder; }
    IArticleFinder* articleFinder = nullptr;
    // The media subsystem's film strip and graphic records, when a test
    // supplies them.
    IFilmStrip* MakeFilmStrip() override { return makeFilmStrip ? makeFilmStrip() : nullptr; }
    std::function<IFilmStrip*()> makeFilmStrip;
    IMediaRecordReader* GetMediaRecordReader() override { return mediaRecords; }
    IMediaRecordReader* mediaRecords = nullptr;
    // The article window's What's Online tab, when a test supplies one.
    IOnlineExtrasTab* MakeOnlineExtrasTab() override {
        return makeOnlineExtrasTab ? makeOnlineExtrasTab() : nullptr;
    }
    std::function<IOnlineExtrasTab*()> makeOnlineExtrasTab;
    // The sticky-note store, when a test supplies one.
    CStickyRecordSet* GetStickyStore() override { return stickyStore; }
    CStickyRecordSet* stickyStore = nullptr;
    // A feature window's sticky-note window, when a test supplies one.
    IStickyNoteTopic* MakeStickyNoteTopic() override {
        return makeStickyNoteTopic ? makeStickyNoteTopic() : nullptr;
    }
    std::function<IStickyNoteTopic*()> makeStickyNoteTopic;
    // Takes over a loaded library (freed with the services).
    void UseResolutionLibrary(HMODULE h) { m_hResourceLibrary = h; }
    // The framework's message boxes are recorded and answered with the next
    // of the answers a test queued, else with OK.
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) override {
        messages.push_back(lpszPrompt ? lpszPrompt : "");
        messageTypes.push_back(nType);
        if (answers.empty())
            return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    BOOL startScreenOpen = FALSE;
    std::vector<std::string> messages;
    std::vector<UINT> messageTypes;
    std::deque<int> answers;
};

class UiFrame : public CWnd, public IFeatureFrame {
public:
    BOOL Make(int cx, int cy);
    CWnd* GetCurrentMainWin() const override { return current; }
    CWnd* GetDictionaryTabWin() const override { return dictionaryTab; }
    CWnd* GetSearchTabWin() const override { return searchTab; }
    CWnd* GetToolkitWnd() const override { return toolkit; }
    LRESULT ShowMainWin(UINT nId, BOOL bNoTabRestore) override;
    void CollapseToolkit() override { ++collapses; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

public:
    CWnd* current = nullptr;
    CWnd* dictionaryTab = nullptr;
    CWnd* searchTab = nullptr;
    CWnd* toolkit = nullptr;
    std::vector<UINT> shown;
    // The WM_USER messages the frame received (message, wParam, lParam).
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> userMessages;
    LRESULT showAnswer = TRUE;
    int collapses = 0;
    // The commands (WM_COMMAND's low word) the frame received, in order.
    std::vector<UINT> commands;
};

// One desktop; Open replaces whatever the last test left.
class UiDesktop {
public:
    ~UiDesktop() { Close(); }
    void Open(int cx, int cy);
    void Close();
    pl::HeadlessScreen& Screen();
    // The pixel at desktop coordinates as RGB (the COLORREF byte order).
    COLORREF Pixel(int x, int y);
    // Compares r of the desktop with golden/<name>.png in dir (written
    // instead when OV_UPDATE_GOLDEN is set); a mismatch leaves <name>_actual.png
    // in the current (build) folder.
    ::testing::AssertionResult MatchesGolden(const std::string& dir, const std::string& name,
                                             const RECT& r);
    void Run();
    void Advance(UINT ms);

    std::unique_ptr<UiApp> app;
    UiFrame frame;
    int width = 0, height = 0;
};

// Runs a modal loop (run returns its result) and, each time the loop waits
// for the reader, the next step: input a step injects is taken by the loop
// itself, as the reader's is. A loop that ends before the last step fails the
// test.
int RunModalSteps(const std::function<int()>& run, std::vector<std::function<void()>> steps);

// A test on a 1024x768 desktop.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { desk.Open(1024, 768); }
    void TearDown() override { desk.Close(); }
    UiDesktop desk;
};

// A test at each of the three screen classes.
class UiClassTest : public ::testing::TestWithParam<SIZE> {
protected:
    void SetUp() override { desk.Open(GetParam().cx, GetParam().cy); }
    void TearDown() override { desk.Close(); }
    std::string SizeName() const {
        return std::to_string(GetParam().cx) + "x" + std::to_string(GetParam().cy);
    }
    UiDesktop desk;
};

inline std::string ScreenClassName(const ::testing::TestParamInfo<SIZE>& i) {
    return "w" + std::to_string(i.param.cx);
}
#define OV_SCREEN_CLASSES ::testing::Values(SIZE{640, 480}, SIZE{800, 600}, SIZE{1024, 768})

} // namespace ov::testing

// Rectangles, points and sizes as tests print them.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const CSize& s, std::ostream* os) {
    *os << s.cx << "x" << s.cy;
}
