// Fuzzes the mini-article markup: the word cutting, the tag and entity
// parsing, and the section markup with hits taken from the input.
#include <vector>

#include "media/thumbs/MiniArtMarkup.h"
#include "media/thumbs/WordSplit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const std::vector<MiniArtWord> words = ParseMiniArtMarkup(text);
    size_t sum = 0;
    for (const MiniArtWord& w : words)
        sum += static_cast<size_t>(w.text.GetLength());
    if (sum > size)
        __builtin_trap(); // an entity gives one byte, a word never grows
    int pos = 0;
    while (!NextMarkupWord(text, pos).IsEmpty())
        if (pos > text.GetLength())
            __builtin_trap();
    std::vector<MiniArtHit> hits;
    for (size_t i = 0; i + 1 < size && hits.size() < 8; i += 2)
        hits.push_back({data[i], data[i + 1] % 16});
    const CString markup = SectionMarkup(text, hits);
    ParseMiniArtMarkup(markup);
    return 0;
}
