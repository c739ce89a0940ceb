#pragma once
// A program folder on drive C: holding a main database made by the writer:
// generated rows (2,600 flag-file rows and what goes with them) plus a few
// hand-made ones the cases name.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/data/XDatabase.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ov::testing {

class MainDatabaseTest : public ::testing::Test {
public:
    static constexpr int kFlagRows = 2600;
    static const authoring::DbCorpus& Corpus();

protected:
    // The database file every test starts from, written once per run.
    static const std::string& TemplatePath();

    void SetUp() override;
    void TearDown() override;
    std::string DatabaseHostPath() const { return drives.programFolder() + "/ov01k7.mdb"; }
    // Opens the main database the way the application does.
    void OpenDatabase();

    DriveFixture drives;
    FakeDataServices services;
    COVDatabase database;
};

} // namespace ov::testing
