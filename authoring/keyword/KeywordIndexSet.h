#pragma once
// Puts a set of files that belong together in a folder as a unit: the new
// files are written whole into a staging folder beside the old ones, a commit
// mark is set there, and only then are they moved over the old ones. A run
// stopped before the mark leaves the old set untouched (its staging folder
// is removed by the next run); one stopped after it is finished by the next
// run. Paths are Windows paths.
#include <string>
#include <utility>
#include <vector>

#include "authoring/keyword/IndexSetFiles.h"
#include "search/keyword/kw_staged_set.h"

namespace ov::authoring {

// The staging folder's name inside the target folder: the one the engine
// finishes a stopped set from.
inline constexpr const char* kIndexStagingFolder = kStagedSetFolder;

using IndexSetFile = std::pair<std::string, std::string>; // name, bytes

// Writes the files into folder (which must exist), moving them in in the
// order given. False with a reason when they could not be written; the old
// files are then as they were.
bool InstallIndexSet(const std::string& folder, const std::vector<IndexSetFile>& files,
                     IndexSetFiles& ops, std::string* error);

// Finishes or throws away what a stopped run left in folder; false when a
// committed set could not be moved in.
bool FinishIndexSet(const std::string& folder, IndexSetFiles& ops, std::string* error);

} // namespace ov::authoring
