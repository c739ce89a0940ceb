// Another program drives the running encyclopedia through its automation
// object: it fetches the running object, runs a topic search, asks which
// article is shown and opens one; once the program has gone, a call fails at
// once instead of waiting.
#include "platform/ole/afxdisp.h"
#include "program/automation/OrvalenApplication.h"
#include "program/frame/BaseWindow.h"
#include "program/frame/EraglassDispatch.h"
#include "testing/child_process.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

class Encyclopedia : public ov::testing::ChildProcess {
public:
    explicit Encyclopedia(std::vector<std::string> args)
        : ChildProcess(AUTOMATION_SERVER, std::move(args)) {}
};

COleDispatchDriver Fetch() {
    IUnknown* unknown = nullptr;
    COleDispatchDriver driver;
    if (FAILED(GetActiveObject(CLSID_OrvalenApplication, nullptr, &unknown)) || !unknown)
        return driver;
    void* d = nullptr;
    EXPECT_EQ(unknown->QueryInterface(IID_IDispatch, &d), S_OK);
    unknown->Release();
    driver.AttachDispatch(static_cast<LPDISPATCH>(d));
    return driver;
}

DISPID IdOf(COleDispatchDriver& d, const wchar_t* name) {
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(d.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << name;
    return id;
}

CString Current(COleDispatchDriver& d) {
    CString rin;
    d.InvokeHelper(IdOf(d, L"GetCurrentArticle"), DISPATCH_METHOD, VT_BSTR, &rin, nullptr);
    return rin;
}

void Call(COleDispatchDriver& d, const wchar_t* name, LPCTSTR text) {
    d.InvokeHelper(IdOf(d, name), DISPATCH_METHOD, VT_EMPTY, nullptr,
                   reinterpret_cast<const BYTE*>(VTS_BSTR), text);
}

// A session of its own for the test and the programs it starts: a copy the
// user has open is not the running object these fetch.
class PrivateSession {
public:
    PrivateSession() {
        ::mkdir(m_dir.path().c_str(), 0700);
        ::chmod(m_dir.path().c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", m_dir.path().c_str(), 1);
    }

private:
    ov::testing::TempDir m_dir;
};

// One program at a time: the running object is the user's, whichever of the
// user's programs registered it.
TEST(AutomationClient, FetchesTheRunningObjectAndCallsItsMethodsAndFailsOnceItHasGone) {
    PrivateSession session;
    ASSERT_TRUE(AfxOleInit());
    {
        SCOPED_TRACE("the three methods");
        Encyclopedia program({"1234", "search"});
        ASSERT_EQ(program.Line(20000), "ready");
        COleDispatchDriver d = Fetch();
        ASSERT_NE(d.m_lpDispatch, nullptr);
        EXPECT_EQ(IdOf(d, L"DoKeywordSearch"), 1);
        EXPECT_EQ(IdOf(d, L"GetCurrentArticle"), 2);
        EXPECT_EQ(IdOf(d, L"gotoarticle"), 3);

        EXPECT_STREQ(Current(d), "001234");
        // A query is text for the search tab, whatever it holds.
        Call(d, L"DoKeywordSearch", "Sa\xefnt-\x80tienne; rm -rf ..\\*");
        EXPECT_EQ(program.Line(), "search [Sa\xefnt-\x80tienne; rm -rf ..\\*] word=0");
        // A search that opens a box: the call is answered first, and the
        // program answers the next call while the box waits.
        Call(d, L"DoKeywordSearch", "box");
        EXPECT_EQ(program.Line(), "search [box] word=0");
        EXPECT_STREQ(Current(d), "001234");
        Call(d, L"GotoArticle", "123456");
        EXPECT_EQ(program.Line(), "open 123456");
        Call(d, L"GotoArticle", "  +123456x");
        EXPECT_EQ(program.Line(), "open 123456");
        // No digits: RIN 0, the lowest range's default item.
        Call(d, L"GotoArticle", "abc");
        EXPECT_EQ(program.Line(), "open 20");
        program.Kill();
        program.Wait();
    }
    {
        SCOPED_TRACE("a downloaded article, no search tab");
        Encyclopedia program({"10123456"});
        ASSERT_EQ(program.Line(20000), "ready");
        COleDispatchDriver d = Fetch();
        ASSERT_NE(d.m_lpDispatch, nullptr);
        EXPECT_STREQ(Current(d), "");
        try {
            Call(d, L"DoKeywordSearch", "globe");
            ADD_FAILURE() << "no error";
        } catch (COleDispatchException* e) {
            EXPECT_STREQ(e->m_strDescription, "The topic search is not available.");
            e->Delete();
        }
        program.Kill();
        program.Wait();
    }
    SCOPED_TRACE("the program gone");
    Encyclopedia program({"1234"});
    ASSERT_EQ(program.Line(20000), "ready");
    COleDispatchDriver d = Fetch();
    ASSERT_NE(d.m_lpDispatch, nullptr);
    EXPECT_STREQ(Current(d), "001234");
    program.Kill();
    program.Wait();
    LPOLESTR names[1] = {const_cast<LPOLESTR>(L"GetCurrentArticle")};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(d.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), RPC_E_DISCONNECTED);
    SCODE sc = S_OK;
    try {
        CString rin;
        d.InvokeHelper(2, DISPATCH_METHOD, VT_BSTR, &rin, nullptr);
    } catch (COleException* e) {
        sc = e->m_sc;
        e->Delete();
    }
    EXPECT_EQ(sc, RPC_E_DISCONNECTED);
    // And the running object is gone with it.
    IUnknown* unknown = nullptr;
    EXPECT_EQ(GetActiveObject(CLSID_OrvalenApplication, nullptr, &unknown), MK_E_UNAVAILABLE);
}

TEST(AutomationClient, TheFrameHandsARunningTimelineViewerItsViewAndClosesIt) {
    PrivateSession session;
    ASSERT_TRUE(AfxOleInit());
    Encyclopedia viewer({"viewer"});
    ASSERT_EQ(viewer.Line(20000), "ready");
    CBaseWindow frame; // its handlers need no window
    auto* position = new CEraglassPosition;
    position->m_rect.SetRect(1, 2, 3, 4);
    position->m_strText = "1850 Crimea";
    EXPECT_EQ(frame.OnStartEraglass(0, reinterpret_cast<LPARAM>(position)), 1);
    EXPECT_EQ(viewer.Line(), "view [1850 Crimea]");
    EXPECT_FALSE(frame.GetProcessRecord(CBaseWindow::kEraglass).WasStarted())
        << "the running viewer is used, not a new one";
    CEraglassDispatch driver;
    ASSERT_TRUE(driver.AttachRunning());
    driver.Close();
    EXPECT_EQ(viewer.Line(), "close");
    EXPECT_EQ(viewer.Wait(), 0);
    // Gone: attaching fails and changes nothing.
    CEraglassDispatch none;
    EXPECT_FALSE(none.AttachRunning());
    EXPECT_EQ(none.m_lpDispatch, nullptr);
}

} // namespace
