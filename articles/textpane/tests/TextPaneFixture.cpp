#include "articles/textpane/tests/TextPaneFixture.h"

#include <cstring>

#include "articles/data/ArticleServices.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/CorpusReader.h"
#include "platform/kernel/global_memory.h"

namespace ov::testing {
namespace {

// A reference to a .rcv file of the test's drive C:.
class FileReference : public CReference {
public:
    explicit FileReference(CString path) : m_path(path) { SetRomLocation(100001, 0, 255); }
    CString GetFileName() override { return m_path; }

private:
    CString m_path;
};

} // namespace

RecordingArticleHost::~RecordingArticleHost() {
    DestroyWindow();
}

BOOL RecordingArticleHost::Make(const CRect& rect) {
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Main Article Window",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rect, nullptr, 0);
}

void RecordingArticleHost::CopySelection() {
    if (!pane)
        return;
    std::unique_ptr<CString> text(pane->GetSelectedText(-1));
    if (!text || text->IsEmpty())
        return;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(text->GetLength()) + 1);
    std::memcpy(::GlobalLock(block), static_cast<LPCTSTR>(*text),
                static_cast<size_t>(text->GetLength()) + 1);
    ::GlobalUnlock(block);
    if (::OpenClipboard(GetSafeHwnd())) {
        ::EmptyClipboard();
        ::SetClipboardData(CF_TEXT, block);
        ::CloseClipboard();
    } else {
        ::GlobalFree(block);
    }
}

std::vector<RecordingArticleHost::Message> RecordingArticleHost::Received(UINT message) const {
    std::vector<Message> out;
    for (const Message& m : messages)
        if (m.message == message)
            out.push_back(m);
    return out;
}

LRESULT RecordingArticleHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) {
        auto* ref = reinterpret_cast<CReference*>(lParam);
        messages.push_back({message, wParam, std::string(ref->GetLinkText()), ref->GetRin()});
        if (onOpen)
            onOpen(*ref);
        delete ref;
        return 0;
    }
    if (message == WM_USER + 12 || message == WM_USER + 16) {
        auto* text = reinterpret_cast<CString*>(lParam);
        messages.push_back({message, wParam, text ? std::string(*text) : std::string(), 0});
        delete text;
        return 0;
    }
    if (message == 0x4E2B || message == 0x4E2C) {
        messages.push_back({message, wParam, std::string(), static_cast<long>(lParam)});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void TextPaneTest::SetUp() {
    desk.Open(1024, 768);
    // The application's own locator took over when it was made.
    m_previousLocator = SetDataFileLocator(&locator);
    ov::articles::Services().log = [](const std::string&) {};
    DocumentServices().createReference = [](long rin) { return new CReference(rin, ""); };
    ASSERT_TRUE(host.Make(CRect(0, 0, 1024, 768)));
    desk.app->m_pMainWnd = &host;
    host.neighbours = {&dictionary, &search, &toolbar, &thumbnails};
}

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

void TextPaneTest::Load(const ov::authoring::ArticleSource& article, CHitList* positions) {
    const std::vector<uint8_t> bytes = ov::authoring::WriteArticleRecord(article);
    const std::string name = "OV01K7MS/DOWNLOAD/a" + std::to_string(++articles) + ".rcv";
    drives.File('C', name, std::string(bytes.begin(), bytes.end()));
    std::string path = "C:\\" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    auto* ref = new FileReference(path.c_str());
    if (positions)
        ref->SetPositionList(positions);
    host.document = std::make_unique<CArticleDocument>();
    ASSERT_TRUE(host.document->Load(ref));
}

void TextPaneTest::LoadText(const std::string& text, CHitList* positions) {
    Load(ov::authoring::ParseCorpusArticle(text, "test"), positions);
}

CArticleTextPane& TextPaneTest::MakePane(int cx, int cy) {
    pane = std::make_unique<CArticleTextPane>();
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_TRUE(pane->Create(CRect(10, 70, 10 + cx + bar, 70 + cy), &host, 1));
    host.pane = pane.get();
    pane->ShowWindow(SW_SHOW);
    return *pane;
}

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

std::string OneSection(const std::string& body, int edition) {
    return "rin: 100900\nedition: " + std::to_string(edition) + "\ntitle: Case\nsection: One\n" +
           body + "\n";
}

} // namespace ov::testing
