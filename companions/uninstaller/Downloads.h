#pragma once
// The files that online use downloaded, which the installer's log does not
// know: removed before the uninstaller runs.
#include <string>

namespace ov::uninstall {

// The download folder the program is configured with (its profile beside it,
// section "Online", key "Download"), else installFolder\download\; always
// ended by a backslash.
std::string DownloadFolder(const std::string& installFolder);

// Deletes, directly in that folder, the kinds of file the program downloads
// (articles .rcv, pictures .grf, update lists, article updates up*, month
// summaries mb*, kx* and flag increments flg*.inc), clearing their read-only
// mark. Every other file and sub-folder is left as it is, and a file that
// cannot go is skipped. Returns how many were deleted.
int DeleteDownloads(const std::string& installFolder);

} // namespace ov::uninstall
