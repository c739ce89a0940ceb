// Device capabilities of the true-colour 96-dpi display, the classic system
// colours and the Windows default system metrics.
#include "platform/gdi/dc_state.h"
#include "platform/gdi/desktop_size.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace pl {

namespace {
// Both the default and SetDesktopSize pass this test, so g_size can hold only these three sizes.
bool Allowed(int w, int h) {
    return (w == 640 && h == 480) || (w == 800 && h == 600) || (w == 1024 && h == 768);
}

DesktopSizeChooser g_chooser = nullptr;

// The environment variable comes first, then the chooser, then 1024x768. A variable with a refused
// value prints a warning and keeps 1024x768 without asking the chooser; a refused size from the
// chooser is dropped silently.
SIZE DefaultSize() {
    SIZE r{1024, 768};
    if (const char* e = std::getenv("OV_SCREEN_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(e, "%dx%d", &w, &h) == 2 && Allowed(w, h))
            r = SIZE{w, h};
        else
            std::fprintf(stderr,
                         "OV_SCREEN_SIZE=%s is not 640x480, 800x600 or 1024x768; using 1024x768\n",
                         e);
    } else if (g_chooser) {
        // This runs while DesktopSize holds g_sizeMutex, so the chooser must not call DesktopSize
        // or SetDesktopSize: the mutex is not recursive and the thread would block itself.
        const SIZE c = g_chooser();
        if (Allowed(c.cx, c.cy))
            r = c;
    }
    return r;
}

// Any thread may ask; the first one settles the default.
std::mutex g_sizeMutex;
std::optional<SIZE> g_size;
} // namespace

// The size is worked out once and kept. Later changes to the environment or the chooser have no
// effect; SetDesktopSize can still replace it.
SIZE DesktopSize() {
    std::lock_guard lock(g_sizeMutex);
    if (!g_size)
        g_size = DefaultSize();
    return *g_size;
}

bool SetDesktopSize(int w, int h) {
    if (!Allowed(w, h))
        return false;
    std::lock_guard lock(g_sizeMutex);
    // Overrides a settled size. If nothing has been settled yet, the default is then not worked
    // out at all.
    g_size = SIZE{w, h};
    return true;
}

// Has to be called before the first DesktopSize to have any effect.
void SetDesktopSizeChooser(DesktopSizeChooser chooser) {
    g_chooser = chooser;
}

} // namespace pl

using namespace pl::gdi;

int GetDeviceCaps(HDC hdc, int index) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return 0;
    // A sink DC answers first; an index it gives no value for falls through to the display's
    // figures.
    if (dc->sink)
        if (auto v = dc->sink->Caps(index))
            return *v;
    SIZE s = pl::DesktopSize();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // 254 / 960 is 25.4 mm per inch over 96 dpi in whole numbers: 1024 pixels give 270 mm and
        // 768 give 203, both rounded down.
        return s.cx * 254 / 960; // millimetres at 96 dpi
    case VERTSIZE:
        return s.cy * 254 / 960;
    case HORZRES:
    case DESKTOPHORZRES:
        return s.cx;
    case VERTRES:
    case DESKTOPVERTRES:
        return s.cy;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case CURVECAPS:
        return 0xFF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7E07;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        // RC_PALETTE is left out, in step with the SIZEPALETTE of 0, so programs see a device
        // without a palette.
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the 36 by 36 aspect: 36 * sqrt(2) is 50.9.
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        // Colour takes 24 of the 32 bits per pixel.
        return 24;
    default:
        return 0;
    }
}

namespace {
// The position in the table is the COLOR_ index, so entries cannot be moved or left out; that is
// why the unnamed 25 has a row.
const COLORREF kSysColors[] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(192, 192, 192), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(192, 192, 192), // 25
    RGB(0, 0, 255),     // COLOR_HOTLIGHT
    RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
};
constexpr int kSysColorCount = sizeof kSysColors / sizeof kSysColors[0];
} // namespace

// An index outside the table gives 0, which is also black, so the result alone does not show the
// failure.
DWORD GetSysColor(int index) {
    if (index < 0 || index >= kSysColorCount)
        return 0;
    return kSysColors[index];
}

// Brushes are made on first use and kept, so the same index gives the same handle on later calls.
// BrushOf relies on this to turn an index into a brush without anyone having to delete it.
HBRUSH GetSysColorBrush(int index) {
    static HBRUSH brushes[kSysColorCount] = {};
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    // A kept handle is looked up again, and a new brush replaces it if the object is gone.
    if (!brushes[index] || !FindObject(brushes[index])) {
        brushes[index] = CreateSolidBrush(kSysColors[index]);
        FindObject(brushes[index])->stock = true; // never deleted by the program
    }
    return brushes[index];
}

int GetSystemMetrics(int index) {
    // Any index, even a fixed one such as SM_CXICON, settles the default desktop size here.
    SIZE s = pl::DesktopSize();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return s.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return s.cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXFULLSCREEN:
        return s.cx;
    case SM_CYFULLSCREEN:
        // The screen less the 19 pixels of SM_CYCAPTION: 768 gives 749.
        return s.cy - 19;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 12;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 18;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMAXTRACK:
        return s.cx + 12;
    case SM_CYMAXTRACK:
        return s.cy + 12;
    case SM_CXMAXIMIZED:
        // Wider than the screen by one 4-pixel SM_CXFRAME on each side: 1024 gives 1032. The
        // height follows the same rule.
        return s.cx + 8;
    case SM_CYMAXIMIZED:
        return s.cy + 8;
    case SM_CXMINIMIZED:
        return 160;
    case SM_CYMINIMIZED:
        return 24;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CMONITORS:
        return 1;
    // Unlisted metrics give 0, so a caller cannot tell them from a metric that is really zero.
    default:
        return 0;
    }
}
