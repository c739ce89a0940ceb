#pragma once
// A clean desktop on the virtual clock for the window-class tests, and a
// window object whose handlers are set by each test.
#include "platform/afx/win/afxwin.h"
#include "platform/kernel/clock.h"
#include "platform/user/desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace afxtest {

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        pl::user::Reset();
        pl::clock::UseVirtual(true);
    }
    void TearDown() override {
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        CMenu::DeleteTempMap();
        CGdiObject::DeleteTempMap();
        pl::user::Reset();
        pl::clock::UseVirtual(false);
    }
};

// A pop-up or child window whose timer and user-message handlers are functions.
class TestWnd : public CWnd {
public:
    std::function<void(UINT_PTR)> onTimer;
    std::function<void()> onUser;
    BOOL Make(const char* title, CWnd* parent = nullptr, DWORD style = WS_POPUP | WS_VISIBLE) {
        return CreateEx(0, AfxRegisterWndClass(0), title, style, CRect(10, 10, 110, 90), parent, 0);
    }

protected:
    void OnTimer(UINT_PTR id) {
        if (onTimer)
            onTimer(id);
    }
    LRESULT OnUser(WPARAM, LPARAM) {
        if (onUser)
            onUser();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

} // namespace afxtest
