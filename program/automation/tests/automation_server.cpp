// The encyclopedia's side of the automation tests: a frame with an article
// window and a search tab that report on stdout what reaches them, and the
// automation object registered as the running object of its class.
#include "core/data/Reference.h"
#include "platform/dll/dll.h"
#include "platform/ole/afxdisp.h"
#include "platform/screen/headless_screen.h"
#include "program/automation/OrvalenApplication.h"
#include "program/frame/BaseWindow.h"
#include "program/frame/EraglassDispatch.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Standard output going to a pipe is held back in a buffer, so each line is flushed at once;
// otherwise a test waiting for it would see nothing while the message loop runs.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class Article : public COVMainWin, public IArticleWindow {
public:
    void Print() override {}
    BOOL IsTextFocused() const override { return FALSE; }
    long GetArticleRin() const override { return rin; }
    // Numbers from 10000000 up count as not local and give 0: 1234 stays 1234, while 10123456
    // becomes 0.
    long GetLocalArticleRin() const override { return rin < 10000000 ? rin : 0; }
    BOOL HasHighlights() const override { return FALSE; }
    BOOL CanFindNext() const override { return FALSE; }
    void CancelFilmStripScroll() override {}
    void StopTextSound() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The reference travels as a bare pointer in lParam and belongs to whoever handles the
        // message, so it is deleted here once its number is printed. A null pointer prints -1.
        if (message == WM_OV_OPEN_REFERENCE) {
            auto* r = reinterpret_cast<CReference*>(lParam);
            Say("open " + std::to_string(r ? r->GetRin() : -1));
            delete r;
            return 1;
        }
        return COVMainWin::WindowProc(message, wParam, lParam);
    }
    long rin = 0;
};

class SearchTab : public CWnd, public ISearchTab {
public:
    // Takes over pQuery and must delete it. The line is printed before the box opens, so the test
    // can read it and make its next call while the box still waits; the delete comes after the box
    // closes.
    void SearchFor(CString* pQuery, BOOL bWord) override {
        Say("search [" + std::string(LPCTSTR(*pQuery)) + "] word=" + std::to_string(bWord));
        // A search that ends in a box waiting for the reader.
        if (*pQuery == "box")
            ::MessageBox(nullptr, "No Topics Found.", "TOPIC SEARCH", MB_OK);
        delete pQuery;
    }
};

// The timeline viewer as the frame drives it: member 1 the view, member 2 Close.
class Viewer : public CCmdTarget {
public:
    Viewer() { EnableAutomation(); }

protected:
    BSTR GetView() { return m_strView.AllocSysString(); }
    void SetView(LPCTSTR view) {
        m_strView = view;
        Say("view [" + std::string(view) + "]");
    }
    // PostQuitMessage only queues the quit, so this call returns to its caller first; RunLoop then
    // ends and the process exits with 0, which the test checks.
    void Close() {
        Say("close");
        ::PostQuitMessage(0);
    }
    DECLARE_DISPATCH_MAP()
    CString m_strView;
};

// The entries give no member numbers, so these follow the order here: View is 1 and Close is 2.
// Reordering them would break a caller that uses fixed numbers.
BEGIN_DISPATCH_MAP(Viewer, CCmdTarget)
DISP_PROPERTY_EX(Viewer, "View", GetView, SetView, VT_BSTR)
DISP_FUNCTION(Viewer, "Close", Close, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

int RunLoop() {
    MSG m;
    // GetMessage gives 0 for the quit message and -1 for an error; comparing with > 0 ends the
    // loop on both.
    while (::GetMessage(&m, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m);
        ::DispatchMessage(&m);
    }
    return 0;
}

// The viewer's side: its object registered under its class.
int RunViewer() {
    if (!AfxOleInit())
        return 1;
    // Made on the heap because a CCmdTarget is reference counted and deletes itself: it starts
    // with one reference, which ExternalRelease gives back at the end.
    auto* viewer = new Viewer;
    DWORD cookie = 0;
    // FALSE leaves the count alone when the interface is handed out; the strong registration holds
    // a reference of its own until it is revoked.
    if (FAILED(::RegisterActiveObject(viewer->GetIDispatch(FALSE), CLSID_Eraglass,
                                      ACTIVEOBJECT_STRONG, &cookie))) {
        Say("not registered");
        return 1;
    }
    // A window, so that the program's loop answers calls.
    ::CreateWindowEx(0, "STATIC", "Eraglass", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                     nullptr);
    // Printed after the registration has succeeded and the window exists, since the test fetches
    // the object as soon as it reads this line.
    Say("ready");
    RunLoop();
    ::RevokeActiveObject(cookie, nullptr);
    viewer->ExternalRelease();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The first argument is either "viewer" or the number of the article to show; a second
    // argument "search" adds the search tab. So "1234 search" shows article 1234 with a tab, and
    // "10123456" shows a downloaded article without one.
    if (argc > 1 && std::string(argv[1]) == "viewer") {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        return RunViewer();
    }
    const bool withSearch = argc > 2 && std::string(argv[2]) == "search";
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    ov::testing::UiApp app;
    app.SetProfilePath();
    app.LoadPalette();
    app.SetScreenSize(1024, 768);
    app.UseResolutionLibrary(pl::dll::LoadLibraryFromHostPath(
        std::string(OV_RESOURCE_DIR) + "/" + COVAppServices::ResolutionLibraryName(2)));
    // The link table knows one article and the default item of the lowest range.
    ov::testing::FakeDataServices data;
    data.folders[1] = "D:\\INFO_DAT\\";
    data.AddRomLink(123456, "1001", 1000, 2);
    // The test's GotoArticle with "abc" reads as 0 and is expected to open this item, 20.
    data.AddRomLink(20, "1001", 2000, 1);

    auto* frame = new CBaseWindow;
    Article* article = nullptr;
    CBaseWindow::FeatureMaker maker;
    // Keeps a pointer to the window the frame makes, so that its number can be set below; it stays
    // null if the frame makes none.
    maker.construct = [&]() -> COVMainWin* { return article = new Article; };
    maker.create = [](COVMainWin* w, const RECT& r, CWnd* parent) {
        return w->Create(nullptr, "article", r, parent, idArticleWin);
    };
    frame->SetFeatureMaker(idArticleWin, maker);
    // Without this maker the frame has no search tab to offer, and DoKeywordSearch answers with
    // its dispatch error.
    if (withSearch) {
        CBaseWindow::TabMaker tab;
        tab.construct = []() -> CWnd* { return new SearchTab; };
        tab.create = [](CWnd* w, CPoint, CWnd* parent) {
            return w->Create(nullptr, "search", WS_CHILD, CRect(0, 0, 10, 10), parent, idSearchTab);
        };
        frame->SetTabMaker(idSearchTab, tab);
    }
    // SetFrame is not called here, so the automation object finds the frame through the main
    // window.
    app.m_pMainWnd = frame;
    if (!frame->CreateFrame()) {
        Say("no frame");
        return 1;
    }
    // Has to follow CreateFrame, where the maker fills in the pointer. 1234 is later answered as
    // "001234" and 10123456 as empty text.
    if (article && argc > 1)
        article->rin = std::atol(argv[1]);
    auto* automation = new COrvalenApplication;
    if (!automation->Register()) {
        Say("not registered");
        return 1;
    }
    Say("ready");
    RunLoop();
    // The registration is taken back before the object's own first reference is dropped.
    automation->Revoke();
    automation->ExternalRelease();
    return 0;
}
