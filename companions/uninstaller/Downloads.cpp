/*
 * Finds the download folder from the program's profile and deletes the files there whose names fit
 * a fixed list of patterns. DeleteDownloads asks DownloadFolder for the path, lists that one
 * folder and passes each name through Downloaded.
 */
#include "companions/uninstaller/Downloads.h"

#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"
#include "platform/profile/profile.h"

#include <array>

namespace ov::uninstall {

namespace {
// A name needs to fit just one pattern. Those without a dot are broad: "up*" takes every name that
// starts with up, whatever its extension.
constexpr std::array<const char*, 7> kDownloadedKinds = {"*.rcv", "*.grf", "online.upd", "up*",
                                                         "mb*",   "kx*",   "flg*.inc"};

bool Downloaded(const char* name) {
    for (const char* kind : kDownloadedKinds)
        if (pl::MatchesWildcard(kind, name))
            return true;
    return false;
}
} // namespace

std::string DownloadFolder(const std::string& installFolder) {
    const std::string profile = installFolder + "\\ov01k7ms.ini";
    char configured[MAX_PATH] = "";
    GetPrivateProfileString("Online", "Download", "", configured, sizeof configured,
                            profile.c_str());
    std::string folder = configured;
    if (folder.empty())
        return installFolder + "\\download\\";
    if (folder.back() != '\\')
        folder += '\\';
    return folder;
}

int DeleteDownloads(const std::string& installFolder) {
    const std::string folder = DownloadFolder(installFolder);
    WIN32_FIND_DATA found{};
    HANDLE find = FindFirstFile((folder + "*.*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int deleted = 0;
    do {
        // Directories are passed over even when their name fits, and continue still moves on to
        // the next entry through the loop's condition.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !Downloaded(found.cFileName))
            continue;
        const std::string path = folder + found.cFileName;
        // DeleteFile refuses read-only files, so the mark is cleared first.
        SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFile(path.c_str()))
            ++deleted;
    } while (FindNextFile(find, &found));
    FindClose(find);
    return deleted;
}

} // namespace ov::uninstall
