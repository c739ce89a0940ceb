#pragma once
// The article text pane on the headless desktop, in a recording article
// window: the window is top-level, so it is both the pane's parent and the
// frame the pane posts to; it notes every message it is sent or posted and
// frees the objects they carry. Articles are written by the corpus writers
// and read back through the article document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "articles/textpane/ArticleTextPane.h"
#include "authoring/articles/ArticleSource.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "platform/screen/headless_screen.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDictionaryTab.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/FakeSearchTab.h"
#include "testing/fakes/FakeThumbnailFactory.h"
#include "testing/fakes/FakeToolbar.h"
#include "testing/ui_desktop.h"

// Reaches the pane's layout state that no caller needs.
class TextPaneProbe {
public:
    static int AnchorCount(const CArticleTextPane& p) { return p.m_nAnchorCount; }
    static const TextLinkAnchor& Anchor(const CArticleTextPane& p, int i) {
        return p.m_anchors[static_cast<size_t>(i)];
    }
    static int HotAreaCount(const CArticleTextPane& p) { return p.m_nHotAreaCount; }
    static CRect HotArea(const CArticleTextPane& p, int i) {
        return p.m_hotAreas[static_cast<size_t>(i)];
    }
    static int HotAnchor(const CArticleTextPane& p, int i) {
        return p.m_hotAnchors[static_cast<size_t>(i)];
    }
    static int PictureCount(const CArticleTextPane& p) { return p.m_nPictureCount; }
    // A width as the pane measures it, from its table for its own fonts.
    static int TextExtent(CArticleTextPane& p, CDC& dc, const std::string& text) {
        return p.TextExtent(&dc, text.data(), static_cast<int>(text.size()));
    }
    // Whether picture i has been decoded (or tried and refused).
    static bool PictureDecoded(const CArticleTextPane& p, size_t i) {
        return i < p.m_pictureTried.size() && p.m_pictureTried[i];
    }
    static long LeadPicture(const CArticleTextPane& p) { return p.m_nLeadPicture; }
    static CRect LeadPictureRect(const CArticleTextPane& p) { return p.m_rcLeadPicture; }
    static long PopupItem(const CArticleTextPane& p, int i) {
        return p.m_popupItems[static_cast<size_t>(i)];
    }
    static int ThumbnailSlotsUsed(const CArticleTextPane& p) { return p.m_nThumbnailSlotsUsed; }
    static CWnd* Thumbnail(const CArticleTextPane& p, size_t slot) {
        return slot < p.m_thumbnails.size() && p.m_thumbnails[slot] ? p.m_thumbnails[slot]->GetWnd()
                                                                    : nullptr;
    }
    // A highlighter drag in progress over the span.
    static void Mark(CArticleTextPane& p, int section, long from, long to, BOOL insideMark) {
        p.m_mark.anchorSection = p.m_mark.endSection = section;
        p.m_mark.anchorWordStart = from;
        p.m_mark.anchorWordEnd = to;
        p.m_mark.endWordStart = from;
        p.m_mark.endWordEnd = to;
        p.m_bMarking = 1;
        p.m_bHighlightInsideMark = insideMark;
    }
    // A selection of whole words, as a drag would leave it.
    static void Select(CArticleTextPane& p, int firstSection, long start, int lastSection,
                       long end) {
        p.m_sel.anchorSection = firstSection;
        p.m_sel.anchorOffset = p.m_sel.anchorWordStart = p.m_sel.anchorWordEnd = start;
        p.m_sel.endSection = lastSection;
        p.m_sel.endOffset = p.m_sel.endWordStart = p.m_sel.endWordEnd = end;
        p.m_bSelectionExists = 1;
    }
};

namespace ov::testing {

// The article main window as the pane sees it.
class RecordingArticleHost : public CWnd, public IArticlePaneHost {
public:
    ~RecordingArticleHost() override;
    BOOL Make(const CRect& rect);

    CArticleDocument* GetDocument() const override { return document.get(); }
    BOOL IsFindActive() const override { return findActive; }
    // As the article window does it: the whole selection to the clipboard.
    void CopySelection() override;
    void Refresh(BOOL) override { ++refreshes; }
    TextPaneNeighbours GetNeighbours() const override { return neighbours; }

    struct Message {
        UINT message;
        WPARAM wParam;
        std::string text; // the string or the reference's link text it carried
        long rin = 0;     // a reference's RIN
    };
    // The messages of a kind, in arrival order.
    std::vector<Message> Received(UINT message) const;
    void Forget() { messages.clear(); }

    std::unique_ptr<CArticleDocument> document;
    BOOL findActive = FALSE;
    TextPaneNeighbours neighbours;
    CArticleTextPane* pane = nullptr;
    int refreshes = 0;
    std::vector<Message> messages;
    // Run on WM_OV_OPEN_REFERENCE before the reference is freed (an article window would open it).
    std::function<void(CReference&)> onOpen;
    // Painted above the pane as the article window paints its title (empty: none).
    CString title;
    CPoint titleAt{320, 4};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TextPaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The desktop the test runs on.
    virtual SIZE ScreenSize() const { return SIZE{1024, 768}; }
    void TearDown() override;

    // Loads the article into a new document of the host (any document before goes).
    void Load(const ov::authoring::ArticleSource& article, CHitList* positions = nullptr);
    // Loads an article written in the corpus format.
    void LoadText(const std::string& text, CHitList* positions = nullptr);
    // Writes the sample corpus as disc 1 (D:) and loads article rin from its store.
    void LoadFromSampleDisc(long rin, CHitList* positions = nullptr);
    // The pane inside the host with a client area of cx by cy, not yet painted.
    CArticleTextPane& MakePane(int cx, int cy);
    // The pane where the article window puts it for the desktop's screen class.
    CArticleTextPane& MakeWindowPane();
    // ResetForArticle, then a paint: the layout the reader first sees.
    void Show();
    // A point of the pane in desktop coordinates.
    CPoint OnDesktop(CPoint client) const;
    // A mark of the open article in the pane's store (length: last minus first).
    void StoreMark(int section, long start, long length);
    // The pointer, by input alone.
    // A point on character `offset` of section 0 (or of the section given), in desktop coordinates.
    CPoint CharPoint(long offset, int section = 0) {
        CClientDC dc(pane.get());
        for (int line = 0; line < pane->GetLineCount(); ++line) {
            const TextLineRecord& r = pane->GetLine(line);
            if (r.length == 0 || r.section != section || offset < static_cast<long>(r.offset) ||
                offset >= static_cast<long>(r.offset + r.length))
                continue;
            for (int x = 1; x < 2000; ++x)
                if (pane->DrawTextLine(&dc, line, x, nullptr) == offset)
                    return OnDesktop(CPoint(x + 1, line * pane->GetLineHeight() + 8));
        }
        ADD_FAILURE() << "no x for offset " << offset;
        return CPoint(0, 0);
    }
    void Move(CPoint p) {
        desk.Screen().InjectMouseMove(p.x, p.y);
        desk.Run();
    }
    void Press(CPoint p, bool down) {
        desk.Screen().InjectMouseButton(p.x, p.y, 0, down);
        desk.Run();
    }
    // A click well apart in time from the one before.
    void Click(CPoint p) {
        desk.Advance(1000);
        Move(p);
        Press(p, true);
        Press(p, false);
    }
    // Press, a first small move as a hand makes it, then on to the end.
    void Drag(CPoint from, CPoint to) {
        desk.Advance(1000);
        Move(from);
        Press(from, true);
        Move(CPoint(from.x + 1, from.y));
        Move(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        Move(to);
        Press(to, false);
    }

    UiDesktop desk;
    DriveFixture drives;
    FakeLocator locator{"D:\\INFO_DAT\\"};
    RecordingArticleHost host;
    std::unique_ptr<CArticleTextPane> pane;
    FakeDictionaryTab dictionary;
    FakeSearchTab search;
    FakeToolbar toolbar;
    FakeThumbnailFactory thumbnails;
    int articles = 0;

private:
    IDataFileLocator* m_previousLocator = nullptr;
};

// The text of an article in the corpus format: one section of paragraphs.
std::string OneSection(const std::string& body, int edition = 2001);

} // namespace ov::testing
