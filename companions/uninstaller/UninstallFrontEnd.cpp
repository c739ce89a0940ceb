/*
 * Asks the user to confirm, deletes the downloaded files, starts the uninstaller named on the
 * command line and stays until it has ended or its deletion question has been answered. Run does
 * these steps in order on a hidden window, which owns the message boxes and receives the watch
 * timer. Each tick calls Watch; once that reports true, WindowProc closes the window, and its
 * destruction ends Run's message loop. The process handles live in m_info, shared by Run, Watch
 * and CloseProcess.
 */
#include "companions/uninstaller/UninstallFrontEnd.h"

#include "companions/uninstaller/Downloads.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/mailslot.h"
#include "platform/user/other_processes.h"
#include "platform/user/winuser.h"

#include <cctype>
#include <string>

namespace ov::uninstall {

const char kCaption[] = "Orvalen 2001 Uninstaller";
const char kConfirmText[] = "Are you sure that you want to Uninstall the Orvalen 2001 Application?";
const char kNotStartedText[] = "The uninstaller could not be started.";
const char kPidMailslot[] = "\\\\.\\mailslot\\Tomevale\\ispid";
const char kDeletionBoxTitle[] = "Confirm File Deletion";

namespace {

constexpr char kClassName[] = "InputWClass";
constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchMs = 100;

class MessageBoxPrompts : public IUninstallPrompts {
public:
    void Error(HWND owner, const char* text) override {
        MessageBox(owner, text, kCaption, MB_OK | MB_ICONERROR);
    }
    bool Confirm(HWND owner, const char* text) override {
        return MessageBox(owner, text, kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
};

// The loop stops at the shorter text's end, where the last comparison holds only if both end
// together: "ab" and "abc" compare 0 with 'c' and differ.
bool SameTextIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Carries the wanted process into FindDeletionBox and the window found back out, through the
// LPARAM of EnumWindows.
struct BoxSearch {
    DWORD processId;
    HWND found;
};

// Only a box of the uninstaller's own process counts: a deletion question of
// any other program is not ours to answer.
BOOL CALLBACK FindDeletionBox(HWND hWnd, LPARAM lParam) {
    auto* search = reinterpret_cast<BoxSearch*>(lParam);
    DWORD owner = 0;
    // TRUE lets the enumeration go on to the next window; FALSE, at the end, stops it at the first
    // match.
    if (!GetWindowThreadProcessId(hWnd, &owner) || owner != search->processId)
        return TRUE;
    char title[64] = "";
    GetWindowText(hWnd, title, sizeof title);
    if (!SameTextIgnoringCase(title, kDeletionBoxTitle))
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

} // namespace

// The prompts are not owned and must outlive Run; with null, Run uses real message boxes.
CUninstallFrontEnd::CUninstallFrontEnd(IUninstallPrompts* prompts) : m_prompts(prompts) {}

CUninstallFrontEnd::~CUninstallFrontEnd() {
    CloseProcess();
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

bool CUninstallFrontEnd::CreateHiddenWindow() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowProc;
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    WNDCLASS existing{};
    // A class can be registered once per process, so a second front end in the same process uses
    // the existing one instead of failing.
    if (!GetClassInfo(nullptr, kClassName, &existing) && !RegisterClass(&wc))
        return false;
    const int width = 200, height = 100;
    // The window is never shown, but it is centred all the same: on a 640 by 480 screen it lies at
    // 220, 190.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    m_hWnd = CreateWindow(kClassName, kCaption, WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr,
                          nullptr, nullptr, nullptr);
    if (!m_hWnd)
        return false;
    // Set after creation, so messages sent during CreateWindow find no object; WindowProc
    // therefore checks self for null.
    SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

int CUninstallFrontEnd::Run(const char* commandLine) {
    MessageBoxPrompts boxes;
    IUninstallPrompts& prompts = m_prompts ? *m_prompts : boxes;
    if (!CreateHiddenWindow())
        return kExitDone;
    // Used for the exits before the message loop. m_bLooping is still false there, so destroying
    // the window posts no WM_QUIT.
    auto end = [this](int code) {
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
        return code;
    };

    UninstallCommand command;
    const ExitCode parsed = ParseUninstallCommand(commandLine ? commandLine : "", command);
    if (parsed != kExitDone) {
        prompts.Error(m_hWnd, parsed == kExitNoLog ? kNoLogText : kBadLogText);
        return end(parsed);
    }
    if (!prompts.Confirm(m_hWnd, kConfirmText))
        return end(kExitDone);

    // Comes after the user's Yes, so answering No leaves the downloads alone, and before the
    // uninstaller starts.
    DeleteDownloads(command.installFolder);

    // Started by its own path, never by guessing where the line's words end.
    STARTUPINFO start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = SW_SHOWNORMAL;
    std::string line = command.commandLine;
    if (!CreateProcess(command.program.c_str(), line.data(), nullptr, nullptr, FALSE,
                       NORMAL_PRIORITY_CLASS, nullptr, nullptr, &start, &m_info)) {
        // Cleared so that CloseProcess has no handles to close after a failed start.
        m_info = PROCESS_INFORMATION{};
        prompts.Error(m_hWnd, kNotStartedText);
        return end(kExitNotStarted);
    }
    AnnounceProcessId();

    SetTimer(m_hWnd, kWatchTimer, kWatchMs, nullptr);
    m_bLooping = true;
    MSG msg;
    int code = kExitDone;
    // Ends on WM_QUIT, which gives 0, and on an error, which gives -1; only the first supplies an
    // exit code, and otherwise kExitDone stands.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (msg.message == WM_QUIT)
        code = static_cast<int>(msg.wParam);
    // Reset before the window is destroyed below, so that a loop that ended with the window still
    // open leaves no second WM_QUIT in the queue.
    m_bLooping = false;
    if (IsWindow(m_hWnd)) {
        KillTimer(m_hWnd, kWatchTimer);
        DestroyWindow(m_hWnd);
    }
    m_hWnd = nullptr;
    return code;
}

void CUninstallFrontEnd::AnnounceProcessId() const {
    // Only when a program listens; nobody listening is no error.
    HANDLE slot = CreateFile(kPidMailslot, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (slot == INVALID_HANDLE_VALUE)
        return;
    const DWORD pid = m_info.dwProcessId;
    // The id is sent as four bytes, lowest first, whatever the machine's own byte order: 0x1234
    // goes out as 34 12 00 00.
    const unsigned char message[4] = {
        static_cast<unsigned char>(pid), static_cast<unsigned char>(pid >> 8),
        static_cast<unsigned char>(pid >> 16), static_cast<unsigned char>(pid >> 24)};
    DWORD written = 0;
    WriteFile(slot, message, sizeof message, &written, nullptr);
    CloseHandle(slot);
}

// True means the watch is over: the process has ended, or its deletion box was found and answered
// with Yes. In the second case the uninstaller may still be running when the front end leaves.
bool CUninstallFrontEnd::Watch() {
    // A timeout of 0 just looks at the state, so the message loop is never held up.
    if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_OBJECT_0)
        return true;
    BoxSearch search{m_info.dwProcessId, nullptr};
    EnumWindows(&FindDeletionBox, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return false;
    SendMessage(search.found, WM_COMMAND, IDYES, 0);
    return true;
}

void CUninstallFrontEnd::CloseProcess() {
    if (m_info.hProcess)
        CloseHandle(m_info.hProcess);
    if (m_info.hThread)
        CloseHandle(m_info.hThread);
    // Nulling the handles lets the destructor call this again after WindowProc already has,
    // without closing them twice.
    m_info.hProcess = m_info.hThread = nullptr;
}

LRESULT CALLBACK CUninstallFrontEnd::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CUninstallFrontEnd*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
    switch (msg) {
    case WM_TIMER:
        if (self && wParam == kWatchTimer && self->Watch()) {
            // The timer stops before the handles are closed, since another tick would make Watch
            // wait on a closed handle.
            KillTimer(hWnd, kWatchTimer);
            self->CloseProcess();
            // DefWindowProc turns this into WM_CLOSE and then destroys the window, which leads to
            // WM_DESTROY below and so to the end of the loop.
            SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_DESTROY:
        // The loop ends with the window; a window given up before the loop
        // ran leaves no quit behind for the caller's loop.
        if (self && self->m_bLooping)
            PostQuitMessage(kExitDone);
        return 0;
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

} // namespace ov::uninstall
