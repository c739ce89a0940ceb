#pragma once
// A subject index written by the real writer onto a test disc, the locator
// and message box of a fake application, and a resource link table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "authoring/subject/SubjectIndexWriter.h"
#include "search/romlink/RomLinkTable.h"
#include "search/subject/SubjectIndex.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"

class SubjectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app.folders[11] = "D:\\INFO_DAT\\";
        app.folders[2] = "D:\\INFO_DAT\\";
        std::vector<RomLinkRecord> links;
        for (long rin : {20L, 100001L, 100002L, 100003L, 100004L}) {
            RomLinkRecord r = {};
            r.nRin = static_cast<INT32>(rin);
            std::memcpy(&r.chDisc, "1001", 4);
            r.dwLocation = static_cast<DWORD>(rin % 1000) | 2u << 24;
            links.push_back(r);
        }
        table.SetRecords(links);
    }
    void Write(std::vector<ov::authoring::SubjectHeadingSource> headings) {
        ov::authoring::SubjectIndexBytes bytes;
        std::string error;
        ASSERT_TRUE(ov::authoring::BuildSubjectIndex(std::move(headings), bytes, &error)) << error;
        WriteFiles(bytes.master, bytes.records);
    }
    void WriteFiles(const std::string& master, const std::string& records) {
        drives.File('D', "INFO_DAT/MASTER.NDX", master);
        drives.File('D', "INFO_DAT/SSUBJECT.NDX", records);
    }
    // The display headings a lookup finds, best first.
    std::vector<std::string> Found(CSubjectIndex& index, const char* query) {
        index.LookupSubject(query);
        std::vector<std::string> out;
        for (const auto& h : index.GetHits())
            out.push_back(h.record.Display());
        return out;
    }
    // A heading whose entries are its own (the second pass takes a heading
    // with the same entries as one found before for the same heading).
    static ov::authoring::SubjectHeadingSource Heading(const std::string& display, int entries = 1,
                                                       uint8_t flags = 0) {
        static uint32_t passage = 0;
        ov::authoring::SubjectHeadingSource h{display, "", flags, {}};
        for (int i = 0; i < entries; ++i)
            h.entries.push_back({100001, ++passage << 8, 0, "Basalt"});
        return h;
    }

    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices app;
    CRomLinkTable table;
};
