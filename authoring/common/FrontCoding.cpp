/*
 * Packs keys in one pass, matching each against what a reader holds so far, not against the whole
 * previous key.
 */
#include "authoring/common/FrontCoding.h"

#include <algorithm>

namespace ov::authoring {

std::string FrontCodeKeys(const std::vector<std::string>& keys) {
    std::string out;
    out.reserve(keys.size() * 6);
    std::string prev; // the previous key as a reader rebuilds it: shared + 5 characters
    for (const std::string& key : keys) {
        size_t shared = 0;
        const size_t most = std::min<size_t>({prev.size(), key.size(), 255});
        while (shared < most && prev[shared] == key[shared])
            ++shared;
        const std::string five = key.substr(shared, 5);
        out += static_cast<char>(shared);
        out += five;
        out.append(5 - five.size(), '\0');
        // After "abcdefgh" the reader holds "abcde", so "abcdefxy" shares 5, not 6.
        prev = key.substr(0, shared + 5);
    }
    return out;
}

} // namespace ov::authoring
