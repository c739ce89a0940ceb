/*
 * Turns documents and headings into the search files of a disc and prepares the process state for
 * reading them. WriteSearchFiles lays out the titles first, because the index builder is fed from
 * that layout, and gives up at the first step that reports failure. SearchDisc passes it the
 * folders of its own drive fixture and keeps the resulting layout and builder.
 */
#include "search/testing/SearchDisc.h"

#include "authoring/articles/RomLinkWriter.h"
#include "platform/fs/drive_table.h"
#include "platform/kernel/environment.h"
#include "search/keyword/keyword.h"
#include "search/keyword/vmem.h"
#include "testing/temp_dir.h"

namespace ov::testing {

using namespace ov::authoring;

SearchDiscContent SmallSearchContent() {
    auto doc = [](uint32_t rin, const char* title, const char* text) {
        TitledDocument d;
        d.rin = rin;
        d.title = title;
        d.document.sections = {{0, {text}}};
        return d;
    };
    SearchDiscContent c;
    // The word rock is in all three texts and volcanic in two, so queries can differ in their
    // number of hits.
    c.documents = {doc(100001, "Basalt", "Basalt is a dark volcanic rock."),
                   doc(100002, "Granite", "Granite is a light rock of the crust."),
                   doc(100003, "Obsidian", "Obsidian is volcanic glass, a rock.")};
    // Headings point to documents by RIN, so a RIN changed above has to change here too.
    c.headings = {{"Rocks", "", 0, {{100001, 0, 0, "Basalt"}, {100002, 0, 0, "Granite"}}},
                  {"Obsidian", "", 0, {{100003, 0, 0, "Obsidian"}}}};
    return c;
}

bool WriteSearchFiles(const std::string& discRoot, const std::string& programFolder,
                      const SearchDiscContent& content, std::string* error,
                      TitleLinkLayout* layoutOut, KeywordIndexBuilder* builderOut) {
    TitleLinkLayout layout;
    if (!LayOutTitleLinks(content.documents, layout, error))
        return false;
    KeywordIndexBuilder builder;
    for (const KeywordDocument& d : layout.documents)
        builder.Add(d);
    const std::string data = discRoot + "/INFO_DAT";
    WriteHostFile(data + "/.keep", "");
    // The index goes in through the program's own file calls, on a drive of
    // its own for the moment; the table in force comes back afterwards.
    const std::shared_ptr<const pl::DriveTable> previous = pl::DrivesInForce();
    pl::DriveTable table;
    table.Set({'W', data, pl::DriveKind::Fixed, "", ""});
    pl::SetDrives(table);
    const bool written = builder.Write("W:\\", error);
    if (previous)
        pl::SetDrives(*previous);
    else
        pl::ResetDrives();
    RemoveTree(data + "/.keep");
    // Tested only now, so that a failed write also gets its drive table put back and the
    // placeholder removed.
    if (!written)
        return false;
    WriteHostFile(programFolder + "/TITLELNK.DAT", layout.bytes);

    SubjectIndexBytes subject;
    if (!BuildSubjectIndex(content.headings, subject, error))
        return false;
    WriteHostFile(data + "/MASTER.NDX", subject.master);
    WriteHostFile(data + "/SSUBJECT.NDX", subject.records);

    std::vector<RomLinkEntry> links;
    int32_t block = 0;
    // The counter rises before use: the small content gives 100001 block 1, 100002 block 2 and
    // 100003 block 3. The two default items after the loop keep block 0.
    for (const TitledDocument& d : content.documents)
        links.push_back({static_cast<int32_t>(d.rin), 1, 0, 0, 1, ++block, 1});
    links.push_back({2000461, 1, 3, 0, 1, 0, 1});
    links.push_back({3000258, 1, 6, 0, 1, 0, 1});
    WriteHostFile(data + "/ROM_LINK.DAT", FormatRomLinks(links));
    // Handed over last: after a false return the caller's layout and builder are unchanged.
    if (layoutOut)
        *layoutOut = std::move(layout);
    if (builderOut)
        *builderOut = std::move(builder);
    return true;
}

SearchDisc::SearchDisc() {
    VM_shutdown();
    SetEnvironmentVariable("VMPATH", nullptr);
    VM_set_folder_setting("");
    for (int kind : {1, 2, 11})
        m_app.folders[kind] = kDataFolder;
    m_app.programFolder = "C:\\OV01K7MS\\";
}

SearchDisc::~SearchDisc() {
    // The destructor body runs before the members go, so both shutdowns still find the fixture's
    // drives in place.
    kw_end();
    VM_shutdown();
}

bool SearchDisc::Write(const SearchDiscContent& content, std::string* error) {
    return WriteSearchFiles(m_drives.discRoot(), m_drives.programFolder(), content, error,
                            &m_layout, &m_builder);
}

} // namespace ov::testing
