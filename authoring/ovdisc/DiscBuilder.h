#pragma once
// Makes a disc folder with the layout the program's locator expects and points
// a drive of the drive table at it with the disc's volume label.
#include <string>
#include <vector>

namespace ovdisc {

struct DiscOptions {
    std::string folder;        // host folder of the disc's root
    std::string libraryFolder; // where ov_res0.dll, ov_res1.dll, ov_res2.dll and splash.bmp are
    std::string textFolder;    // credits, acknowledgments and the disc's README
    std::string label = "OV01K7MS";
};

// The sub-folders of the data folder, upper case as on a pressed disc.
const std::vector<std::string>& DataFolders();

// Builds (or refreshes) the disc folder; files already there from other tools stay.
bool BuildDisc(const DiscOptions& options, std::string* error);

// Sets drive `letter` of the drive table file `settingsPath` to the disc folder,
// as a CD-ROM drive with the label; other drives of the file are kept. A
// missing file starts from the default view.
bool PointDrive(const std::string& settingsPath, char letter, const std::string& folder,
                const std::string& label, std::string* error);

} // namespace ovdisc
