#pragma once
// A program folder with a main database made by the writer, flag increment
// files in its download folder, and the whole database read back as sorted
// rows so two states can be compared.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/flagfile/FlagFileWriter.h"
#include "core/data/XDatabase.h"
#include "online/update/UpdateStopWindow.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ov::testing {

// Every table's rows, each row its values joined, sorted.
using DatabaseState = std::map<std::string, std::vector<std::string>>;
DatabaseState ReadState(CDaoDatabase& db);

// The stop window: a callback at each line, Stop pressed from line stopAt on.
class TestStopWindow : public IUpdateStopWindow {
public:
    BOOL CheckForStop() override {
        ++lines;
        if (atLine)
            atLine(lines);
        return stopAt > 0 && lines >= stopAt;
    }
    void SetProgress(int nPercent) override { progress.push_back(nPercent); }
    int lines = 0;
    int stopAt = 0;
    std::function<void(int)> atLine;
    std::vector<int> progress;
};

class FlagDatabase {
public:
    // The rows the database starts with: generated ones and the shipped corpus's statistics.
    static const authoring::DbCorpus& Corpus();

    FlagDatabase();
    std::string DatabaseHostPath() const { return drives.programFolder() + "/ov01k7.mdb"; }
    // Writes a file into the download folder; its program path.
    CString PutFile(const std::string& name, const std::string& bytes);
    CString PutChanges(const std::string& name, const std::vector<authoring::FlagChange>& changes) {
        return PutFile(name, authoring::FlagFileText(changes));
    }
    CString LastFlagIncrementText();

    DriveFixture drives;
    FakeDataServices services;
    COVDatabase database;
};

} // namespace ov::testing
