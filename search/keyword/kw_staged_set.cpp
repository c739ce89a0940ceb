/*
 * Moves the files named in a commit mark from the staging folder over the old set. The mark is
 * read whole first, one name to a line, and is deleted only when no move has failed, so an
 * interrupted or failed run can be taken up again by the next call.
 */
#include "search/keyword/kw_staged_set.h"

#include "platform/fs/crt_io.h"
#include "platform/fs/fileapi.h"

namespace {

std::string In(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '\\')
        return folder + "\\" + name;
    return folder + name;
}

bool ReadMark(const std::string& path, std::string& text) {
    text.clear();
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return false;
    char buf[4096];
    int n;
    while ((n = _read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    _close(fd);
    // _read gives 0 at the end and a negative number on an error, so a partly read mark is
    // refused.
    return n == 0;
}

} // namespace

bool kw_finish_staged_set(const std::string& folder) {
    const std::string stage = In(folder, kStagedSetFolder);
    const std::string markPath = In(stage, "COMMIT");
    if (GetFileAttributes(markPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return true;
    std::string mark;
    if (!ReadMark(markPath, mark))
        return false;
    bool ok = true;
    for (size_t from = 0; from < mark.size();) {
        size_t end = mark.find('\n', from);
        if (end == std::string::npos)
            end = mark.size();
        const std::string name = mark.substr(from, end - from);
        from = end + 1;
        // One already moved in (or moved by the writer meanwhile) is skipped.
        const std::string staged = In(stage, name);
        if (name.empty() || GetFileAttributes(staged.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        // A failed move does not stop the loop: the other files still go in, and the mark stays.
        if (!MoveFileEx(staged.c_str(), In(folder, name).c_str(), MOVEFILE_REPLACE_EXISTING))
            ok = false;
    }
    if (ok) {
        // The mark goes first, as RemoveDirectory takes only an empty folder.
        DeleteFile(markPath.c_str());
        RemoveDirectory(stage.c_str());
    }
    return ok;
}
