/*
 * Builds a whole program around the article window for each test and takes it down again. Open
 * writes the corpus to a disc folder, points the fake services at it, and only then creates the
 * frame, which makes the window through its registered makers. Tests then post or send messages to
 * the frame and let RunIdle finish the work before they look at titles, history or panes.
 */
#include "articles/window/tests/ArticleWindowFixture.h"

#include "articles/data/ArticleServices.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "core/data/Reference.h"
#include "program/features/ArticleWindows.h"
#include "program/features/TableWindows.h"

namespace ov::testing {

// The panes get ids 300 to 302 and lack WS_VISIBLE, so they stay hidden until a tab is opened.
void CTabbedArticleWin::CreateTabPanes() {
    UINT id = 300;
    for (CWnd** pane : {&m_pOutline, &m_pRelated, &m_pOnline}) {
        auto* w = new CWnd;
        w->Create(AfxRegisterWndClass(0), "tab",
                  WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME, GetTabRect(), this,
                  id++);
        *pane = w;
    }
}

void CTabbedArticleWin::ShowUpdatePane() {
    m_pUpdate = new CWnd;
    m_pUpdate->Create(AfxRegisterWndClass(0), "ARTICLE UPDATE",
                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME,
                      GetLowerTabRect(), this, 310);
}

void ArticleWindowTest::Open(SIZE size) {
    desk.Open(size.cx, size.cy);
    drives = std::make_unique<DriveFixture>();
    services = std::make_unique<FakeDataServices>();
    // The frame asks for disc 1 (kind 1); articles live in the store (kind 11).
    services->folders[1] = "D:\\INFO_DAT\\";
    services->folders[11] = "D:\\INFO_DAT\\";
    corpus = ov::authoring::ReadCorpus(OV_ARTICLE_CORPUS);
    // Filtered before extraArticles is appended, so an extra article with the welcome RIN would
    // still reach the disc.
    if (withoutWelcome)
        std::erase_if(corpus, [](const ov::authoring::ArticleSource& a) {
            return a.rin == CArticleMainWin::kWelcomeArticle;
        });
    corpus.insert(corpus.end(), extraArticles.begin(), extraArticles.end());
    const ov::authoring::ArticleDiscResult disc =
        ov::authoring::WriteArticleDisc(corpus, drives->discRoot() + "/INFO_DAT");
    // Each article's RIN is tied to the place and block count the writer gave it, so links must
    // come from this very disc.
    for (const auto& e : disc.links)
        services->AddRomLink(e.rin, "1001", static_cast<DWORD>(e.location),
                             static_cast<DWORD>(e.blockCount));
    ov::articles::Services().log = [](const std::string&) {};
    BeforeFrame();
    frame = new CBaseWindow;
    RegisterArticleWindows(*frame);
    RegisterTableWindows(*frame);
    // Set after RegisterArticleWindows and before CreateFrame, so that the frame builds the window
    // with this maker.
    if (withTabs)
        frame->SetFeatureMaker(idArticleWin,
                               {[]() -> COVMainWin* { return new CTabbedArticleWin; },
                                [](COVMainWin* w, const RECT& r, CWnd* p) {
                                    return static_cast<CArticleMainWin*>(w)->Create(r, p);
                                }});
    desk.app->m_pMainWnd = frame;
    ASSERT_TRUE(frame->CreateFrame());
    // As the program shows it.
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    desk.Run();
    ASSERT_NE(Win(), nullptr);
}

void ArticleWindowTest::TearDown() {
    desk.Run();
    // An ASSERT that fails in Open leaves only Open, so the frame may be null or have no window
    // here.
    if (frame && frame->m_hWnd)
        frame->DestroyWindow();
    frame = nullptr;
    desk.app->m_pMainWnd = nullptr;
    // Callbacks installed by a test can capture its locals or the fixture, so they are dropped
    // before the fakes go.
    DocumentServices() = {};
    ov::articles::Services() = {};
    services.reset();
    drives.reset();
    desk.Close();
}

CArticleMainWin* ArticleWindowTest::Win() const {
    return frame ? dynamic_cast<CArticleMainWin*>(frame->GetArticleMainWin()) : nullptr;
}

CReference* ArticleWindowTest::Ref(long rin, CHitList* positions) {
    auto* ref = new CReference(rin, "");
    if (positions)
        ref->SetPositionList(positions);
    return ref;
}

// OnIdle gets 0, 1, 2 and so on until it returns FALSE; if it keeps asking for more, the call with
// 1000 is the last. Win() is looked up anew each round.
void ArticleWindowTest::RunIdle() {
    desk.Run();
    // The application's idle time, as the program's loop gives it.
    for (LONG n = 0; Win() && Win()->OnIdle(n) && n < 1000; ++n) {
    }
    desk.Run();
}

// Posted, so nothing opens until RunIdle pumps the queue; pRef must stay alive until then.
void ArticleWindowTest::OpenThroughFrame(CReference* pRef, UINT nMsg) {
    frame->PostMessage(nMsg, CArticleMainWin::kWindowId, reinterpret_cast<LPARAM>(pRef));
    RunIdle();
}

std::vector<std::string> ArticleWindowTest::BackTitles() {
    std::vector<std::string> out;
    CWayBackList* back = frame->GetBackList();
    for (POSITION pos = back->GetHeadPosition(); pos;)
        if (auto* state = static_cast<COVStateObj*>(back->GetNext(pos)))
            out.emplace_back(state->GetText());
    return out;
}

void ArticleWindowTest::Command(UINT nId) {
    frame->SendMessage(WM_COMMAND, nId, 0);
    RunIdle();
}

// Gives "" alike for no window, no document, an unloaded one and a null title.
std::string ArticleWindowTest::OpenTitle() const {
    CArticleDocument* doc = Win() ? Win()->GetDocument() : nullptr;
    return doc && doc->IsLoaded() && doc->GetTitle() ? doc->GetTitle() : "";
}

CPoint ArticleWindowTest::OnDesktop(CPoint paneClient) const {
    Pane()->ClientToScreen(&paneClient);
    return paneClient;
}

} // namespace ov::testing
