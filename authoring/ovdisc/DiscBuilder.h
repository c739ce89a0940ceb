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

// Builds (or refreshes) the disc folder; files already there from other tools
// stay. Every source must be there before anything is written, and every file
// lands whole (written beside its place, then renamed).
bool BuildDisc(const DiscOptions& options, std::string* error);

// The text of a drive table file; the default view's when there is none;
// false (the reason in *error) when it exists but cannot be read.
bool ReadDriveTable(const std::string& settingsPath, std::string& text, std::string* error);
// The drive that holds the program folder in a drive table's text.
char ProgramDrive(const std::string& driveTableText);

// Sets drive `letter` of the drive table file `settingsPath` to the disc folder,
// as a CD-ROM drive with the label, changing only that drive's Path, Type and
// Label lines: everything else of the file (comments, other drives, unknown
// keys, entries the program cannot use) stays byte for byte. A missing file
// starts from the default view; one that cannot be read is left alone. The
// drive of the program folder, and texts with control characters, are refused.
bool PointDrive(const std::string& settingsPath, char letter, const std::string& folder,
                const std::string& label, std::string* error);

} // namespace ovdisc
