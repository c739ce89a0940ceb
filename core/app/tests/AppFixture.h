#pragma once
// A program folder and a disc drive for one test, the services over them and
// a scripted user interface; the clock runs virtually.
#include <gtest/gtest.h>

#include "core/app/OVAppServices.h"
#include "core/app/tests/FakeAppUI.h"
#include "platform/kernel/clock.h"
#include "platform/profile/profile.h"
#include "testing/drive_fixture.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pl::clock::UseVirtual(true);
        drives = std::make_unique<ov::testing::DriveFixture>();
        app = std::make_unique<COVAppServices>(&ui);
        app->SetProfilePath();
    }
    void TearDown() override {
        app.reset();
        drives.reset();
        pl::clock::UseVirtual(false);
    }
    void Profile(LPCTSTR section, LPCTSTR key, LPCTSTR value) {
        ASSERT_TRUE(app->WriteProfileString(section, key, value));
    }
    // Changes a drive's label and puts the table in force again.
    void Label(char letter, const std::string& label) {
        pl::DriveEntry e = *drives->table().Find(letter);
        e.label = label;
        drives->table().Set(e);
        drives->Apply();
    }
    std::string Locate(int kind, BOOL prompt = FALSE) {
        CString path;
        return app->LocateDataFile(path, kind, 1, prompt) ? std::string(path)
                                                          : std::string("(none)");
    }

    FakeAppUI ui;
    std::unique_ptr<ov::testing::DriveFixture> drives;
    std::unique_ptr<COVAppServices> app;
};
