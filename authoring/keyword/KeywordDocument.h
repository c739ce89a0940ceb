#pragma once
// A document as the index builder takes it: its number (the number under
// which the title search finds it) and its sections of paragraphs. A
// section's text is its paragraphs end to end, as the article record holds it.
#include <cstdint>
#include <string>
#include <vector>

namespace ov::authoring {

struct KeywordSection {
    int section = 0; // 0-199 a text section, 200 and above the table 200 + index
    std::vector<std::string> paragraphs;
};

struct KeywordDocument {
    uint16_t number = 0; // 1-65,535
    std::vector<KeywordSection> sections;
};

} // namespace ov::authoring
