/*
 * Gives tests of the article text pane a world to run in: a host window that stands in for the
 * article window and a fixture that builds articles, loads them and creates the pane. The host
 * records the messages it receives and frees the objects they carry, so a test can inspect what
 * the pane asked for. A test first loads an article into the host's document, then makes a pane,
 * then calls Show to lay it out and paint it. SetUp swaps in the test's locator, services and main
 * window, and TearDown puts back or clears them.
 */
#include "articles/textpane/tests/TextPaneFixture.h"
#include "articles/notes/HiliteRecordSet.h"
#include "core/mainwin/Messages.h"

#include "core/data/MediaDisplayRef.h"
#include "core/data/ReferenceList.h"

#include <cstring>

#include "articles/data/ArticleServices.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/CorpusReader.h"
#include "platform/kernel/global_memory.h"

namespace ov::testing {
namespace {

// A reference to a file of the test's drives: a .rcv file, or a run of the store.
class FileReference : public CReference {
public:
    // The defaults serve a single .rcv file; LoadFromSampleDisc passes the article's own number,
    // location and block count within the store.
    explicit FileReference(CString path, long rin = 100001, DWORD location = 0, DWORD blocks = 255)
        : m_path(path) {
        SetRomLocation(rin, location, blocks);
    }
    CString GetFileName() override { return m_path; }

private:
    CString m_path;
};

} // namespace

// Destroying the window here, while the object is still whole, lets the last messages reach this
// class's WindowProc and its members.
RecordingArticleHost::~RecordingArticleHost() {
    DestroyWindow();
}

// A popup without a frame has a client area equal to rect, so test coordinates need no correction.
// WS_CLIPCHILDREN keeps the host's background fill from painting over the pane.
BOOL RecordingArticleHost::Make(const CRect& rect) {
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Main Article Window",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
}

// Puts the pane's selection on the clipboard as text. With no pane or an empty selection the
// clipboard keeps what it had.
void RecordingArticleHost::CopySelection() {
    if (!pane)
        return;
    std::unique_ptr<CString> text(pane->GetSelectedText(-1));
    if (!text || text->IsEmpty())
        return;
    // The clipboard needs a movable block, and CF_TEXT needs the closing zero, hence the extra
    // byte here and in the copy.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text->GetLength()) + 1);
    std::memcpy(::GlobalLock(block), static_cast<LPCTSTR>(*text),
                static_cast<size_t>(text->GetLength()) + 1);
    ::GlobalUnlock(block);
    // After SetClipboardData the system owns the block, so it is freed here just when the
    // clipboard could not be opened.
    if (::OpenClipboard(GetSafeHwnd())) {
        ::EmptyClipboard();
        ::SetClipboardData(CF_TEXT, block);
        ::CloseClipboard();
    } else {
        ::GlobalFree(block);
    }
}

// Returns copies in order of arrival, so the result stays valid while further messages are
// recorded.
std::vector<RecordingArticleHost::Message> RecordingArticleHost::Received(UINT message) const {
    std::vector<Message> out;
    for (const Message& m : messages)
        if (m.message == message)
            out.push_back(m);
    return out;
}

// For the requests that carry an object in lParam, the host is the owner: it first copies what a
// test may check into messages, then deletes the object.
LRESULT RecordingArticleHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_OV_OPEN_REFERENCE) {
        auto* ref = reinterpret_cast<CReference*>(lParam);
        messages.push_back({message, wParam, std::string(ref->GetLinkText()), ref->GetRin()});
        // The callback must not keep the reference, which is deleted as soon as it returns.
        if (onOpen)
            onOpen(*ref);
        delete ref;
        return 0;
    }
    if (message == WM_OV_OPEN_MEDIA) {
        // A media display request: its item's RIN, and the RINs of its list as text.
        auto* state = reinterpret_cast<CMediaDisplayRef*>(lParam);
        std::string list;
        // The numbers are joined by single spaces, so a list of 5 and 7 is recorded as "5 7". The
        // item's own number is 0 when the request has no reference.
        if (CReferenceList* media = state->GetMediaList())
            for (int i = 0; i < media->GetCount(); ++i)
                list += (i ? " " : "") + std::to_string(media->GetAt(i)->GetRin());
        messages.push_back(
            {message, wParam, list, state->GetReference() ? state->GetReference()->GetRin() : 0});
        delete state;
        return 0;
    }
    if (message == WM_OV_STATUS_TEXT || message == WM_OV_OPEN_TIMELINE_ITEM) {
        auto* text = reinterpret_cast<CString*>(lParam);
        // A null text is recorded as an empty string, and deleting a null pointer does nothing.
        messages.push_back({message, wParam, text ? std::string(*text) : std::string(), 0});
        delete text;
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        CDC* dc = CDC::FromHandle(::BeginPaint(GetSafeHwnd(), &ps));
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, PALETTERGB(255, 255, 231));
        if (!title.IsEmpty()) {
            CFont font;
            font.CreateFont(32, 0, 0, 0, 600, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN, "Times New Roman");
            CFont* old = dc->SelectObject(&font);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(PALETTERGB(0, 0, 0));
            // The title wraps within this rectangle and is cut off at its bottom edge, 38 pixels
            // down.
            CRect r(titleAt.x, titleAt.y, client.right, 38);
            dc->DrawText(title, &r, DT_WORDBREAK | DT_NOPREFIX);
            // The font must be out of the device context before its object is destroyed at the end
            // of this block.
            dc->SelectObject(old);
        }
        ::EndPaint(GetSafeHwnd(), &ps);
        return 0;
    }
    if (message == WM_OV_PANE_SECTION || message == WM_OV_PANE_TABLE) {
        // Here lParam is a plain number, kept in the field that holds a RIN for other messages;
        // there is nothing to free.
        messages.push_back({message, wParam, std::string(), static_cast<long>(lParam)});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The desktop opens first because it makes the application whose main window is replaced below.
// The host needs its window before it can take that role, and a failure there ends SetUp early.
void TextPaneTest::SetUp() {
    desk.Open(ScreenSize().cx, ScreenSize().cy);
    // The application's own locator took over when it was made.
    m_previousLocator = SetDataFileLocator(&locator);
    ov::articles::Services().log = [](const std::string&) {};
    DocumentServices().createReference = [](long rin) { return new CReference(rin, ""); };
    ASSERT_TRUE(host.Make(CRect(0, 0, ScreenSize().cx, ScreenSize().cy)));
    desk.app->m_pMainWnd = &host;
    host.neighbours = {&dictionary, &search, &toolbar, &thumbnails};
}

// Pending messages run first, while the host can still receive them and free what they carry. The
// pane goes before its parent window and before the document it shows, and the desktop gets its
// own main window back before it closes.
void TextPaneTest::TearDown() {
    desk.Run();
    pane.reset();
    host.DestroyWindow();
    host.document.reset();
    desk.app->m_pMainWnd = &desk.frame;
    SetDataFileLocator(m_previousLocator);
    DocumentServices() = {};
    ov::articles::Services() = {};
    desk.Close();
}

// Writes the article as a record file on the test's drive C and loads it through a reference, the
// way a stored article is read. The counter gives each load its own file: the first is a1.rcv, the
// second a2.rcv.
void TextPaneTest::Load(const ov::authoring::ArticleSource& article, CHitList* positions) {
    const std::vector<uint8_t> bytes = ov::authoring::WriteArticleRecord(article);
    const std::string name = "OV01K7MS/DOWNLOAD/a" + std::to_string(++articles) + ".rcv";
    drives.File('C', name, std::string(bytes.begin(), bytes.end()));
    std::string path = "C:\\" + name;
    // The drive helper is given forward slashes, while the reference needs a Windows path.
    for (char& c : path)
        if (c == '/')
            c = '\\';
    auto* ref = new FileReference(path.c_str());
    if (positions)
        ref->SetPositionList(positions);
    host.document = std::make_unique<CArticleDocument>();
    // A failed assertion leaves this helper but not the test that called it, which goes on unless
    // it checks for the failure.
    ASSERT_TRUE(host.document->Load(ref));
}

// Builds a disc from the whole corpus, then loads the one article asked for. An unknown number
// fails the test.
void TextPaneTest::LoadFromSampleDisc(long rin, CHitList* positions) {
    const std::vector<ov::authoring::ArticleSource> corpus =
        ov::authoring::ReadCorpus(OV_ARTICLE_CORPUS);
    const ov::authoring::ArticleDiscResult disc =
        ov::authoring::WriteArticleDisc(corpus, drives.discRoot() + "/INFO_DAT");
    for (size_t i = 0; i < corpus.size(); ++i) {
        if (static_cast<long>(corpus[i].rin) != rin)
            continue;
        // The links stand in corpus order, so index i gives the place of this article in the
        // store.
        auto* ref = new FileReference("D:\\INFO_DAT\\ov.dat", rin,
                                      static_cast<DWORD>(disc.links[i].location),
                                      static_cast<DWORD>(disc.links[i].blockCount));
        if (positions)
            ref->SetPositionList(positions);
        host.document = std::make_unique<CArticleDocument>();
        ASSERT_TRUE(host.document->Load(ref));
        // The host paints a title just when it has one; articles loaded through Load leave it as
        // it was.
        host.title = host.document->GetTitle();
        return;
    }
    FAIL() << "no article " << rin << " in the corpus";
}

void TextPaneTest::LoadText(const std::string& text, CHitList* positions) {
    Load(ov::authoring::ParseCorpusArticle(text, "test"), positions);
}

// cx is the width meant for the text, so the scroll bar's width is added: with cx 400 and a
// 17-pixel bar the pane spans 10 to 427.
CArticleTextPane& TextPaneTest::MakePane(int cx, int cy) {
    pane = std::make_unique<CArticleTextPane>();
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_TRUE(pane->Create(CRect(10, 70, 10 + cx + bar, 70 + cy), &host, 1));
    host.pane = pane.get();
    pane->ShowWindow(SW_SHOW);
    return *pane;
}

CArticleTextPane& TextPaneTest::MakeWindowPane() {
    // The article window's text rectangle and title place for the three classes.
    const int cx = ScreenSize().cx, cy = ScreenSize().cy;
    const int klass = desk.app->GetScreenSizeClass();
    // The right edge is the smaller of the screen width and the class's limit: in class 0 a
    // 640-pixel screen gives 630.
    CRect text = klass == 0   ? CRect(257, 62, std::min(cx, 630), cy)
                 : klass == 1 ? CRect(255, 66, std::min(cx, 790), cy)
                              : CRect(320, 70, std::min(cx, 1014), cy);
    host.titleAt = CPoint(text.left, 4);
    pane = std::make_unique<CArticleTextPane>();
    EXPECT_TRUE(pane->Create(text, &host, 1));
    host.pane = pane.get();
    pane->ShowWindow(SW_SHOW);
    // The title place has just changed, so the host has to paint again.
    host.Invalidate(FALSE);
    return *pane;
}

// Needs a loaded document and a pane. The layout is reset before the highlight check and the
// paint, and the queue is run last so that posted messages have arrived when the test looks at the
// results.
void TextPaneTest::Show() {
    pane->ResetForArticle();
    pane->CheckHighlightDates();
    pane->Invalidate(FALSE);
    pane->UpdateWindow();
    desk.Run();
}

CPoint TextPaneTest::OnDesktop(CPoint client) const {
    pane->ClientToScreen(&client);
    return client;
}

// Builds corpus text for an article with a single section and the fixed number 100900, ready for
// LoadText.
std::string OneSection(const std::string& body, int edition) {
    return "rin: 100900\nedition: " + std::to_string(edition) + "\ntitle: Case\nsection: One\n" +
           body + "\n";
}

} // namespace ov::testing

namespace ov::testing {
// Adds a highlight straight to the pane's store, as if made earlier, under the loaded article's
// number and date. Section, start and length are narrowed to 16 bits, so they must stay below
// 65536.
void TextPaneTest::StoreMark(int section, long start, long length) {
    CHiliteRecordSet* store = pane->GetHiliteStore();
    const DWORD rin = static_cast<DWORD>(host.document->GetReference()->GetRin());
    store->GetHilites(rin);
    store->AddHilite(rin, static_cast<WORD>(section), static_cast<WORD>(start),
                     static_cast<WORD>(length), static_cast<DWORD>(host.document->GetDate()));
}
} // namespace ov::testing
