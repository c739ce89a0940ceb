#pragma once
// The text of a table block as the article record stores it: every text
// item's characters, each followed by its NUL terminator.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ov::authoring {

// Nothing when the block's counts run past its end.
std::optional<std::string> TableBlockText(const std::vector<uint8_t>& block);

// The text's items in the order the text holds them (split at the terminators).
std::vector<std::string> TableBlockItems(const std::string& text);

} // namespace ov::authoring
