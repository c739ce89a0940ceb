/*
 * Answers a lookup from the first source that applies: the answer callback, then refuse, then the
 * kind's entry in folders, then everyKind; an empty folder counts as not found.
 */
#include "testing/fakes/FakeLocator.h"

#include <utility>

namespace ov::testing {

FakeLocator::FakeLocator(std::string folder)
    : everyKind(std::move(folder)), m_previous(SetDataFileLocator(this)) {}

FakeLocator::~FakeLocator() {
    SetDataFileLocator(m_previous);
}

BOOL FakeLocator::LocateDataFile(std::string& strFolder, int nKind, int, BOOL) {
    ++calls;
    if (answer)
        return answer(strFolder, nKind);
    if (refuse)
        return FALSE;
    auto it = folders.find(nKind);
    strFolder = it != folders.end() ? it->second : everyKind;
    return strFolder.empty() ? FALSE : TRUE;
}

} // namespace ov::testing
