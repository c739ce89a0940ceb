// Another program's running object: fetched, called with strings and numbers,
// and an error rather than a hang once its program is gone.
#include "platform/kernel/src/session.h"
#include "platform/ole/tests/automation_object.h"
#include "testing/child_process.h"

#include <gtest/gtest.h>

namespace {

class Server : public ov::testing::ChildProcess {
public:
    explicit Server(std::vector<std::string> args = {}) : ChildProcess(OLE_PEER, std::move(args)) {}
};

// Looks the server's object up in the running-object table. When the lookup fails the driver is
// left with a null pointer, which callers can test.
COleDispatchDriver Fetch() {
    IUnknown* unknown = nullptr;
    EXPECT_EQ(GetActiveObject(CLSID_TestAutomation, nullptr, &unknown), S_OK);
    void* d = nullptr;
    if (unknown) {
        // QueryInterface adds a reference of its own, so the one from the table lookup is given
        // back right after.
        EXPECT_EQ(unknown->QueryInterface(IID_IDispatch, &d), S_OK);
        unknown->Release();
    }
    COleDispatchDriver driver;
    // The driver takes over the reference held in d, so it is not released here.
    driver.AttachDispatch(static_cast<LPDISPATCH>(d));
    return driver;
}

DISPID IdOf(COleDispatchDriver& d, const wchar_t* name) {
    LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(d.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << name;
    return id;
}

// Turns the exception of a failed call into its status code, and S_OK when nothing is thrown. The
// code is read before Delete, which ends the exception object.
SCODE FailureOf(COleDispatchDriver& d, DISPID id) {
    try {
        d.InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    } catch (COleException* e) {
        SCODE sc = e->m_sc;
        e->Delete();
        return sc;
    }
    return S_OK;
}

TEST(AutomationAcrossProgramsTest, AClientCallsTheServersRunningObjectByName) {
    ASSERT_TRUE(AfxOleInit());
    Server server;
    // The peer prints this line after registering its object, so waiting for it keeps Fetch from
    // looking too early.
    ASSERT_EQ(server.Line(), "ready");
    COleDispatchDriver d = Fetch();
    ASSERT_NE(d.m_lpDispatch, nullptr);
    EXPECT_EQ(CCmdTarget::FromIDispatch(d.m_lpDispatch), nullptr) << "a stand-in, not the object";

    CString echoed;
    // Byte 0x80 is the euro sign in code page 1252 and lies outside Latin-1, so the text checks
    // the conversion both ways.
    d.InvokeHelper(IdOf(d, L"Echo"), DISPATCH_METHOD, VT_BSTR, &echoed,
                   reinterpret_cast<const BYTE*>(VTS_BSTR), "Sa\xefnt-\x80tienne");
    EXPECT_STREQ(echoed, "echo:Sa\xefnt-\x80tienne");
    LONG sum = 0;
    // The map spells it "Add"; names match without regard to case across programs too.
    d.InvokeHelper(IdOf(d, L"ADD"), DISPATCH_METHOD, VT_I4, &sum,
                   reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4), 123456, -6);
    EXPECT_EQ(sum, 123450);
    // The leading zeros would be lost if the text were turned into a number on the way.
    d.InvokeHelper(IdOf(d, L"Remember"), DISPATCH_METHOD, VT_EMPTY, nullptr,
                   reinterpret_cast<const BYTE*>(VTS_BSTR), "001234");
    CString last;
    d.InvokeHelper(IdOf(d, L"GetLast"), DISPATCH_METHOD, VT_BSTR, &last, nullptr);
    EXPECT_STREQ(last, "001234");
    // Blanks at the front and between the digits must arrive untouched.
    d.SetProperty(IdOf(d, L"View"), VT_BSTR, "  1 2 3 4 a view");
    CString view;
    d.GetProperty(IdOf(d, L"View"), VT_BSTR, &view);
    EXPECT_STREQ(view, "  1 2 3 4 a view");
    try {
        d.InvokeHelper(IdOf(d, L"Fail"), DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(e->m_wCode, 7);
        EXPECT_STREQ(e->m_strDescription, "It failed as asked.");
        e->Delete();
    }
    LPOLESTR nope[1] = {const_cast<LPOLESTR>(L"Nope")};
    DISPID id = 0;
    EXPECT_EQ(d.m_lpDispatch->GetIDsOfNames(IID_NULL, nope, 1, 0, &id), DISP_E_UNKNOWNNAME);

    // The server quits, revoking and releasing its object.
    d.InvokeHelper(IdOf(d, L"Quit"), DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    // The peer says "deleted" only when its live count is 0 after its own release, so the client's
    // calls left no reference behind, even though d still exists here.
    EXPECT_EQ(server.Line(), "quit deleted");
}

TEST(AutomationAcrossProgramsTest, AClientWhoseServerDiedGetsAnErrorNotAHang) {
    ASSERT_TRUE(AfxOleInit());
    Server server;
    ASSERT_EQ(server.Line(), "ready");
    COleDispatchDriver d = Fetch();
    // The id is fetched while the server lives, so that the call after the kill is the one that
    // fails.
    DISPID getLast = IdOf(d, L"GetLast");
    server.Kill();
    uint64_t start = pl::session::HostMs();
    EXPECT_EQ(FailureOf(d, getLast), RPC_E_DISCONNECTED);
    // The clock was read before the call, so this bounds the whole wait for the error.
    EXPECT_LT(pl::session::HostMs() - start, 2000u);
    IUnknown* unknown = nullptr;
    // A dead program's registration must no longer be found.
    EXPECT_EQ(GetActiveObject(CLSID_TestAutomation, nullptr, &unknown), MK_E_UNAVAILABLE);
    COleDispatchDriver again;
    EXPECT_FALSE(again.CreateDispatch("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
}

TEST(AutomationAcrossProgramsTest, AServerThatTakesNoMessagesIsNotFoundForEver) {
    ASSERT_TRUE(AfxOleInit());
    // With this argument the peer registers its object, reports ready and then only sleeps, so the
    // registration exists but no message is ever taken.
    Server server({"stall"});
    ASSERT_EQ(server.Line(), "ready");
    uint64_t start = pl::session::HostMs();
    IUnknown* unknown = nullptr;
    EXPECT_EQ(GetActiveObject(CLSID_TestAutomation, nullptr, &unknown), MK_E_UNAVAILABLE);
    // The lookup has to give up by itself, as the peer will never answer.
    EXPECT_LT(pl::session::HostMs() - start, 5000u);
}

} // namespace
