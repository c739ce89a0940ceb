/*
 * Lays out on disk what an installed program finds, and later reads back its settings. The
 * constructor does all the writing, with the drive table last, and a failed file copy or
 * search-file write throws out of it. ProfileValue reads the profile anew on each call, so it sees
 * what a program run in between has written.
 */
#include "testing/program_install.h"

#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/listdata/ListDataWriter.h"
#include "platform/fs/drive_table.h"
#include "search/testing/SearchDisc.h"

#include <stdexcept>

namespace ov::testing {

ProgramInstallation::ProgramInstallation(int nFlagRows) {
    const std::string art = OV_ART_DIR;
    const std::string c = m_dir / "c", d = m_dir / "d";
    for (const char* lib : {"ov_res0.dll", "ov_res1.dll", "ov_res2.dll"})
        WriteHostFile(c + "/OV01K7MS/" + lib, ReadHostFile(art + "/" + lib));
    WriteHostFile(d + "/INFO_DAT/SPLASH.BMP", ReadHostFile(art + "/splash.bmp"));
    const ov::authoring::DbCorpus corpus = ov::authoring::GenerateCorpus(nFlagRows);
    ov::authoring::WriteMainDatabase(c + "/OV01K7MS/ov01k7.mdb", corpus);
    // The browse list's titles, as an installation lays them beside the database.
    std::vector<ov::authoring::ListRecord> titles;
    // std::stol throws when the number column holds no number; the title is cut to 99 characters.
    for (const auto& row : corpus.at("Wanderlane Data").rows)
        titles.push_back({"Art", std::stol(row[1]), row[2], 0, 0, 0, "", "", row[0].substr(0, 99)});
    ov::authoring::WriteListData(c + "/OV01K7MS/Wlshow.dat", ov::authoring::ListLayout::Browse,
                                 titles);
    std::string error;
    if (!WriteSearchFiles(d, c + "/OV01K7MS", SmallSearchContent(), &error))
        throw std::runtime_error("cannot write the search files: " + error);
    pl::DriveTable t;
    t.Set(pl::DriveEntry{'C', c, pl::DriveKind::Fixed, "", ""});
    t.Set(pl::DriveEntry{'D', d, pl::DriveKind::CdRom, "OV01K7MS", ""});
    pl::WriteDriveSettings(ConfigHome() + "/ov01k7ms/drives.ini", t.ToIni());
}

std::string ProgramInstallation::ProfileValue(const std::string& section,
                                              const std::string& key) const {
    const std::string text = ReadHostFile(ProfilePath());
    const size_t at = text.find("[" + section + "]");
    if (at == std::string::npos)
        return "";
    // The newline ties the key to the start of a line, so asking for Size does not find FontSize=.
    const std::string line = "\n" + key + "=";
    size_t k = text.find(line, at);
    const size_t next = text.find("\n[", at + 1);
    // A key that first turns up after the next section's header belongs to that section or a later
    // one, so it counts as absent here.
    if (k == std::string::npos || (next != std::string::npos && k > next))
        return "";
    k += line.size();
    // At the end of the text find_first_of gives npos, and substr then takes all that is left.
    return text.substr(k, text.find_first_of("\r\n", k) - k);
}

} // namespace ov::testing
