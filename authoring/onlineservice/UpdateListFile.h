#pragma once
// The update list ("online.upd", what the identify script answers): the
// newest flag increment file and the sizes of the increments newest first,
// then each kind's names with their sizes, and the checksum line.
#include <map>
#include <string>
#include <vector>

namespace ov::authoring {

struct UpdateListing {
    std::string newestFlag;         // "FL"; empty for none
    std::vector<std::string> flags; // the increment files, oldest first ("FLSZ" newest first)
    std::vector<std::string> articleUpdates; // "UP"
    std::vector<std::string> briefTexts;     // "MB"
    std::vector<std::string> briefPictures;  // "MBGIF"
    std::vector<std::string> spotlights;     // "SO"
    std::vector<std::string> extraLines;     // added as they stand (tests: hostile lines)
};

// The list's text, the sizes taken from objects; throws std::out_of_range
// for a listed name that is not among them.
std::string UpdateListText(const UpdateListing& listing,
                           const std::map<std::string, std::string>& objects,
                           const std::string& comment);

} // namespace ov::authoring
