// The framework's window classes and AfxRegisterWndClass.
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/afx_wnd.h"
#include "platform/afx/win/src/afx_internal.h"
#include "platform/gdi/wingdi.h"

#include <cstdio>
#include <set>
#include <string>

namespace pl::afx {

// May run repeatedly: each class is looked up first and registered only when it is missing.
void RegisterFrameworkClasses() {
    WNDCLASS wc{};
    if (!::GetClassInfo(nullptr, AFX_WND, &wc)) {
        wc = WNDCLASS{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = AfxWndProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = AFX_WND;
        ::RegisterClass(&wc);
    }
    if (!::GetClassInfo(nullptr, AFX_WNDFRAMEORVIEW, &wc)) {
        // Starts from zero again, so that nothing the earlier lookup or the class above left in wc
        // gets into this one.
        wc = WNDCLASS{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = AfxWndProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // Windows accepts a system color index plus one in place of a brush; the added one keeps
        // index 0 apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = AFX_WNDFRAMEORVIEW;
        ::RegisterClass(&wc);
    }
}

} // namespace pl::afx

LPCSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::set<std::string> names;
    // With 64-bit pointers printed as 18 characters, the longest name is 4 + 4 * 18 + 8 + 4 = 88
    // characters, which fits with its null.
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p",
                  static_cast<void*>(AfxGetInstanceHandle()), style, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    // The arguments make the name, so equal arguments find the same entry. Set entries do not move
    // and none is erased, so the returned pointer stays valid.
    auto it = names.insert(name).first;
    WNDCLASS wc{};
    if (!::GetClassInfo(nullptr, it->c_str(), &wc)) {
        wc = WNDCLASS{};
        wc.style = style;
        wc.lpfnWndProc = AfxWndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = icon;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.lpszClassName = it->c_str();
        ::RegisterClass(&wc);
    }
    return it->c_str();
}

BOOL AfxRegisterClass(WNDCLASS* wc) {
    WNDCLASS existing{};
    // A class already registered under this name counts as success, even if its other settings
    // differ from wc.
    if (::GetClassInfo(wc->hInstance, wc->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClass(wc) != 0;
}
