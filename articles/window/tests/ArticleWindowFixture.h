#pragma once
// The article window as the program has it: made by the frame's factory on
// the headless desktop, reading the sample disc (the corpus written as disc 1
// with its resource link table), with references made from their RINs as the
// search engine would complete them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "articles/window/ArticleMainWin.h"
#include "authoring/articles/ArticleSource.h"
#include "core/mainwin/Messages.h"
#include "program/frame/BaseWindow.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"

namespace ov::testing {

// The article window with plain stand-ins for the tab panes that later
// features bring, and an update pane on demand.
class CTabbedArticleWin : public CArticleMainWin {
public:
    void ShowUpdatePane();
    CWnd* GetUpdatePane() const { return m_pUpdate; }

protected:
    void CreateTabPanes() override;
};

class ArticleWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Open(ScreenSize()); }
    void TearDown() override;
    virtual SIZE ScreenSize() const { return SIZE{1024, 768}; }
    // Called once the desktop and its application exist, before the frame.
    virtual void BeforeFrame() {}
    // A desktop of that size, the disc, the services and the frame with its
    // article window.
    void Open(SIZE size);

    CArticleMainWin* Win() const;
    CArticleTextPane* Pane() const { return Win() ? Win()->GetTextPane() : nullptr; }
    // A reference to a corpus article as the search engine completes it.
    static CReference* Ref(long rin, CHitList* positions = nullptr);
    // Asks the frame to open it (WM_OV_OPEN_REFERENCE with 8001, or another message), then
    // lets everything run, the layout's idle steps too.
    void OpenThroughFrame(CReference* pRef, UINT nMsg = WM_OV_OPEN_REFERENCE);
    void OpenThroughFrame(long rin) { OpenThroughFrame(Ref(rin)); }
    void RunIdle();
    // The titles of the frame's back list, most recent first.
    std::vector<std::string> BackTitles();
    // A frame command (Back, Forward, History ...).
    void Command(UINT nId);
    std::string OpenTitle() const;
    // A point of the text pane in desktop coordinates.
    CPoint OnDesktop(CPoint paneClient) const;

    UiDesktop desk;
    std::unique_ptr<DriveFixture> drives;
    std::unique_ptr<FakeDataServices> services;
    CBaseWindow* frame = nullptr;
    std::vector<ov::authoring::ArticleSource> corpus;
    // Set before Open: the frame makes a CTabbedArticleWin.
    bool withTabs = false;
    // Set before Open: the disc without its welcome article.
    bool withoutWelcome = false;
    // Set before Open: articles written to the disc beside the corpus.
    std::vector<ov::authoring::ArticleSource> extraArticles;
};

} // namespace ov::testing
