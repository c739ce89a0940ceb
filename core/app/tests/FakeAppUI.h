/*
 * Stands in for the user interface in tests: calls from the services are answered from members the
 * test fills beforehand, or noted in lists and counters it reads afterwards. Questions take their
 * answers from a queue, and two hooks let a test change drives or settings while a question or the
 * options dialog is up. The copy window is the exception: it calls back into the services for a
 * real copy and hands on the result. Nothing is cleared between calls, so records add up until the
 * test assigns a new object.
 */
#pragma once
// The windows the services talk to, answered from a script and recorded.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/app/AppUserInterface.h"
#include "core/app/OVAppServices.h"

class FakeAppUI : public IAppUserInterface {
public:
    struct Notice {
        int disc;
        LPARAM found;
        bool operator==(const Notice& o) const { return disc == o.disc && found == o.found; }
    };

    Answer AskOkCancel(const CString& text) override {
        prompts.emplace_back(text);
        if (onPrompt)
            onPrompt(static_cast<int>(prompts.size()));
        // The hook has already run, so it may still queue the answer to this very prompt. An empty
        // queue means Cancel, so an unscripted question cannot keep a caller asking for ever.
        if (answers.empty())
            return answerCancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowMessage(const CString& text, bool) override { messages.emplace_back(text); }
    void ReportException(CException* e) override {
        char buf[256] = {};
        e->GetErrorMessage(buf, sizeof buf);
        // Unsupported requests are recorded under a fixed text, so tests need not depend on the
        // wording of the exception's own message.
        reports.emplace_back(e->IsKindOf(RUNTIME_CLASS(CNotSupportedException)) ? "not supported"
                                                                                : buf);
    }
    // Counts only the switching on; a call with false leaves the number as it is.
    void SetWaitCursor(bool on) override { waitCursor += on ? 1 : 0; }
    bool HasCurrentFeatureWindow() override { return featureWindow; }
    void NotifyDiscChange(int nDisc, LPARAM lFound) override { notices.push_back({nDisc, lFound}); }
    void UpdateMainWindow() override { ++updates; }
    bool RunOptionsDialog() override {
        ++optionsRuns;
        if (onOptions)
            return onOptions();
        return false;
    }
    bool RunCopyWindow(COVAppServices& app, const CString& name, const CString& src,
                       const CString& dst) override {
        copies.push_back(std::string(name) + "|" + std::string(src) + "|" + std::string(dst));
        // The copy runs through whatever writer the test gave the services, so a failing writer
        // shows up here as a failed window.
        const BOOL ok = app.CopyResourceLibrary(src, dst);
        if (!ok)
            messages.push_back("Copy file failed:  " + std::string(src));
        return ok;
    }

    std::deque<Answer> answers;
    std::function<void(int)> onPrompt;
    std::function<bool()> onOptions;
    bool featureWindow = false;
    std::vector<std::string> prompts, messages, reports, copies;
    std::vector<Notice> notices;
    int waitCursor = 0, updates = 0, optionsRuns = 0;
};
