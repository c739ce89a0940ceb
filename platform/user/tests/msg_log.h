#pragma once
// A window class whose procedure writes down every message it gets.
#include "platform/kernel/clock.h"
#include "platform/user/desktop.h"
#include "platform/user/winuser.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace usertest {

std::string MessageName(UINT m);

struct Log {
    std::vector<std::string> lines;
    std::map<HWND, std::string> names;
    std::vector<UINT> only; // empty: every message
    // Lets a test act on a message; returns true if it handled it (result in *r).
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handler;

    bool naming = false;
    void Add(HWND h, UINT m) {
        if (naming)
            return;
        if (!only.empty() && std::find(only.begin(), only.end(), m) == only.end())
            return;
        auto it = names.find(h);
        std::string name = it == names.end() ? std::string("?") : it->second;
        if (it == names.end() && !naming) {
            // A window not named yet goes by its title.
            naming = true;
            char buf[64] = "";
            GetWindowText(h, buf, sizeof buf);
            naming = false;
            if (buf[0])
                name = buf;
        }
        lines.push_back(name + ":" + MessageName(m));
    }
    std::string Joined() const {
        std::string s;
        for (auto& l : lines)
            s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

Log& TheLog();

// A fresh desktop on the virtual clock, with the logging class "Logged" registered.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND Make(const char* name, DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr,
              int id = 0, DWORD exStyle = 0);
    Log& log = TheLog();
};

} // namespace usertest
