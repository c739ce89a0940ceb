/*
 * Runs a complete update in the test's process and records what it did. Serve writes the service's
 * files, starts the server and makes the process; Update then runs it once and handles the
 * messages it posted. LogWindow gathers those messages in one shared log, SharedStop passes the
 * process's stop window on to the test's script, and TestUpdateProcess answers the notice without
 * showing it. Serve must come before Update, which uses the process made there.
 */
#pragma once
// Update Now against the sample online service on loopback: nginx serving
// what our writer made, the real transfer library, a main database the
// writer made, and a hub with its five panes under a main window, each
// window logging the online messages it receives.
#include "FlagDatabase.h"
#include "authoring/onlineservice/OnlineServiceWriter.h"
#include "core/data/SystemSet.h"
#include "core/mainwin/Messages.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/tests/OnlineFixture.h"
#include "online/update/UpdateNoticeDlg.h"
#include "online/update/UpdateProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace ov::testing {

// Every online message a window of the test receives, as "window:message".
inline std::vector<std::string>& MessageLog() {
    // One log for all windows, so the order of messages between windows is kept. It outlives a
    // test, which is why SetUp and Update clear it.
    static std::vector<std::string> log;
    return log;
}

class LogWindow : public CWnd {
public:
    BOOL Make(const char* name, CWnd* parent, UINT id) {
        m_name = name;
        return Create(nullptr, name, WS_CHILD, CRect(0, 0, 100, 100), parent, id);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_STATUS_TEXT) {
            // The message carries a heap string that the receiver owns. The unique_ptr frees it,
            // and the message goes no further than this window.
            std::unique_ptr<CString> text(reinterpret_cast<CString*>(lParam));
            MessageLog().push_back(m_name + ":status " + std::string(*text));
            return 0;
        }
        // The map is built again for each message, so ids given out after the window object was
        // made are still found.
        for (const auto& [id, name] : Names())
            if (message == id)
                MessageLog().push_back(m_name + ":" + name);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static std::map<UINT, std::string> Names() {
        std::map<UINT, std::string> names = {{g_nUpdateFlagFileMsg, "FLAGFILE"},
                                             {g_nUpdateMiniArticlesMsg, "MINIARTICLES"},
                                             {g_nUpdateLastUpdateMsg, "LASTUPDATE"}};
        // The five panes' load messages share one name; the window name in front of it tells them
        // apart, as in "pane9:load".
        for (int pane = 9; pane <= 13; ++pane)
            names[OVPaneLoadMessage(pane)] = "load";
        return names;
    }
    std::string m_name;
};

// The stop window the process makes: the test's, shared by every run.
class SharedStop : public IOnlineStopWindow {
public:
    // The factory hands over a new unique_ptr each time, and its owner destroys it. Wrapping a
    // reference keeps the script and its records alive in the fixture from one run to the next.
    explicit SharedStop(ScriptedStop& s) : m_s(s) {}
    BOOL CheckForStop() override { return m_s.CheckForStop(); }
    void SetProgress(int n) override { m_s.SetProgress(n); }
    void SetStatusText(LPCTSTR t) override { m_s.SetStatusText(t); }
    void ClearStatusText() override { m_s.ClearStatusText(); }
    void ResetProgress() override { m_s.ResetProgress(); }

private:
    ScriptedStop& m_s;
};

// The notice answered by the test, its lines kept.
class TestUpdateProcess : public CUpdateProcess {
public:
    using CUpdateProcess::CUpdateProcess;
    // Stands in for the modal dialog: copies the lines while the dialog still exists, sets the
    // option as if the reader had ticked it, and returns the answer at once. Lines are those of
    // the last notice, while the count keeps growing.
    INT_PTR RunNotice(CUpdateNoticeDlg& dlg) override {
        ++notices;
        noticeLines.clear();
        for (INT_PTR i = 0; i < dlg.m_items.GetSize(); ++i)
            noticeLines.push_back(static_cast<LPCTSTR>(dlg.m_items[i]));
        dlg.m_bDoNotShowAgain = noticeOption;
        return noticeAnswer;
    }
    int notices = 0;
    std::vector<std::string> noticeLines;
    INT_PTR noticeAnswer = IDOK;
    BOOL noticeOption = TRUE;
};

class UpdateRun : public LoopbackOnlineTest {
protected:
    void SetUp() override {
        LoopbackOnlineTest::SetUp();
        // A skip in the base SetUp only ends that function, so this one has to stop by itself.
        if (IsSkipped())
            return;
        authoring::WriteMainDatabase(HostPath("ov01k7.mdb"), FlagDatabase::Corpus());
        OpenDatabase();
        OVRegisterOnlineMessages();
        MessageLog().clear();
        ASSERT_TRUE(main.Make("main", &desk.frame, 1));
        ASSERT_TRUE(hub.Make("hub", &main, 8009));
        // Control ids 9 to 13 go to panes[0] to panes[4].
        for (int id = 9; id <= 13; ++id)
            ASSERT_TRUE(panes[id - 9].Make(("pane" + std::to_string(id)).c_str(), &hub, id));
        host.main = &main;
        host.makeStop = [this] { return std::make_unique<SharedStop>(stop); };
        stop.pump = true;
    }
    void TearDown() override {
        // The process goes first, since it was made with pointers and references to the cloud, the
        // host and the database.
        process.reset();
        database.Close();
        // Windows go in reverse order of creation, children before their parent. The handle checks
        // cover a SetUp that ended early, by a skip or a failed assertion, before the windows were
        // made.
        for (LogWindow& p : panes)
            if (p.m_hWnd)
                p.DestroyWindow();
        if (hub.m_hWnd)
            hub.DestroyWindow();
        if (main.m_hWnd)
            main.DestroyWindow();
        LoopbackOnlineTest::TearDown();
    }
    void OpenDatabase() { database.OpenHostPath(HostPath("ov01k7.mdb"), FALSE, FALSE); }

    // The sample service with flag increments 43 to 45 after the database's
    // 42; change lets a test alter it before it is written and served.
    // withheld: listed but not served; editList changes the list's text.
    void Serve(const std::function<void(authoring::OnlineService&)>& change = {},
               const std::vector<std::string>& withheld = {},
               const std::function<void(std::string&)>& editList = {}) {
        authoring::OnlineServiceOptions options;
        options.corpus = OV_CORPUS_DIR;
        service = authoring::MakeOnlineService(options);
        // The old increments have to leave both the objects and the listing, or the service would
        // hold files outside 43 to 45.
        for (const std::string& old : service.listing.flags)
            service.objects.erase(old);
        service.listing.flags.clear();
        // Files 43 and 45 hold 20 changes and 44 holds 100, which makes it the long one. The last
        // argument comes to 4300, 4400 and 4500.
        for (int n = 43; n <= 45; ++n) {
            const std::string name = "flg000" + std::to_string(n) + ".inc";
            service.objects[name] = authoring::FlagFileText(
                authoring::GenerateFlagChanges(n == 44 ? 100 : 20, unsigned(n), 100 * n));
            service.listing.flags.push_back(name);
        }
        service.listing.newestFlag = "flg00045.inc";
        // Runs before the list text is made, so a change to the listing shows up in the list.
        // editList runs after it, and can therefore make the list disagree with the objects.
        if (change)
            change(service);
        service.list = authoring::ServiceListText(service);
        if (editList)
            editList(service.list);
        authoring::WriteOnlineService(service, site.path());
        // Removed only after everything is written: the list still names the file, but a request
        // for it finds nothing.
        for (const std::string& name : withheld)
            std::filesystem::remove(site.path() + "/ov98-tokens/nph-get_object/" + name);
        StartPeer();
        MakeCloud(false);
        net->realTransfers = true;
        net->isConnected = NETVORA_ALWAYS_CONNECTED;
        ASSERT_EQ(cloud->Initialize(), 1);
        process = std::make_unique<TestUpdateProcess>(*cloud, &host, &database);
    }
    // One Update Now, and the messages it posted handled.
    const CUpdateProcess::Outcome& Update(BOOL notice = FALSE) {
        // The flag is a member because RunUpdate takes its address. Clearing the log and the URLs
        // below makes them describe this run alone.
        noticeFlag = notice;
        MessageLog().clear();
        net->urls.clear();
        process->RunUpdate(&hub, &noticeFlag);
        desk.Run();
        return process->GetOutcome();
    }
    // The objects asked of the service, by name ("identify" for the list).
    std::vector<std::string> Fetched() const {
        std::vector<std::string> names;
        // The part after the last slash is the object's name: a URL ending in "/flg00043.inc"
        // gives "flg00043.inc".
        for (const std::string& url : net->urls)
            names.push_back(url == peer->Site() + "nph-identify" ? "identify"
                                                                 : url.substr(url.rfind('/') + 1));
        return names;
    }
    void PutDownload(const std::string& name, const std::string& bytes) {
        Write(HostPath("download/" + name), bytes);
    }
    std::set<std::string> DownloadFolder() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(HostPath("download")))
            names.insert(e.path().filename().string());
        return names;
    }
    std::string Setting(LPCTSTR section, LPCTSTR key) {
        CString value;
        // The qualified name calls the base class's own version, whatever the test's application
        // object overrides.
        desk.app->COVAppServices::GetProfileString(&value, section, key, "");
        return static_cast<LPCTSTR>(value);
    }
    CString LastFlagIncrement() {
        CSystemSet system(&database);
        system.Open(NULL, TRUE);
        return system.IsEOF() ? CString("(none)") : system.m_LastFlagIncrement;
    }

    authoring::OnlineService service;
    ScriptedStop stop;
    COVDatabase database;
    LogWindow main, hub, panes[5];
    std::unique_ptr<TestUpdateProcess> process;
    BOOL noticeFlag = FALSE;
};

} // namespace ov::testing
