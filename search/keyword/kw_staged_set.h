#pragma once
// A set of index files that belong together is put in place by the writing
// tools through a staging folder beside the old files: the new files are
// written there whole, a commit mark naming them is set, and then they are
// moved over the old ones. A writer stopped while it moved them in leaves a
// folder of mixed files; the engine finishes that move before it reads, so
// it meets the new set whole. A staging folder without its mark is the old
// set's still (or a writer's at work): left alone.
#include <string>

// The staging folder's name inside the folder of the set.
inline constexpr const char kStagedSetFolder[] = "KWSET.NEW";

// Finishes a committed set in folder (a Windows path); false when files of
// it could not be moved in.
bool kw_finish_staged_set(const std::string& folder);
