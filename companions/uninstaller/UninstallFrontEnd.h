#pragma once
// The front end the uninstall entry starts: it asks the user, removes the
// downloads, starts the uninstaller, tells a listening program the
// uninstaller's process id, answers the uninstaller's "Confirm File
// Deletion" with Yes and ends when that is done or the uninstaller has ended.
#include "companions/uninstaller/UninstallCommand.h"
#include "platform/base/windef.h"
#include "platform/kernel/process.h"

namespace ov::uninstall {

extern const char kCaption[];
extern const char kConfirmText[];
extern const char kNotStartedText[];
extern const char kPidMailslot[];
extern const char kDeletionBoxTitle[];

// How the front end speaks to the user; message boxes owned by its hidden
// window unless a caller supplies another.
class IUninstallPrompts {
public:
    virtual ~IUninstallPrompts() = default;
    virtual void Error(HWND owner, const char* text) = 0;
    virtual bool Confirm(HWND owner, const char* text) = 0;
};

class CUninstallFrontEnd {
public:
    explicit CUninstallFrontEnd(IUninstallPrompts* prompts = nullptr);
    ~CUninstallFrontEnd();
    CUninstallFrontEnd(const CUninstallFrontEnd&) = delete;
    CUninstallFrontEnd& operator=(const CUninstallFrontEnd&) = delete;

    // The whole run for one command line (the text after the program's own
    // name); the program's exit code.
    int Run(const char* commandLine);
    // The uninstaller started, for those who watch it.
    DWORD UninstallerProcessId() const { return m_info.dwProcessId; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool CreateHiddenWindow();
    void AnnounceProcessId() const;
    // One look at the uninstaller: true once the front end is done with it.
    bool Watch();
    void CloseProcess();

    IUninstallPrompts* m_prompts;
    HWND m_hWnd = nullptr;
    bool m_bLooping = false;
    PROCESS_INFORMATION m_info{};
};

} // namespace ov::uninstall
