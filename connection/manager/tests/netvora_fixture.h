/*
 * Lets a test run the connection manager against plug-in files it chooses and a script of answers.
 * TestComponents maps component names to library files and stands in for the installed ones when
 * the manager searches or loads. NetvoraTest clears the scripts, writes a provider's settings and
 * builds the manager on first use over those components. Requests made through it report to one
 * static callback, which finds the Transfer by the request's address and records each state there.
 */
#pragma once
// A connection manager over test components: the fake dialer and support
// libraries in their variants, and the real plug-ins and transfer library,
// each listed under the name the settings give it.
#include "connection/http/tests/transfer_fixture.h"
#include "connection/manager/Netvora.h"
#include "connection/manager/tests/fake_plugins.h"
#include "platform/dll/dll.h"

#include <filesystem>
#include <map>

namespace ov::testing {

class TestComponents : public IConnectionComponents {
public:
    TestComponents() {
        for (const auto& e : std::filesystem::directory_iterator(FAKE_PLUGIN_DIR))
            Add(e.path().filename().string(), e.path().string());
        // Added after the directory scan, so these win over a scanned file of the same name.
        Add("QDLGENRC.DLL", QDLGENRC_LIBRARY, "16");
        Add("QDLAOL40.DLL", QDLAOL40_LIBRARY, "16");
        Add("NETVHTTP.DLL", NETVHTTP_LIBRARY, "", "2.15");
    }
    void Add(const std::string& name, const std::string& path, const char* compat = "",
             const char* fileVersion = "1.0", const char* product = "3.01") {
        CConnectionComponent c;
        c.m_strFileName = name.c_str();
        c.m_strHostPath = path.c_str();
        c.m_strCompatibility = compat;
        c.m_strFileVersion = fileVersion;
        c.m_strProductVersion = product;
        std::error_code e;
        // With an error code the size query does not throw; a file that is missing gets the size
        // -1.
        c.m_lSize = static_cast<long>(std::filesystem::file_size(path, e));
        m_list[name] = c;
    }
    void Clear() { m_list.clear(); }
    std::vector<CConnectionComponent> Find(LPCSTR pattern) const override {
        std::vector<CConnectionComponent> found;
        // The map is ordered by name, so matches come back sorted, an order the configuration
        // tests rely on.
        for (const auto& [name, c] : m_list)
            if (ComponentNameMatches(pattern, name.c_str()))
                found.push_back(c);
        return found;
    }
    HMODULE Load(LPCSTR fileName) override {
        // Here the listed name is the pattern and the requested file the text matched against it,
        // the reverse of Find.
        for (const auto& [name, c] : m_list)
            if (ComponentNameMatches(name.c_str(), fileName))
                return pl::dll::LoadLibraryFromHostPath(static_cast<LPCSTR>(c.m_strHostPath));
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }

private:
    std::map<std::string, CConnectionComponent> m_list;
};

class NetvoraTest : public LoopbackDesktopTest {
protected:
    void SetUp() override {
        LoopbackDesktopTest::SetUp();
        // The fakes write to these globals, so calls and answers from an earlier test would
        // otherwise carry over.
        ov_fake_dialer_script = FakeDialerScript{};
        ov_fake_support_script = FakeSupportScript{};
    }
    void TearDown() override {
        // The manager holds a pointer to components and may have libraries loaded, so it goes
        // before the desktop is taken down.
        manager.reset();
        LoopbackDesktopTest::TearDown();
    }
    // Configures the provider "Fake ISP" with these libraries.
    static void Configure(const char* dialer, const char* support = "fake_support.dll",
                          const char* isp = "Fake ISP") {
        dlrSetConfiguredIsp(isp);
        dlrSetDialerDll(isp, dialer);
        dlrSetSupportDll(isp, support);
    }
    // Built at the first call, so a test can still change components or settings before the
    // manager sees them.
    CNetvora& Manager() {
        if (!manager)
            manager = std::make_unique<CNetvora>(&components);
        return *manager;
    }
    // A request whose callback records what it saw, found by its request.
    std::unique_ptr<Transfer> Request(const std::string& url, const std::string& destination) {
        auto t = Make(url, destination);
        t->request.m_pCallback = &NetvoraTest::RequestCallback;
        Requests()[&t->request] = t.get();
        return t;
    }
    // Static because the callback is a plain function pointer and has no fixture to ask.
    static std::map<CRequestUrl*, Transfer*>& Requests() {
        static std::map<CRequestUrl*, Transfer*> requests;
        return requests;
    }
    static void RequestCallback(intptr_t entry, intptr_t) {
        auto* e = reinterpret_cast<CRequestUrlEntry*>(entry);
        // An unknown request gets a null entry from the map, which the next line reports as a
        // failure.
        Transfer* t = Requests()[e->m_pRequest];
        ASSERT_NE(t, nullptr);
        // One report and one total are added per callback, so equal indexes in both lists belong
        // to the same call.
        t->reports.push_back({e->m_pStatus->GetMajorCode(), e->m_pStatus->GetMinorCode()});
        t->totals.push_back(e->m_lTotalBytes);
        if (t->onCallback)
            t->onCallback(*t);
    }
    static std::vector<std::string>& DialerCalls() { return ov_fake_dialer_script.calls; }
    static FakeSupportScript& Support() { return ov_fake_support_script; }

    TestComponents components;
    std::unique_ptr<CNetvora> manager;
};

} // namespace ov::testing
