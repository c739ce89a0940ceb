#pragma once
// Files the authoring tools write whole or not at all: the bytes go into a
// temporary file beside the target (named "<target>.~part"), are flushed to
// disc and renamed over it, and the folder is flushed. A run stopped part way
// leaves the old file and at most the temporary, which the next write of the
// same target replaces.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov::authoring {

// The temporary name a whole-file write of target uses.
std::string PartName(const std::string& target);

// Writes bytes to PartName(target) and flushes them; false (errno set) on any
// failure, the temporary then removed.
bool WritePart(const std::string& target, std::string_view bytes);
// Renames PartName(target) over target and flushes the folder; false (errno set).
bool CommitPart(const std::string& target);
// Removes a temporary left by an earlier run.
void DiscardPart(const std::string& target);

// WritePart then CommitPart; throws std::runtime_error naming the file and the reason.
void WriteWholeFile(const std::string& target, std::string_view bytes);
void WriteWholeFile(const std::string& target, const std::vector<uint8_t>& bytes);

// Flushes a folder's entries (after a rename into it).
bool SyncFolder(const std::string& folder);

} // namespace ov::authoring
