#include "search/testing/SearchDisc.h"

#include "authoring/articles/RomLinkWriter.h"
#include "platform/kernel/environment.h"
#include "search/keyword/keyword.h"
#include "search/keyword/vmem.h"
#include "testing/temp_dir.h"

namespace ov::testing {

SearchDisc::SearchDisc() {
    VM_shutdown();
    SetEnvironmentVariable("VMPATH", nullptr);
    VM_set_folder_setting("");
    m_app.folders[1] = kDataFolder;
    m_app.folders[11] = kDataFolder;
    m_app.folders[2] = kDataFolder;
    m_app.programFolder = "C:\\OV01K7MS\\";
}

SearchDisc::~SearchDisc() {
    kw_end();
    VM_shutdown();
}

bool SearchDisc::Write(const SearchDiscContent& content, std::string* error) {
    using namespace ov::authoring;
    if (!LayOutTitleLinks(content.documents, m_layout, error))
        return false;
    m_builder = KeywordIndexBuilder();
    for (const KeywordDocument& d : m_layout.documents)
        m_builder.Add(d);
    // The disc is a CD-ROM drive; the index goes onto its folder through a
    // writable drive of its own.
    WriteHostFile(m_drives.discRoot() + "/INFO_DAT/.keep", "");
    m_drives.table().Set({'W', m_drives.discRoot(), pl::DriveKind::Fixed, "", ""});
    m_drives.Apply();
    if (!m_builder.Write("W:\\INFO_DAT\\", error))
        return false;
    WriteHostFile(m_drives.programFolder() + "/TITLELNK.DAT", m_layout.bytes);

    SubjectIndexBytes subject;
    if (!BuildSubjectIndex(content.headings, subject, error))
        return false;
    m_drives.File('D', "INFO_DAT/MASTER.NDX", subject.master);
    m_drives.File('D', "INFO_DAT/SSUBJECT.NDX", subject.records);

    // One article record per RIN, and the default items of the other ranges.
    std::vector<RomLinkEntry> links;
    long block = 0;
    for (const TitledDocument& d : content.documents)
        links.push_back(
            {static_cast<int32_t>(d.rin), 1, 0, 0, 1, static_cast<int32_t>(++block), 1});
    links.push_back({2000461, 1, 3, 0, 1, 0, 1});
    links.push_back({3000258, 1, 6, 0, 1, 0, 1});
    m_drives.File('D', "INFO_DAT/ROM_LINK.DAT", FormatRomLinks(links));
    return true;
}

} // namespace ov::testing
