// The programs the frame starts beside itself: notepad, the word processor,
// the wizards, the millennium program and the timeline viewer. A program that
// still runs from the last start is brought forward instead of started again.
#include "core/app/Notepad.h"
#include "core/app/OVAppServices.h"
#include "core/services/DataFileLocatorService.h"
#include "platform/kernel/clock.h"
#include "program/frame/BaseWindow.h"
#include "program/frame/EraglassDispatch.h"
#include "ui/toolkit/WizSel.h"

#include <cstdio>

namespace {

// Starts companion programs and keeps one CProcessRecord for each in m_programs, so that a later
// request can find the running process. The wizards and the millennium program go from
// OnStartProgram through StartFromFolder, which locates the folder, tries BringForwardIfRunning
// and only then starts the executable. Notepad and the word processor take their path from a
// search or from the profile. The timeline viewer is handed its new view by automation when it
// answers, and is otherwise closed and started again with the view on its command line.
constexpr LPCTSTR kEdition = "Orvalen 2001";
constexpr LPCTSTR kWizardFailure = "Unable to start Wizard application.";
constexpr LPCTSTR kMillenniumFailure = "Unable to start Sail the Centuries application.";
constexpr int kWizardsFolder = 8;
constexpr int kSoundFolder = 6;
constexpr int kMillenniumFolder = 9;
constexpr size_t kMaxViewerArguments = 99;
constexpr size_t kMaxViewerCommandLine = 127;

// The locator's folders end in a backslash already.
BOOL Locate(int nKind, CString& folder) {
    std::string found;
    if (!OVLocateDataFile(found, nKind, 1, TRUE))
        return FALSE;
    folder = found.c_str();
    return TRUE;
}

// One argument of a command line, quoted as programs split them: the text
// arrives whole, blanks, quotes and backslashes included.
std::string QuotedArgument(const std::string& text) {
    std::string out = "\"";
    // Counts backslashes not yet written, since how many to write depends on what follows. For
    // a\"b the one pending backslash becomes 2 * 1 + 1 = 3 before the quote, while in a\b it stays
    // single.
    size_t slashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        out.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
        slashes = 0;
        out += c;
    }
    out.append(2 * slashes, '\\');
    return out + "\"";
}

} // namespace

// Returns TRUE only when a window was found to raise. A process that runs without a window gives
// FALSE, and the callers then go on to start the program.
BOOL CBaseWindow::BringForwardIfRunning(const CProcessRecord& record) {
    if (!record.IsRunning())
        return FALSE;
    const std::vector<HWND> windows = record.ThreadWindows();
    if (windows.empty())
        return FALSE;
    CProcessRecord::BringForward(windows.front());
    return TRUE;
}

void CBaseWindow::OnToolsNotepad() {
    CProcessRecord& notepad = m_programs[kNotepad];
    if (BringForwardIfRunning(notepad))
        return;
    const CString path = OVFindNotepad();
    if (!path.IsEmpty())
        notepad.Start(path, nullptr, nullptr);
}

void CBaseWindow::OnToolsWordProcessor() {
    CWinApp* app = AfxGetApp();
    CString line = app ? app->GetProfileString(kEdition, "WPL", "") : CString();
    // Without a stored setting Notepad stands in, and the write below makes that choice the stored
    // one.
    if (line.IsEmpty())
        line = OVFindNotepad();
    if (app)
        app->WriteProfileString(kEdition, "WPL", line);
    CProcessRecord& wp = m_programs[kWordProcessor];
    if (wp.WasStarted()) {
        DWORD code = 0;
        // If the exit code can't be read, nothing is started, as the earlier process may still be
        // there.
        if (!wp.GetExitCode(&code))
            return;
        if (code == static_cast<DWORD>(STILL_ACTIVE)) {
            for (HWND w : wp.ProcessWindows())
                CProcessRecord::BringForward(w);
            return;
        }
    }
    // The user's own setting names the program: running it is the command.
    if (!line.IsEmpty())
        wp.Start(nullptr, line, nullptr);
}

// Returns FALSE when a folder isn't found or the start fails, but shows pszFailure only for the
// failed start. The folder is located before the running check, so even a running program is not
// raised when its folder can't be found.
BOOL CBaseWindow::StartFromFolder(Program which, int nKind, LPCTSTR pszFile, BOOL bInProgramFolder,
                                  LPCTSTR pszFailure) {
    CString folder;
    if (!Locate(nKind, folder))
        return FALSE;
    // The millennium program also requires the sound folder to be found; its path is not used
    // further.
    if (which == kMillennium) {
        CString sounds;
        if (!Locate(kSoundFolder, sounds))
            return FALSE;
    }
    CProcessRecord& record = m_programs[which];
    if (BringForwardIfRunning(record))
        return TRUE;
    COVAppServices* services = OVGetAppServices();
    // The wizards work in the program folder, the millennium program in its own. An empty path is
    // passed on as null, not as an empty string.
    const CString work =
        bInProgramFolder ? (services ? services->GetProgramFolder() : CString()) : folder;
    if (!record.Start(folder + pszFile, nullptr, work.IsEmpty() ? nullptr : LPCTSTR(work))) {
        AfxMessageBox(pszFailure);
        return FALSE;
    }
    return TRUE;
}

LRESULT CBaseWindow::OnStartProgram(WPARAM, LPARAM) {
    // ON_MESSAGE handlers receive only wParam and lParam, so the message number that tells the six
    // programs apart is read from MFC's current message.
    const MSG* msg = GetCurrentMessage();
    switch (msg ? msg->message : 0) {
    case WM_OV_START_REPORT_WIZARD:
        StartFromFolder(kReport, kWizardsFolder, "Scrivane.exe", TRUE, kWizardFailure);
        break;
    case WM_OV_START_CHART_WIZARD:
        StartFromFolder(kChart, kWizardsFolder, "Plotwick.exe", TRUE, kWizardFailure);
        break;
    case WM_OV_START_TIMELINE_WIZARD:
        StartFromFolder(kTimeline, kWizardsFolder, "Annalyre.exe", TRUE, kWizardFailure);
        break;
    case WM_OV_START_WEB_PAGE_WIZARD:
        StartFromFolder(kWebPage, kWizardsFolder, "pagesmith.exe", TRUE, kWizardFailure);
        break;
    case WM_OV_START_QUIZ_WIZARD:
        StartFromFolder(kQuiz, kWizardsFolder, "Askmarrow.exe", TRUE, kWizardFailure);
        break;
    case WM_OV_MILLENNIUM:
        StartFromFolder(kMillennium, kMillenniumFolder, "ovzenith.exe", FALSE, kMillenniumFailure);
        break;
    default:
        break;
    }
    return 1;
}

// Help stays disabled while the modal dialog runs. The inner block destroys the dialog before help
// is enabled again.
LRESULT CBaseWindow::OnTaskcraft(WPARAM, LPARAM) {
    COVAppServices* app = OVGetAppServices();
    if (app)
        app->DisableHelp();
    {
        CWizSel dialog(this);
        dialog.DoModal();
    }
    if (app)
        app->EnableHelp();
    return 0;
}

LRESULT CBaseWindow::OnStartEraglass(WPARAM, LPARAM lParam) {
    // Takes ownership of the position at once, so every return below frees it, including the one
    // for a request dropped because another start is in progress.
    std::unique_ptr<CEraglassPosition> position(reinterpret_cast<CEraglassPosition*>(lParam));
    CWaitCursor wait;
    if (m_bStartingEraglass)
        return 0;
    // Clears m_bStartingEraglass however the function is left; a flag left set would block every
    // later start.
    struct Entered {
        BOOL& flag;
        explicit Entered(BOOL& f) : flag(f) { flag = TRUE; }
        ~Entered() { flag = FALSE; }
    } entered(m_bStartingEraglass);
    {
        // The block releases the automation object before the process is closed or started below.
        CEraglassDispatch viewer;
        if (viewer.AttachRunning()) {
            m_bEraglassUsed = TRUE;
            try {
                if (position)
                    viewer.SetViewString(position->m_strText);
                return 1;
            } catch (CException* e) {
                // It went away meanwhile: it is started afresh below.
                e->Delete();
            }
        }
    }
    CProcessRecord& record = m_programs[kEraglass];
    if (record.IsRunning()) {
        // The viewer runs without its automation object: it is closed and
        // started again with the new view.
        HWND found = nullptr;
        // Waits up to 100 times 100 ms, about ten seconds, for a window that can receive WM_CLOSE.
        for (int walk = 0; walk < 100 && !found; ++walk) {
            const std::vector<HWND> windows = record.ThreadWindows();
            if (!windows.empty())
                found = windows.front();
            else
                ::Sleep(100);
        }
        if (found) {
            ::PostMessage(found, WM_CLOSE, 0, 0);
            // Gives the old viewer up to 300 times 100 ms, about thirty seconds, to exit before
            // the new one is started.
            for (int i = 0; i < 300 && record.IsRunning(); ++i)
                ::Sleep(100);
        }
    }
    CString folder;
    if (!Locate(kWizardsFolder, folder))
        return 1;
    const std::string program = std::string(LPCTSTR(folder)) + "Eraglass.exe";
    // The program path is quoted because its folder may contain blanks.
    std::string line = "\"" + program + "\"";
    if (position) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "  %d %d %d %d ", position->m_rect.left,
                      position->m_rect.top, position->m_rect.right, position->m_rect.bottom);
        // The text is shortened, never its quoting, to keep within the bounds.
        std::string text = LPCTSTR(position->m_strText);
        std::string arguments = numbers + QuotedArgument(text);
        // Requoting after each dropped character is needed because one character may take two
        // places once escaped. The + 1 leaves the first blank, which separates the program from
        // its arguments, out of the 99. The loop ends at an empty text even if the line is still
        // too long.
        while (!text.empty() && (arguments.size() > kMaxViewerArguments + 1 ||
                                 line.size() + arguments.size() > kMaxViewerCommandLine)) {
            text.pop_back();
            arguments = numbers + QuotedArgument(text);
        }
        line += arguments;
    }
    if (!record.Start(folder + "Eraglass.exe", line.c_str(), nullptr)) {
        AfxMessageBox(kWizardFailure);
        return 1;
    }
    m_bEraglassUsed = TRUE;
    // Waits until the viewer is ready for input, in at most 100 waits of up to 100 ms each; after
    // that the handler returns anyway.
    for (int i = 0; i < 100; ++i)
        if (::WaitForInputIdle(record.Info().hProcess, 100) == 0)
            break;
    return 1;
}
