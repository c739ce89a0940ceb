#pragma once
// The data-file locator for tests: fixed folders by kind (or one folder for
// every kind), in force from construction to destruction, with the locator
// in force before coming back afterwards.
#include "core/services/DataFileLocatorService.h"

#include <functional>
#include <map>
#include <string>

namespace ov::testing {

class FakeLocator : public IDataFileLocator {
public:
    // Every kind answers with `folder` (none when it is empty).
    explicit FakeLocator(std::string folder = "");
    ~FakeLocator() override;
    FakeLocator(const FakeLocator&) = delete;
    FakeLocator& operator=(const FakeLocator&) = delete;

    BOOL LocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL bPrompt) override;

    std::string everyKind;              // the folder of a kind not in `folders`
    std::map<int, std::string> folders; // by kind
    bool refuse = false;                // as a reader who cancels the disc prompt
    // When set, answers instead of the folders above.
    std::function<BOOL(std::string& folder, int kind)> answer;
    int calls = 0;

private:
    IDataFileLocator* m_previous;
};

} // namespace ov::testing
