/*
 * Replaces a set of files in two phases with a commit mark between them. InstallIndexSet settles
 * what an earlier run left through FinishIndexSet, stages the new files, writes the mark and calls
 * MoveIn. The mark lists the file names, one a line, and MoveIn works from that list alone, so the
 * same code serves a fresh run and the finishing of a stopped one.
 */
#include "authoring/keyword/KeywordIndexSet.h"

#include <cerrno>
#include <cstring>

namespace ov::authoring {

namespace {

const char kCommit[] = "COMMIT";
const char kCommitTemp[] = "COMMIT.TMP";

std::string In(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '\\')
        return folder + "\\" + name;
    return folder + name;
}

bool Fail(std::string* error, const std::string& why) {
    // The system's reason is added only when errno is set, so callers clear errno before the call
    // they report on.
    if (error)
        *error = why + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
}

void Discard(const std::string& stage, IndexSetFiles& ops) {
    for (const std::string& name : ops.Files(stage))
        ops.Remove(In(stage, name));
    ops.RemoveFolder(stage);
}

// Moves the files the commit mark names that are still staged over the old ones.
bool MoveIn(const std::string& folder, const std::string& stage, const std::string& mark,
            IndexSetFiles& ops, std::string* error) {
    size_t from = 0;
    while (from < mark.size()) {
        size_t end = mark.find('\n', from);
        if (end == std::string::npos)
            end = mark.size();
        std::string name = mark.substr(from, end - from);
        from = end + 1;
        // A name that is no longer staged was moved before an earlier run stopped; skipping it
        // lets the list be gone through again.
        if (name.empty() || !ops.Exists(In(stage, name)))
            continue;
        errno = 0;
        if (!ops.Replace(In(stage, name), In(folder, name)))
            return Fail(error, "cannot move the new " + name + " into place");
    }
    // The mark goes only after the whole list is done; a failed move above returns with it still
    // there for the next run.
    ops.Remove(In(stage, kCommit));
    ops.RemoveFolder(stage);
    return true;
}

} // namespace

bool FinishIndexSet(const std::string& folder, IndexSetFiles& ops, std::string* error) {
    std::string stage = In(folder, kIndexStagingFolder);
    if (!ops.Exists(stage))
        return true;
    std::string mark;
    if (ops.Exists(In(stage, kCommit))) {
        errno = 0;
        if (!ops.ReadFile(In(stage, kCommit), mark))
            return Fail(error, "cannot read the commit mark of an earlier set in " + stage);
        return MoveIn(folder, stage, mark, ops, error);
    }
    Discard(stage, ops);
    return true;
}

bool InstallIndexSet(const std::string& folder, const std::vector<IndexSetFile>& files,
                     IndexSetFiles& ops, std::string* error) {
    errno = 0;
    if (!FinishIndexSet(folder, ops, error))
        return false;
    std::string stage = In(folder, kIndexStagingFolder);
    errno = 0;
    if (!ops.MakeFolder(stage))
        return Fail(error, "cannot make the staging folder " + stage);
    std::string mark;
    for (const IndexSetFile& f : files) {
        errno = 0;
        if (!ops.WriteFile(In(stage, f.first), f.second)) {
            // The reason is put together before Discard, whose file calls may change errno.
            Fail(error, "cannot write " + f.first);
            Discard(stage, ops);
            return false;
        }
        mark += f.first + "\n";
    }
    errno = 0;
    // Written under another name first, so COMMIT does not appear before its whole list is
    // written.
    if (!ops.WriteFile(In(stage, kCommitTemp), mark) ||
        !ops.Replace(In(stage, kCommitTemp), In(stage, kCommit))) {
        Fail(error, "cannot write the commit mark");
        Discard(stage, ops);
        return false;
    }
    return MoveIn(folder, stage, mark, ops, error);
}

} // namespace ov::authoring
