// Pictures by input alone on the headless desktop, over a sample disc with
// the pictures the content tools make from packaged photographs and the
// sounds spoken by espeak-ng, at the three screen sizes: an article's lead
// picture clicked into the media window, its hot spots pointed at and
// clicked, the group's next picture, an overlay chosen and copied, Back to
// the article and the picture printed to a PDF; then Help > About with its credits and
// acknowledgments, an article's thumbnail pressed, the caption pane's words
// selected and copied, the group's slider dragged, the Browse Media list
// opening an item, the instructions shown and Goto Article.
#include "articles/document/ArticleMediaOpen.h"
#include "articles/textpane/ArticleTextPane.h"
#include "articles/window/ArticleMainWin.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/listdata/ListDataWriter.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "media/display/MediaMessages.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/grf/GrfDocument.h"
#include "media/panes/BrowseMediaListBox.h"
#include "media/panes/MediaCaptionWin.h"
#include "media/panes/MediaListTab.h"
#include "media/panes/MediaSlidingSelector.h"
#include "media/picture/GrfPictureWin.h"
#include "media/thumbs/MiniArtThumb.h"
#include "platform/mm/wave_out.h"
#include "platform/print/print.h"
#include "program/features/ArticleWindows.h"
#include "program/features/MediaWindows.h"
#include "program/features/SearchWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/toolbar/OVToolbar.h"
#include "testing/drive_fixture.h"
#include "testing/input_script.h"
#include "testing/temp_dir.h"
#include "ui/about/CreditsWin.h"
#include "ui/info/InfoWnd.h"
#include "ui/lists/OVListWindow.h"
#include "ui/lists/OVVListWnd.h"
#include "ui/thumbs/Thumbnail.h"
#include "ui/windows/StatusWnd.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The text pane keeps where it drew its lead picture to itself.
class TextPaneProbe {
public:
    static CRect LeadPictureRect(const CArticleTextPane& p) { return p.m_rcLeadPicture; }
};

namespace {

namespace fs = std::filesystem;
using ov::testing::RoadScreen;

using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadSearch | ov::testing::kRoadMedia>;

struct ScreenSize {
    int cx, cy;
};

class MediaRoad : public ::testing::TestWithParam<ScreenSize> {
protected:
    // One disc for every size: the pictures and sounds take a while to make.
    static void SetUpTestSuite() {
        if (!ov::testing::MissingMediaSources().empty())
            return;
        s_made = std::make_unique<ov::testing::TempDir>();
        ov::testing::BuildMediaSampleDisc(*s_made / "disc", *s_made / "scratch");
        s_ok = !::testing::Test::HasFatalFailure();
    }
    static void TearDownTestSuite() { s_made.reset(); }

    void SetUp() override {
        const std::string missing = ov::testing::MissingMediaSources();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(s_ok) << "the sample disc could not be made";
        ov::testing::OpenRoadDesktop(GetParam().cx, GetParam().cy);
        CMediaResourceMainWin::ResetRunState();
        ov::testing::InstallRoadDisc(drives, *s_made / "disc", "ov_res2.dll");
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
        pl::mm::ClearPlayLog();
        opened = true;
    }
    void TearDown() override {
        if (!opened)
            return;
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
    }

    void Start(int button = 3) {
        app = std::make_unique<RoadApp>();
        app->button = button;
        app->SetCurrentHandles();
        ASSERT_TRUE(app->InitInstance());
        Run();
    }
    void Run() { pl::user::RunUntilIdle(); }
    static void Wait(UINT ms) { ov::testing::RoadWait(ms); }
    void MoveTo(CPoint p) {
        Wait(100);
        RoadScreen().InjectMouseMove(p.x, p.y);
        Run();
    }
    static void ClickAt(CPoint p) { ov::testing::RoadSteppedClickAt(p); }
    static void ClickOn(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        ClickAt(r.CenterPoint());
    }
    void Key(UINT vk, bool ctrl = false) {
        if (ctrl)
            RoadScreen().InjectKey(VK_CONTROL, true);
        RoadScreen().InjectKey(vk, true);
        RoadScreen().InjectKey(vk, false);
        if (ctrl)
            RoadScreen().InjectKey(VK_CONTROL, false);
        Run();
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            RoadScreen().InjectChar(static_cast<BYTE>(*p));
        Run();
    }
    // A menu of the frame's bar by its letter with Alt, then the item's letter.
    static void MenuLetter(char c, bool alt) {
        if (alt)
            RoadScreen().InjectKey(VK_MENU, true);
        const UINT vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(c)));
        RoadScreen().InjectKey(vk, true);
        RoadScreen().InjectChar(static_cast<BYTE>(c));
        RoadScreen().InjectKey(vk, false);
        if (alt)
            RoadScreen().InjectKey(VK_MENU, false);
    }
    // Saves the desktop when OV_MEDIA_SHOTS names a folder (for looking at).
    void Shot(const std::string& name) {
        const char* dir = std::getenv("OV_MEDIA_SHOTS");
        if (!dir || !*dir)
            return;
        GdiFlush();
        RoadScreen().SavePng(std::string(dir) + "/" + std::to_string(GetParam().cx) + "-" + name +
                             ".png");
    }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(Frame()->GetArticleMainWin());
    }
    CMediaResourceMainWin* Media() {
        return dynamic_cast<CMediaResourceMainWin*>(Frame()->GetCurrentFeatureWin());
    }
    // A topic typed into the search tab, and Enter.
    void OpenArticle(const char* topic, long rin) {
        Type(topic);
        Key(VK_RETURN);
        ASSERT_NE(Article(), nullptr);
        ASSERT_EQ(Article()->GetArticleRin(), rin);
        // The search tab goes away by its button, leaving the article.
        ClickOn(Frame()->GetToolbar()->GetButton(COVToolbar::idSearch));
        Wait(500);
    }
    // A point of the picture (in its own pixels) on the desktop, scrolled
    // into view by the picture window's scroll bars when it lies outside.
    CPoint OnPicture(CGrfPictureWin* pic, CPoint at) {
        CRect client;
        pic->GetClientRect(&client);
        for (int i = 0; i < 60; ++i) {
            CPoint p(at.x + pic->GetOrigin().x, at.y + pic->GetOrigin().y);
            if (client.PtInRect(p)) {
                pic->ClientToScreen(&p);
                return p;
            }
            // The scroll bars lie along the client area's right and bottom:
            // a click on the track pages, one on the arrow steps once the
            // thumb has come to the track's end.
            CRect shown = client;
            pic->ClientToScreen(&shown);
            const CPoint before = pic->GetOrigin();
            const bool across = p.x >= client.right || p.x < 0;
            const bool forward = across ? p.x >= client.right : p.y >= client.bottom;
            for (int inner : {30, 8}) {
                if (across)
                    ClickAt(CPoint(forward ? shown.right - inner : shown.left + inner,
                                   shown.bottom + 8));
                else
                    ClickAt(CPoint(shown.right + 8,
                                   forward ? shown.bottom - inner : shown.top + inner));
                if (pic->GetOrigin() != before)
                    break;
            }
        }
        ADD_FAILURE() << "the picture does not scroll to " << at.x << "," << at.y;
        return CPoint(0, 0);
    }
    CString StatusText() { return Frame()->GetStatusWnd()->GetStatusText(); }

    static std::unique_ptr<ov::testing::TempDir> s_made;
    static bool s_ok;
    bool opened = false;
    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

std::unique_ptr<ov::testing::TempDir> MediaRoad::s_made;
bool MediaRoad::s_ok = false;

TEST_P(MediaRoad, APictureFromItsArticleHotSpotsGroupOverlayBackAndPrint) {
    Start();
    ASSERT_NO_FATAL_FAILURE(OpenArticle("earth's interior", 100037));
    Shot("picture-1-article");
    CArticleTextPane* text = Article()->GetTextPane();
    ASSERT_NE(text, nullptr);
    CRect lead = TextPaneProbe::LeadPictureRect(*text);
    ASSERT_FALSE(lead.IsRectEmpty());
    text->ClientToScreen(&lead);
    ClickAt(lead.CenterPoint());
    Wait(500);

    CMediaResourceMainWin* media = Media();
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->GetDocument(), nullptr);
    EXPECT_EQ(media->GetTitle(), "The Earth from space");
    ASSERT_NE(media->GetCaptionPane(), nullptr);
    EXPECT_NE(std::string(media->GetCaptionPane()->GetText()).find("as a satellite sees it"),
              std::string::npos);
    CGrfPictureWin* picture = media->GetPictureWin();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->IsWindowVisible());
    Shot("picture-2-media");

    // The link to the ocean's article says so on the status line.
    MoveTo(OnPicture(picture, CPoint(437, 150)));
    Wait(100);
    EXPECT_EQ(StatusText(), "Link to article");
    MoveTo(OnPicture(picture, CPoint(100, 300)));
    Wait(100);
    EXPECT_EQ(StatusText(), "");

    // The sound hot spot at the right edge plays the spoken sound.
    ClickAt(OnPicture(picture, CPoint(985, 230)));
    Wait(300);
    const std::vector<pl::mm::PlayRecord> played = pl::mm::PlayLog();
    ASSERT_FALSE(played.empty());
    EXPECT_NE(played.back().source.find("AU000101.mov"), std::string::npos) << played.back().source;
    Shot("picture-3-sound");
    Wait(8000);

    // The group's slider: its right arrow shows the next picture.
    CMediaSlidingSelector* slider = media->GetSelector();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->IsWindowVisible());
    CRect arrow = CMediaSlidingSelector::kRightArrow;
    slider->ClientToScreen(&arrow);
    ClickAt(arrow.CenterPoint());
    Wait(300);
    EXPECT_EQ(media->GetTitle(), "Africa");
    Shot("picture-4-next");
    arrow = CMediaSlidingSelector::kLeftArrow;
    slider->ClientToScreen(&arrow);
    ClickAt(arrow.CenterPoint());
    Wait(300);
    ASSERT_EQ(media->GetTitle(), "The Earth from space");

    // The Overlay button lists the plates, and a click shows them in place.
    CRollOverButton* overlayButton = media->GetButton(ID_MEDIA_OVERLAY);
    ASSERT_NE(overlayButton, nullptr);
    EXPECT_TRUE(overlayButton->IsWindowEnabled());
    CMediaOverlayTab* overlays = media->GetOverlayTab();
    EXPECT_TRUE(overlays->IsWindowVisible()) << "a picture with overlays lists them";
    // Its button hides the list and shows it again.
    ClickOn(overlayButton);
    EXPECT_FALSE(overlays->IsWindowVisible());
    ClickOn(overlayButton);
    ASSERT_TRUE(overlays->IsWindowVisible());
    COVListWindow* list = overlays->GetListWindow();
    ASSERT_EQ(list->GetItemCount(), 1);
    CRect line;
    list->GetItemRect(0, &line);
    list->ClientToScreen(&line);
    ClickAt(CPoint(line.left + 40, line.CenterPoint().y));
    Wait(300);
    EXPECT_EQ(media->GetTitle(), "The plates of the Earth");
    Shot("picture-5-overlay");

    // Edit > Copy copies the picture with its credit below it, and its colours.
    ov::testing::RunStepsWhileWaiting({[&] { MenuLetter('c', false); }});
    MenuLetter('e', true);
    Run();
    pl::user::SetBlockHandler(nullptr);
    ASSERT_TRUE(::OpenClipboard(media->m_hWnd));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_PALETTE));
    BITMAP copied{};
    if (HANDLE h = ::GetClipboardData(CF_BITMAP))
        ::GetObject(h, sizeof copied, &copied);
    ::CloseClipboard();
    EXPECT_EQ(copied.bmWidth, 1024);
    EXPECT_GT(copied.bmHeight, 512) << "the credit's band under the picture";
    // Ctrl+C is Edit > Copy, also where the window with the focus (here the
    // overlay list) has no copy of its own.
    ASSERT_TRUE(::OpenClipboard(media->m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
    ASSERT_TRUE(::GetFocus() == list->m_hWnd || ::IsChild(list->m_hWnd, ::GetFocus()));
    RoadScreen().InjectKey(VK_CONTROL, true);
    RoadScreen().InjectKey('C', true);
    RoadScreen().InjectKey('C', false);
    RoadScreen().InjectKey(VK_CONTROL, false);
    ov::testing::RoadRunThroughApp();
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));

    // File > Print to a PDF: the page has the title and the picture.
    const std::string pdf = drives.dir() / "picture.pdf";
    pl::print::PrintDialogAnswer answer;
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    pl::print::AnswerNextPrintDialog(answer);
    ov::testing::RunStepsWhileWaiting({[&] { MenuLetter('p', false); }});
    MenuLetter('f', true);
    Run();
    pl::user::SetBlockHandler(nullptr);
    Wait(500);
    ASSERT_TRUE(fs::exists(pdf));
    if (const char* dir = std::getenv("OV_MEDIA_SHOTS"); dir && *dir)
        fs::copy_file(pdf, std::string(dir) + "/" + std::to_string(GetParam().cx) + "-picture.pdf",
                      fs::copy_options::overwrite_existing);
    const std::string out = drives.dir() / "picture";
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + out + ".txt'").c_str()), 0);
    const std::string printed = ov::testing::ReadHostFile(out + ".txt");
    EXPECT_NE(printed.find("The plates of the Earth"), std::string::npos) << printed;
    ASSERT_EQ(std::system(("pdfimages -list '" + pdf + "' > '" + out + ".list'").c_str()), 0);
    const std::string images = ov::testing::ReadHostFile(out + ".list");
    EXPECT_NE(images.find("image"), std::string::npos) << images;

    // Back: the picture the overlay was chosen on, then the article it came from.
    ClickOn(Frame()->GetToolbar()->GetButton(COVToolbar::idGoBack));
    Wait(500);
    ASSERT_EQ(Media(), media);
    EXPECT_EQ(media->GetTitle(), "The Earth from space");
    ClickOn(Frame()->GetToolbar()->GetButton(COVToolbar::idGoBack));
    Wait(500);
    EXPECT_EQ(Frame()->GetCurrentFeatureWin(), Article());
    EXPECT_EQ(Article()->GetArticleRin(), 100037);
    Shot("picture-6-back");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

// The words of a mini-article view, in order.
std::string WordsOf(IMiniArticleView* view) {
    auto* mini = view ? dynamic_cast<CMiniArtThumb*>(view->GetWindow()) : nullptr;
    std::string out;
    if (mini)
        for (const MiniArtWord& w : mini->GetWords())
            out += std::string(w.text) + " ";
    return out;
}

TEST_P(MediaRoad, AboutThumbnailsCaptionSliderAndTheBrowseMediaList) {
    Start();
    // Help > About, its credits and then its acknowledgments.
    std::string credits, acknowledgments;
    bool creditsShown = false, acknowledgmentsShown = false;
    CCreditsWin* about = nullptr;
    HWND aboutWnd = nullptr;
    auto aboutButton = [&](UINT id) {
        about = dynamic_cast<CCreditsWin*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
        ASSERT_NE(about, nullptr);
        aboutWnd = about->m_hWnd;
        ClickOn(about->GetButton(id));
    };
    ov::testing::RunStepsWhileWaiting(
        {[&] { MenuLetter('a', false); }, [&] { aboutButton(CCreditsWin::IDC_CREDITS); },
         [&] {
             credits = WordsOf(about->GetCreditsView());
             creditsShown =
                 about->GetCreditsView() && about->GetCreditsView()->GetWindow()->IsWindowVisible();
             Shot("about-1-credits");
             aboutButton(CCreditsWin::IDC_ACKNOWLEDGMENTS);
         },
         [&] {
             acknowledgments = WordsOf(about->GetAcknowledgmentsView());
             acknowledgmentsShown = about->GetAcknowledgmentsView() &&
                                    about->GetAcknowledgmentsView()->GetWindow()->IsWindowVisible();
             Shot("about-2-acknowledgments");
             aboutButton(CCreditsWin::IDC_CLOSE);
         }});
    MenuLetter('h', true);
    Run();
    pl::user::SetBlockHandler(nullptr);
    EXPECT_TRUE(creditsShown);
    EXPECT_NE(credits.find("Editorial"), std::string::npos) << credits;
    EXPECT_TRUE(acknowledgmentsShown);
    EXPECT_NE(acknowledgments.find("contributors"), std::string::npos) << acknowledgments;
    ASSERT_NE(aboutWnd, nullptr);
    EXPECT_FALSE(::IsWindow(aboutWnd));

    // The Earth's article: its picture's thumbnail pressed opens the picture.
    ASSERT_NO_FATAL_FAILURE(OpenArticle("earth", 100017));
    CThumbnail* thumb = nullptr;
    for (CWnd* c = Article()->GetTextPane()->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
        if (auto* t = dynamic_cast<CThumbnail*>(CWnd::FromHandlePermanent(c->m_hWnd)))
            if (t->GetReference() && t->GetReference()->GetRin() == 2000475 && t->IsWindowVisible())
                thumb = t;
    ASSERT_NE(thumb, nullptr);
    // The simulations' thumbnails stand for the simulations themselves, each
    // with its own picture, not for a range's stand-in item.
    for (long rin : {5000101L, 5000102L}) {
        CThumbnail* sim = nullptr;
        for (CWnd* c = Article()->GetTextPane()->GetWindow(GW_CHILD); c;
             c = c->GetWindow(GW_HWNDNEXT))
            if (auto* t = dynamic_cast<CThumbnail*>(CWnd::FromHandlePermanent(c->m_hWnd)))
                if (t->GetReference() && t->GetReference()->GetRin() == rin)
                    sim = t;
        ASSERT_NE(sim, nullptr) << rin;
        EXPECT_EQ(sim->GetReference()->GetMediaType(), static_cast<DWORD>(OV_MEDIA_SIMULATION))
            << rin;
    }
    Shot("thumbs-1-article");
    ClickOn(thumb);
    Wait(1500);
    CMediaResourceMainWin* media = Media();
    ASSERT_NE(media, nullptr);
    ASSERT_EQ(media->GetTitle(), "The Earth from space");
    Shot("thumbs-2-opened");

    // Two words of the caption dragged over and copied with Ctrl+C.
    CMediaCaptionWin* caption = media->GetCaptionPane();
    ASSERT_TRUE(caption->IsWindowVisible());
    CMiniArtThumb* view = caption->GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->GetWords().size(), 3u);
    auto wordAt = [&](size_t i) {
        CPoint p = view->GetWords()[i].box.TopLeft() + CSize(2, 4);
        view->ClientToScreen(&p);
        return p;
    };
    const CPoint from = wordAt(0), to = wordAt(1);
    MoveTo(from);
    RoadScreen().InjectMouseButton(from.x, from.y, 0, true);
    Run();
    for (int x = from.x; x <= to.x; x += 3) {
        RoadScreen().InjectMouseMove(x, to.y);
        Run();
    }
    RoadScreen().InjectMouseButton(to.x, to.y, 0, false);
    Run();
    Key('C', true);
    ASSERT_TRUE(::OpenClipboard(media->m_hWnd));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    const std::string copied = h ? static_cast<const char*>(::GlobalLock(h)) : "";
    if (h)
        ::GlobalUnlock(h);
    ::CloseClipboard();
    EXPECT_EQ(copied, "The Earth");
    Shot("thumbs-3-caption");

    // The slider's thumb dragged to the third place shows the group's third picture.
    CMediaSlidingSelector* slider = media->GetSelector();
    ASSERT_TRUE(slider->IsWindowVisible());
    CPoint grip = slider->GetThumbRect().CenterPoint(),
           third = slider->GetPosition(2).CenterPoint();
    slider->ClientToScreen(&grip);
    slider->ClientToScreen(&third);
    MoveTo(grip);
    RoadScreen().InjectMouseButton(grip.x, grip.y, 0, true);
    Run();
    for (int x = grip.x; x <= third.x; x += 4) {
        RoadScreen().InjectMouseMove(x, grip.y);
        Run();
    }
    RoadScreen().InjectMouseButton(third.x, third.y, 0, false);
    Wait(300);
    EXPECT_EQ(slider->GetCurrentIndex(), 2);
    EXPECT_EQ(media->GetTitle(), "Europe");
    Shot("thumbs-4-slider");

    // The Browse Media list: the article's media, a double-click opening one.
    ClickOn(media->GetButton(ID_MEDIA_BROWSE));
    CMediaListTab* browse = media->GetListTab();
    ASSERT_TRUE(browse->IsWindowVisible());
    COVListWindow* list = browse->GetListWindow();
    ASSERT_GT(list->GetItemCount(), 1);
    Shot("thumbs-5-browse");
    int row = -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (std::string(list->GetItemText(list->GetItemAt(i))) ==
            "The Earth photographed from space")
            row = i;
    ASSERT_GE(row, 0);
    // Scrolled into view by the list's own down arrow.
    CRect line, inside;
    list->GetClientRect(&inside);
    for (int i = 0;
         i < 20 && list->GetItemRect(row, &line) != LB_ERR && line.bottom > inside.bottom; ++i) {
        CPoint arrow(inside.right + 8, inside.bottom - 8);
        list->ClientToScreen(&arrow);
        ClickAt(arrow);
    }
    list->ClientToScreen(&line);
    const CPoint p(line.left + 40, line.CenterPoint().y);
    MoveTo(p);
    RoadScreen().InjectClick(p.x, p.y);
    RoadScreen().InjectClick(p.x, p.y);
    Run();
    Wait(1000);
    EXPECT_EQ(media->GetTitle(), "The Earth from space");
    Shot("thumbs-6-opened");

    // Instructions shows its pane, and Goto Article the picture's article.
    ClickOn(media->GetButton(ID_MEDIA_INSTRUCTIONS));
    CInfoWnd* info = media->GetInfoPane();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsWindowVisible());
    // On the pictures' page, as the item shown is a picture.
    const CString page = CInfoWnd::HelpText(CInfoWnd::IDC_PICTURES);
    EXPECT_GT(page.GetLength(), 20);
    EXPECT_EQ(info->GetCurrentText(), page);
    EXPECT_TRUE(info->GetTab(CInfoWnd::kPictures)->IsChecked());
    Shot("thumbs-7-instructions");
    ClickOn(media->GetButton(ID_MEDIA_GOTO_ARTICLE));
    Wait(500);
    EXPECT_EQ(Frame()->GetCurrentFeatureWin(), Article());
    EXPECT_EQ(Article()->GetArticleRin(), 100017);
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_P(MediaRoad, BrowseMediaFromTheStartScreenOpensAnItemOfAllTheMedia) {
    // The all-media list an installation puts beside the program.
    ov::authoring::WriteListData(
        drives.programFolder() + "/" + CBrowseMediaListBox::kFileName,
        ov::authoring::ListLayout::Browse,
        {{"MED", 2000490, "pic", 0, 0, 0, "", "", "Africa"},
         {"MED", 2000491, "pic", 0, 0, 0, "", "", "Europe"},
         {"MED", 2000475, "pic", 0, 0, 0, "", "", "The Earth from space"}});
    Start(1);
    CMediaResourceMainWin* media = Media();
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->IsWelcomeMode());
    CMediaListTab* browse = media->GetListTab();
    ASSERT_TRUE(browse->IsWindowVisible());
    EXPECT_FALSE(browse->IsCurrentView());
    // No item yet: no caption to show.
    EXPECT_FALSE(media->GetButton(ID_MEDIA_CAPTION)->IsWindowEnabled());
    Shot("browse-1-welcome");
    COVVListWnd* list = browse->GetAllMediaList()->GetList();
    ASSERT_GE(list->GetVisibleItems().GetSize(), 3);
    CPoint p = list->GetVisibleItems().GetRect(0)->m_rect.CenterPoint();
    list->ClientToScreen(&p);
    MoveTo(p);
    RoadScreen().InjectClick(p.x, p.y);
    RoadScreen().InjectClick(p.x, p.y);
    Run();
    Wait(500);
    EXPECT_EQ(media->GetTitle(), "Africa");
    EXPECT_FALSE(media->IsWelcomeMode());
    EXPECT_TRUE(media->GetButton(ID_MEDIA_CAPTION)->IsWindowEnabled());
    Shot("browse-2-opened");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

// Every number an article's media lists opens as a kind the media window shows
// (no "Bad Media Type in Topic" from the film strip), and every sound it lists
// has its file on the disc.
TEST_P(MediaRoad, EveryMediaItemTheArticlesListIsOnTheDisc) {
    if (GetParam().cx != 640)
        GTEST_SKIP() << "the disc is the same at every size";
    Start();
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(*s_made / "disc")) {
        std::string name = e.path().filename().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        files.insert(name);
    }
    int checked = 0;
    for (const auto& article : ov::authoring::ReadCorpus(OV_ARTICLE_CORPUS)) {
        // Old editions store each item followed by an empty entry.
        const size_t step = article.year < 1998 ? 2 : 1;
        for (size_t i = 0; i < article.media.size(); i += step) {
            const auto& item = article.media[i];
            SCOPED_TRACE("article " + std::to_string(article.rin) + ", media " +
                         std::to_string(item.rin));
            const long rin = static_cast<long>(item.rin);
            ++checked;
            if (IsSoundRin(rin)) {
                char name[32];
                std::snprintf(name, sizeof name, "AU%06ld.MOV", rin % 1000000);
                EXPECT_TRUE(files.count(name)) << name;
                continue;
            }
            std::unique_ptr<CReference> ref;
            try {
                ref.reset(CReferenceFactory().CreateReference(rin, "", 0));
            } catch (CException* e) {
                e->Delete();
            }
            ASSERT_TRUE(ref);
            EXPECT_NE(ref->GetMediaType() & (kMediaListTypes | OV_MEDIA_FURTHER), 0u)
                << "media type " << ref->GetMediaType();
        }
    }
    EXPECT_GT(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MediaRoad,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{800, 600},
                                           ScreenSize{1024, 768}),
                         [](const auto& i) {
                             return std::to_string(i.param.cx) + "x" + std::to_string(i.param.cy);
                         });

} // namespace
