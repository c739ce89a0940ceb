#pragma once
// A disc for the search tests and benchmarks, written by the real writers:
// the full-text index of titled documents (numbered by their TITLELNK.DAT,
// which goes into the program folder), the subject index of a set of
// headings and ROM_LINK.DAT with one article record per RIN, on a test drive
// table; a fake application answers the locator, the program folder and the
// message box. The swap file lies in the drive's temporary folder.
#include <string>
#include <vector>

#include "authoring/keyword/KeywordIndexBuilder.h"
#include "authoring/subject/SubjectIndexWriter.h"
#include "authoring/title/TitleLinkWriter.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"

namespace ov::testing {

struct SearchDiscContent {
    std::vector<ov::authoring::TitledDocument> documents;
    std::vector<ov::authoring::SubjectHeadingSource> headings;
};

class SearchDisc {
public:
    SearchDisc();
    ~SearchDisc();
    SearchDisc(const SearchDisc&) = delete;
    SearchDisc& operator=(const SearchDisc&) = delete;

    // Writes every file; false with the reason.
    bool Write(const SearchDiscContent& content, std::string* error);

    DriveFixture& Drives() { return m_drives; }
    FakeDataServices& App() { return m_app; }
    const ov::authoring::TitleLinkLayout& Layout() const { return m_layout; }
    const ov::authoring::KeywordIndexBuilder& Builder() const { return m_builder; }
    // The disc's data folder as the program sees it.
    static constexpr const char* kDataFolder = "D:\\INFO_DAT\\";

private:
    DriveFixture m_drives;
    FakeDataServices m_app;
    ov::authoring::TitleLinkLayout m_layout;
    ov::authoring::KeywordIndexBuilder m_builder;
};

} // namespace ov::testing
