#pragma once
// A frame on the headless desktop with test feature windows registered with
// its factory, and a locator that records what it was asked for.
#include "core/services/DataFileLocatorService.h"
#include "program/frame/BaseWindow.h"
#include "testing/ui_desktop.h"

#include <set>
#include <tuple>
#include <vector>

namespace frametest {

// What travels in lParam; counts its deletions.
class Routed : public CObject {
public:
    explicit Routed(int n = 0) : n(n) { ++alive; }
    ~Routed() override { --alive; }
    int n;
    static int alive;
};

class TestState : public COVStateObj {
public:
    explicit TestState(UINT nId, int n, int nDisc = 1) : n(n), disc(nDisc) {
        SetWindowId(nId);
        ++alive;
    }
    TestState(const TestState& o) : COVStateObj(o), n(o.n), disc(o.disc) { ++alive; }
    ~TestState() override { --alive; }
    COVStateObj* Clone() const override { return new TestState(*this); }
    int GetDiscNumber() const override { return disc; }
    int n;
    int disc;
    static int alive;
};

// A feature window that keeps history: it shows a restored state and posts
// it back to the frame, and records every routed message it gets.
class TestFeatureWin : public COVMainWin {
public:
    void Print() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> got;
    std::vector<int> shown; // the states restored, in order
    LRESULT whichDisc = MAKELONG(1, 1);
    std::vector<int> activations;
};

// Answers disc 1 unless refused; a disc above 1 is not supported, as the
// program's locator says.
class RecordingLocator : public IDataFileLocator {
public:
    RecordingLocator() : m_previous(SetDataFileLocator(this)) {}
    ~RecordingLocator() override { SetDataFileLocator(m_previous); }
    BOOL LocateDataFile(std::string& folder, int kind, int disc, BOOL) override {
        asked.emplace_back(kind, disc);
        if (disc > 1)
            AfxThrowNotSupportedException();
        if (refused.count(disc))
            return FALSE;
        folder = "D:\\INFO_DAT\\";
        return TRUE;
    }
    std::vector<std::pair<int, int>> asked;
    std::set<int> refused;

private:
    IDataFileLocator* m_previous;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Registers a test feature window for nId (the frame makes it on demand).
    void Register(CBaseWindow* frame, UINT nId);
    CBaseWindow* MakeFrame(int cx = 1024, int cy = 768, bool create = true);
    TestFeatureWin* Win(UINT nId) { return made.count(nId) ? made[nId] : nullptr; }
    void Post(UINT msg, WPARAM w, LPARAM l) { frame->PostMessage(msg, w, l); }
    void Run() { desk.Run(); }

    ov::testing::UiDesktop desk;
    std::unique_ptr<RecordingLocator> locator;
    CBaseWindow* frame = nullptr;
    std::map<UINT, TestFeatureWin*> made;
    std::set<UINT> registered{idArticleWin, idAtlasWin, idMediaWin, idPlusWin, idErascopeWin};
};

} // namespace frametest
