#pragma once
// An index written by the real builder into a folder of a test drive, and the
// engine started on it (its swap file in the drive's temporary folder), with
// every message it shows collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/keyword/KeywordIndexBuilder.h"
#include "platform/kernel/environment.h"
#include "search/keyword/keyword.h"
#include "search/keyword/keyword_index.h"
#include "search/keyword/kw_locator.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/vmem.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/temp_dir.h"

class KwFixture {
public:
    KwFixture() {
        VM_shutdown();
        SetEnvironmentVariable("VMPATH", nullptr);
        VM_set_folder_setting("");
        ov::testing::WriteHostFile(IndexHostFolder() + "/.keep", "");
        m_box.onShown = [this](const auto& box) { messages.push_back(box.text); };
    }
    ~KwFixture() {
        kw_end();
        VM_shutdown();
        kw_set_pool_ceiling(kVmReserveCeiling);
        kw_set_occurrence_view(true);
    }
    // The index folder as the engine sees it, and behind it on the host.
    std::string IndexFolder() const { return "C:\\INDEX\\"; }
    std::string IndexHostFolder() const { return m_drives.cRoot() + "/INDEX"; }
    ov::testing::DriveFixture& Drives() { return m_drives; }

    void Write(const ov::authoring::KeywordIndexBuilder& b) {
        std::string error;
        ASSERT_TRUE(b.Write(IndexFolder(), &error)) << error;
    }
    // view: keywords' lists read in place in the viewed file, else through swap memory.
    bool Start(long pool = kVmReserveCeiling, bool view = true) {
        kw_set_pool_ceiling(pool);
        kw_set_occurrence_view(view);
        return kw_init() != 0;
    }
    std::vector<std::string> messages;

private:
    ov::testing::DriveFixture m_drives;
    ov::testing::FakeLocator m_locator{IndexFolder()};
    ov::testing::RecordingMessageBox m_box;
};
