#pragma once
// A dictionary on a test's disc D:, written by the real writer: entries of
// the given headwords (each its own definition line), in the disc's INFO_DAT,
// found through a fake locator.
#include <map>
#include <string>
#include <vector>

#include "authoring/dictionary/DictionaryWriter.h"
#include "platform/afx/afx_exception.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/temp_dir.h"

namespace ov::testing {

class DictionaryFixture {
public:
    DictionaryFixture() : locator("D:\\INFO_DAT\\") {}

    // One entry per headword, in the order given; keyed by the headword.
    void Write(const std::vector<std::string>& headwords, int restartEvery = 16) {
        std::vector<std::string> entries;
        std::vector<authoring::DictionaryKeyRef> keys;
        for (size_t i = 0; i < headwords.size(); ++i) {
            entries.push_back(authoring::EntryFirstLine(headwords[i], ", n.") + "\nThe word " +
                              headwords[i] + ".");
            keys.push_back({headwords[i], i});
        }
        files = authoring::BuildDictionaryFiles(entries, keys, restartEvery);
        Put();
        headwordAt.clear();
        for (size_t i = 0; i < headwords.size(); ++i)
            headwordAt[files.offsets[i]] = headwords[i];
    }
    void Put() {
        drives.File('D', "INFO_DAT/DICTDEFS.ROM", files.definitions);
        drives.File('D', "INFO_DAT/dicmain.ndx", files.mainIndex);
        drives.File('D', "INFO_DAT/dicmstr.ndx", files.masterIndex);
    }
    std::string Headword(DWORD offset) const {
        auto it = headwordAt.find(offset);
        return it == headwordAt.end() ? "?" + std::to_string(offset) : it->second;
    }

    DriveFixture drives;
    FakeLocator locator;
    RecordingMessageBox boxes;
    authoring::DictionaryFiles files;
    std::map<DWORD, std::string> headwordAt;
};

// Runs f; true when it raised the user exception.
template <class F> bool RaisesUserException(F&& f) {
    try {
        f();
    } catch (CUserException* e) {
        e->Delete();
        return true;
    }
    return false;
}

} // namespace ov::testing
