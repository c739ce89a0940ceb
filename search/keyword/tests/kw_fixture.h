#pragma once
// An index written by the real builder into a folder of its own, and the
// engine started on it, with every message it shows collected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/keyword/KeywordIndexBuilder.h"
#include "search/keyword/keyword.h"
#include "search/keyword/kw_locator.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/vmem.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/temp_dir.h"

class KwFixture {
public:
    KwFixture() {
        VM_shutdown();
        ::setenv("VMPATH", (m_dir / "swap").c_str(), 1);
        m_box.onShown = [this](const auto& box) { messages.push_back(box.text); };
    }
    ~KwFixture() {
        kw_end();
        VM_shutdown();
        kw_set_pool_ceiling(kVmReserveCeiling);
        ::unsetenv("VMPATH");
    }
    std::string IndexFolder() const { return m_dir / "index"; }

    void Write(const ov::authoring::KeywordIndexBuilder& b) {
        std::string error;
        ASSERT_TRUE(b.Write(IndexFolder(), &error)) << error;
    }
    bool Start(long pool = kVmReserveCeiling) {
        kw_set_pool_ceiling(pool);
        return kw_init() != 0;
    }
    std::vector<std::string> messages;

private:
    ov::testing::TempDir m_dir;
    ov::testing::FakeLocator m_locator{m_dir / "index"};
    ov::testing::RecordingMessageBox m_box;
};
