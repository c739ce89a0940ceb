#pragma once
// The media subsystem's audio window as the toolkit's tests see it: a hidden
// child that notes what it was asked to play and can end the play with the
// notice a real one sends its parent.
#include "core/mainwin/FeatureHost.h"
#include "platform/mm/mci_notify.h"

#include <string>
#include <vector>

namespace ov::testing {

class FakeAudioWindow : public CWnd, public IAudioWindow {
public:
    struct Log {
        std::vector<std::string> played;
        int made = 0, deleted = 0;
        BOOL failCreate = FALSE;
        FakeAudioWindow* live = nullptr;
    };
    explicit FakeAudioWindow(Log& log) : m_log(log) { ++m_log.made; }
    ~FakeAudioWindow() override {
        ++m_log.deleted;
        if (m_log.live == this)
            m_log.live = nullptr;
        DestroyWindow();
    }
    BOOL Create(CWnd* pParent) override {
        if (m_log.failCreate)
            return FALSE;
        m_log.live = this;
        return CreateEx(0, AfxRegisterWndClass(0), "QTAudioWin", WS_CHILD, CRect(0, 0, 0, 0),
                        pParent, 1);
    }
    int Play(LPCTSTR lpszFile) override {
        m_log.played.push_back(lpszFile);
        return 0;
    }
    // The play ends: the parent hears of it.
    void Finish(WPARAM how = MCI_NOTIFY_SUCCESSFUL) {
        GetParent()->PostMessage(MM_MCINOTIFY, how, 0);
    }

private:
    Log& m_log;
};

} // namespace ov::testing
