// Folders, profile, palettes, screen size, swap files, the family menu and sounds.
#include "core/app/OVAppServices.h"

#include <cstring>

#include "core/app/WithBackslash.h"
#include "platform/fs/fileapi.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/process.h"
#include "platform/kernel/version.h"
#include "platform/profile/profile.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "platform/res/string_table.h"
#include "platform/user/winuser.h"

bool OvRegisterProgramResources();

namespace {

constexpr LPCTSTR kEdition = "Orvalen 2001";

std::optional<std::string> LoadFromResources(UINT nID) {
    return pl::res::LoadStringText(AfxGetResourceHandle(), nID);
}

} // namespace

COVAppServices::COVAppServices(IAppUserInterface* ui) : m_pUI(ui) {
    // The program's own resources are compiled in; strings load from them.
    OvRegisterProgramResources();
    pl::afx::SetStringLoader(&LoadFromResources);
    m_strEditionName = pl::res::LoadStringText(nullptr, 363).value_or("OV01K7MS").c_str();
    BuildDriveList();
    // The locator in force before is remembered so that the destructor can put it back.
    m_pPreviousLocator = SetDataFileLocator(this);
}

COVAppServices::~COVAppServices() {
    // Restored only if this object is still the one in force; a locator installed later is left
    // alone.
    if (GetDataFileLocator() == this)
        SetDataFileLocator(m_pPreviousLocator);
    FreeResolutionLibrary();
    for (HPALETTE& h : m_hPalette)
        if (h)
            DeleteObject(h);
}

CString COVAppServices::GetProgramFolder() const {
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileName(nullptr, path, sizeof path);
    CString full(n ? path : "");
    // The backslash is kept, so "C:\Ov\ov.exe" gives "C:\Ov\" and a file name can be added
    // directly. If the module name cannot be read, the result is empty.
    const int slash = full.ReverseFind('\\');
    return slash < 0 ? CString() : full.Left(slash + 1);
}

CString COVAppServices::GetDownloadFolder() const {
    CString folder;
    GetProfileString(&folder, "Online", "Download", "");
    if (folder.IsEmpty())
        return GetProgramFolder() + "download\\";
    return WithBackslash(folder);
}

BOOL COVAppServices::SetDownloadFolder(LPCTSTR pszFolder) {
    return WriteProfileString("Online", "Download", pszFolder);
}

BOOL COVAppServices::IsWin32s() {
    OSVERSIONINFO info;
    std::memset(&info, 0, sizeof info);
    // GetVersionEx needs the size filled in beforehand; a failed call counts as not being Win32s.
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionEx(&info) && info.dwPlatformId == VER_PLATFORM_WIN32s;
}

void COVAppServices::SetProfilePath() {
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileName(nullptr, path, sizeof path);
    CString full(path);
    if (n < 3)
        return;
    // The path is saved on the first call only. A second call would otherwise save the program's
    // own ini path, and RestoreProfilePath could not get back to the earlier one.
    if (!m_bProfileSet)
        m_strSavedProfilePath = m_strProfilePath;
    // The last three characters are replaced, so "C:\Ov\ov.exe" becomes "C:\Ov\ov.ini"; this
    // relies on an extension of three letters.
    m_strProfilePath = full.Left(full.GetLength() - 3) + "ini";
    m_bProfileSet = TRUE;
    ApplyProfilePath(m_strProfilePath);
}

void COVAppServices::RestoreProfilePath() {
    if (!m_bProfileSet)
        return;
    m_strProfilePath = m_strSavedProfilePath;
    m_bProfileSet = FALSE;
    ApplyProfilePath(m_strProfilePath);
}

CString* COVAppServices::GetProfileString(CString* pOut, LPCTSTR pszSection, LPCTSTR pszKey,
                                          LPCTSTR pszDefault, int) const {
    // With no profile in force the default is the answer, and a null default becomes an empty
    // string.
    if (m_strProfilePath.IsEmpty()) {
        *pOut = pszDefault ? pszDefault : "";
        return pOut;
    }
    // Most values fit the first buffer, which needs no allocation.
    char first[1024];
    const DWORD got = GetPrivateProfileString(pszSection, pszKey, pszDefault ? pszDefault : "",
                                              first, sizeof first, m_strProfilePath);
    // A value that was cut short is reported as the buffer size less one. Here 1023 means it may
    // be incomplete and goes on to the larger buffers, while 1022 or less is whole.
    if (got + 1 < sizeof first) {
        *pOut = CString(first);
        return pOut;
    }
    std::vector<char> buf(4096);
    for (;;) {
        const DWORD n =
            GetPrivateProfileString(pszSection, pszKey, pszDefault ? pszDefault : "", buf.data(),
                                    static_cast<DWORD>(buf.size()), m_strProfilePath);
        // The buffer grows fourfold from 4096 through 16384, 65536 and 262144 to 1048576 bytes. At
        // that size the text is taken as it came, even if cut, so the loop ends.
        if (n + 1 < buf.size() || buf.size() >= (1u << 20)) {
            *pOut = CString(buf.data());
            return pOut;
        }
        buf.resize(buf.size() * 4);
    }
}

BOOL COVAppServices::WriteProfileString(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszValue) {
    if (m_strProfilePath.IsEmpty())
        return FALSE;
    // A null value deletes the key, which SetDiscLocation relies on.
    return WritePrivateProfileString(pszSection, pszKey, pszValue, m_strProfilePath);
}

BOOL COVAppServices::WriteNormalExit() {
    if (m_bStartRefused || !m_bProfileSet)
        return FALSE;
    return WriteProfileString("CLEAN UP", "NormalExit", "Y");
}

namespace {

// The system palette's static colours; the rest of it is black.
OVPaletteEntry SystemColour(int index) {
    static const BYTE low[10][3] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}};
    static const BYTE high[10][3] = {
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    const BYTE* c = nullptr;
    // The static colours fill the first ten and the last ten of the 256 places: index 250 is
    // high[4], pure green, and index 100 has no entry.
    if (index >= 0 && index < 10)
        c = low[index];
    else if (index >= 246 && index < 256)
        c = high[index - 246];
    OVPaletteEntry e;
    if (c) {
        e.peRed = c[0];
        e.peGreen = c[1];
        e.peBlue = c[2];
    }
    return e;
}

int16_t Signed16(const BYTE* p) {
    // The low byte comes first, and the cast gives the sign: the bytes FE FF make 0xFFFE, which is
    // -2.
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

} // namespace

bool COVAppServices::ParsePaletteResource(const BYTE* pData, DWORD nSize, bool bSystemEntries,
                                          std::vector<OVPaletteEntry>* pOut,
                                          const OVPaletteEntry* pSystem) {
    if (!pData || nSize < 2)
        return false;
    const int count = pData[0] | pData[1] << 8;
    // The data is a 16-bit count followed by three 16-bit words for each entry, so 256 entries
    // take 2 + 6 * 256 = 1538 bytes. The limit of 256 also keeps the result within the block that
    // LoadPalette fills.
    if (count > 256 || nSize < 2u + 6u * count)
        return false;
    pOut->assign(count, OVPaletteEntry{});
    // The flag asks for a palette slot of the entry's own while unused ones remain, where the
    // system would otherwise map it to an equal colour already present.
    constexpr BYTE kNoCollapse = 0x04; // PC_NOCOLLAPSE
    for (int i = 0; i < count; ++i) {
        const BYTE* e = pData + 2 + 6 * i;
        const int16_t r = Signed16(e);
        // A negative first word names a system colour: -7 takes system entry 7. Entry 0 is read as
        // an index even when positive, and an index above 255 falls back to 0. When pSystem is
        // given it must therefore hold 256 entries.
        if (bSystemEntries && (i == 0 || r < 0)) {
            const int index = r < 0 ? -r : r;
            const int at = index > 255 ? 0 : index;
            (*pOut)[i] = pSystem ? pSystem[at] : SystemColour(at);
            (*pOut)[i].peFlags = 0;
            continue;
        }
        (*pOut)[i] = {static_cast<BYTE>(r & 0xFF), static_cast<BYTE>(Signed16(e + 2) & 0xFF),
                      static_cast<BYTE>(Signed16(e + 4) & 0xFF), kNoCollapse};
    }
    return true;
}

BOOL COVAppServices::LoadPalette() {
    // The system palette's colours stand behind the system entries.
    OVPaletteEntry system[256];
    for (int i = 0; i < 256; ++i)
        system[i] = SystemColour(i);
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        PALETTEENTRY entries[256];
        // A device without a palette returns 0 here, and the static colours filled in above then
        // stay.
        if (GetSystemPaletteEntries(dc, 0, 256, entries) == 256)
            for (int i = 0; i < 256; ++i)
                system[i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue, 0};
        DeleteDC(dc);
    }
    // Always from the program's own resources: the size-class library is not
    // loaded yet when start-up builds the palettes.
    const struct {
        UINT id;
        bool system;
        std::vector<OVPaletteEntry>* out;
    } palettes[] = {
        {131, true, &m_appPalette}, {130, true, &m_fullPalette}, {135, false, &m_atlasPalette}};
    // LOGPALETTE already holds one entry, so with 256 more there is room for the largest palette
    // the parser lets through. The block is used again for each of the three.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY), 0);
    for (int k = 0; k < 3; ++k) {
        const auto& p = palettes[k];
        const auto data =
            pl::res::ResourceBytes(pl::res::ProgramInstance(), MAKEINTRESOURCE(p.id), RT_RCDATA);
        // A resource that is absent or malformed ends the whole load; palettes built in earlier
        // rounds stay in m_hPalette.
        if (data.empty() || !ParsePaletteResource(data.data(), static_cast<DWORD>(data.size()),
                                                  p.system, p.out, system))
            return FALSE;
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(p.out->size());
        for (size_t i = 0; i < p.out->size(); ++i)
            lp->palPalEntry[i] = {(*p.out)[i].peRed, (*p.out)[i].peGreen, (*p.out)[i].peBlue,
                                  (*p.out)[i].peFlags};
        HPALETTE h = CreatePalette(lp);
        if (!h)
            return FALSE;
        // The old palette is deleted only once the new one exists, so a failed creation leaves the
        // old handle usable.
        if (m_hPalette[k])
            DeleteObject(m_hPalette[k]);
        m_hPalette[k] = h;
    }
    return TRUE;
}

int COVAppServices::ScreenSizeClassFor(int cx) {
    // Widths of 1024 and up give 2 and widths up to 640 give 0; between them, 800 and also 1023
    // give 1. The height plays no part.
    if (cx >= 1024)
        return 2;
    if (cx <= 640)
        return 0;
    return 1;
}

void COVAppServices::SetScreenSize(int cx, int cy) {
    m_nScreenWidth = cx;
    m_nScreenHeight = cy;
    m_nScreenSizeClass = ScreenSizeClassFor(cx);
}

CString COVAppServices::GetSwapFolder() {
    CString tfl;
    GetProfileString(&tfl, kEdition, "TFL", "");
    // Trailing backslashes are removed, so "C:\Temp\" comes back as "C:\Temp" and callers add
    // their own separator.
    tfl.TrimRight('\\');
    return tfl;
}

void COVAppServices::LaunchSuiteMenu() {
    if (m_strSuiteMenu.IsEmpty())
        return;
    STARTUPINFO si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION pi;
    std::memset(&pi, 0, sizeof pi);
    // CreateProcess takes a writable command line, so it gets a copy; the + 1 brings the
    // terminating zero along.
    std::vector<char> cmd(m_strSuiteMenu.GetString(),
                          m_strSuiteMenu.GetString() + m_strSuiteMenu.GetLength() + 1);
    if (!CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                       nullptr, &si, &pi)) {
        CString text;
        text.Format("Unable to launch Tomevale Menu: (%ld).", static_cast<long>(GetLastError()));
        if (m_pUI)
            m_pUI->ShowMessage(text, false);
        return;
    }
    // Nothing waits for the menu program, so its handles go at once.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

BOOL COVAppServices::PlaySound(UINT nSoundID, BOOL bLoop) {
    // Without a wave player a sound counts as not played, and the caller gets FALSE.
    return m_pWavePlayer ? m_pWavePlayer->Play(nSoundID, bLoop) : FALSE;
}

// The sound number is ignored, because the player's Stop takes none.
BOOL COVAppServices::StopSound(UINT) {
    return m_pWavePlayer ? m_pWavePlayer->Stop() : FALSE;
}
