/*
 * Turns a listing and the objects it names into the update list's text. Sizes are not passed in:
 * each is the byte count of the object of that name, so objects have to be in their final form
 * first.
 */
#include "authoring/onlineservice/UpdateListFile.h"

#include "authoring/flagfile/FlagFileWriter.h"
#include "authoring/onlineservice/ServiceText.h"

#include <stdexcept>

namespace ov::authoring {

std::string UpdateListText(const UpdateListing& l,
                           const std::map<std::string, std::string>& objects,
                           const std::string& comment) {
    auto size = [&](const std::string& name) {
        const auto it = objects.find(name);
        if (it == objects.end())
            throw std::out_of_range("the update list names a missing object: " + name);
        return std::to_string(it->second.size());
    };
    auto join = [](const std::vector<std::string>& values) {
        std::string s;
        for (const std::string& v : values)
            s += (s.empty() ? "" : "|") + v;
        return s;
    };
    std::vector<std::string> lines{"; " + comment};
    // newestFlag alone decides whether the two flag lines appear; with it empty, names in flags
    // are left out.
    if (!l.newestFlag.empty()) {
        lines.push_back("FL:" + l.newestFlag);
        std::vector<std::string> sizes;
        // Read backwards since flags holds the oldest first: sizes 100 then 250 give
        // "FLSZ:250|100".
        for (auto it = l.flags.rbegin(); it != l.flags.rend(); ++it)
            sizes.push_back(size(*it));
        lines.push_back("FLSZ:" + join(sizes));
    }
    const std::pair<const char*, const std::vector<std::string>*> kinds[] = {
        {"UP", &l.articleUpdates},
        {"MB", &l.briefTexts},
        {"MBGIF", &l.briefPictures},
        {"SO", &l.spotlights}};
    for (const auto& [key, names] : kinds) {
        // An empty kind gets neither line. Names and sizes keep the same order, so the second size
        // belongs to the second name.
        if (names->empty())
            continue;
        std::vector<std::string> sizes;
        for (const std::string& n : *names)
            sizes.push_back(size(n));
        lines.push_back(std::string(key) + ":" + join(*names));
        lines.push_back(std::string(key) + "SZ:" + join(sizes));
    }
    // These skip Field and the size lookup, but are still part of the text handed to WithChecksum.
    for (const std::string& extra : l.extraLines)
        lines.push_back(extra);
    return WithChecksum(CrlfLines(lines));
}

} // namespace ov::authoring
