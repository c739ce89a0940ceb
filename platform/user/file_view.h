#pragma once
// What the file dialogs and the folder browser show of the Windows view of
// files: the drives of the drive table, the folders and files of a folder,
// and their small pictures in the classic look.
#include "platform/user/winuser.h"

#include <string>
#include <vector>

namespace pl::user {

enum class FileIcon { Folder, OpenFolder, File, FixedDrive, CdDrive, NetworkDrive };
// A 16 x 16 picture at (x, y).
void DrawFileIcon(HDC dc, int x, int y, FileIcon kind);
// One line of an owner-drawn list of files: the picture, then the name in the
// highlight when chosen, indented by x pixels.
void DrawFileLine(const DRAWITEMSTRUCT* di, int x, FileIcon kind, const std::string& name);

struct DriveEntry {
    char letter = 0;
    UINT type = 0; // DRIVE_FIXED, DRIVE_CDROM, ...
    std::string label;
    // "Label (D:)", or "(C:)" without a label.
    std::string Display() const;
    FileIcon Icon() const;
};
std::vector<DriveEntry> ListDrives();

// The subfolders of a folder, or its files that match one of the patterns,
// by name without regard to case; hidden entries are left out.
std::vector<std::string> ListFolder(const std::string& folder, bool folders,
                                    const std::vector<std::string>& patterns);
// "a\b\" for "a\b"; the root "D:\" stays.
std::string WithBackslash(std::string folder);
// The folder above, or the same root.
std::string ParentFolder(const std::string& folder);
bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);

} // namespace pl::user
