#include "dictionary/engine/DictionaryMarkup.h"

#include "platform/afx/cp1252_case.h"

namespace dict {

bool IsKeyCharacter(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    switch (c) {
    case 0x83: // f with hook
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

std::string NormalizeKey(const std::string& word) {
    // The cut comes first: a long word loses its tail before the blanks and
    // hyphens go, as the keys on the disc did.
    const size_t n = word.size() < 59 ? word.size() : 59;
    std::string key;
    key.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = pl::afx::Upper1252(static_cast<unsigned char>(word[i]));
        if (IsKeyCharacter(c))
            key.push_back(static_cast<char>(c));
    }
    return key;
}

} // namespace dict
