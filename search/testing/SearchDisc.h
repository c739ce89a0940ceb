#pragma once
// The search files of a disc for tests and benchmarks, written by the real
// writers: the full-text index of titled documents (numbered by their
// TITLELNK.DAT, which goes into the program folder), the subject index of a
// set of headings and ROM_LINK.DAT with one article record per RIN (and the
// default items of the picture and map ranges).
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

// A few articles about rocks, and headings for them: enough for a search
// engine to start and find something.
SearchDiscContent SmallSearchContent();

// Writes the files into discRoot/INFO_DAT and programFolder (host folders);
// false with the reason. The layout and the builder, when given, are what
// the index was made of.
bool WriteSearchFiles(const std::string& discRoot, const std::string& programFolder,
                      const SearchDiscContent& content, std::string* error,
                      ov::authoring::TitleLinkLayout* layout = nullptr,
                      ov::authoring::KeywordIndexBuilder* builder = nullptr);

// A search disc on a test drive table, with a fake application that answers
// the locator (every kind the search reads: D:\INFO_DAT\), the program folder
// and the message box. The swap file lies in the drive's temporary folder.
class SearchDisc {
public:
    SearchDisc();
    ~SearchDisc();
    SearchDisc(const SearchDisc&) = delete;
    SearchDisc& operator=(const SearchDisc&) = delete;

    bool Write(const SearchDiscContent& content, std::string* error);

    DriveFixture& Drives() { return m_drives; }
    FakeDataServices& App() { return m_app; }
    const ov::authoring::TitleLinkLayout& Layout() const { return m_layout; }
    const ov::authoring::KeywordIndexBuilder& Builder() const { return m_builder; }
    static constexpr const char* kDataFolder = "D:\\INFO_DAT\\";

private:
    DriveFixture m_drives;
    FakeDataServices m_app;
    ov::authoring::TitleLinkLayout m_layout;
    ov::authoring::KeywordIndexBuilder m_builder;
};

} // namespace ov::testing
