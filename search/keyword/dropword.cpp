/*
 * Loads the stop-word file into memory and tells whether a word is in it. LoadStopWords cuts the
 * file into zero-ended words inside one buffer and keeps the offset of each; IsStopWord runs a
 * binary search over those offsets. The buffer, the offsets and the hash are replaced and cleared
 * together.
 */
#include "search/keyword/dropword.h"

#include <cstring>
#include <vector>

#include "search/keyword/kw_file.h"
#include "search/keyword/kw_locator.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/kw_set_stamp.h"

namespace {

constexpr uint64_t kLargestList = 1 << 20;

std::vector<char> g_buffer;
std::vector<size_t> g_words;
uint32_t g_fileHash = 0;

bool Printable(unsigned char c) {
    return c >= 0x20 && c != 0x7F;
}

} // namespace

BOOL LoadStopWords() {
    // The old list goes first, so a load that fails leaves no list rather than a stale one.
    FreeStopWords();
    auto folder = kw_locate(1);
    if (!folder)
        return FALSE;
    KwFile file;
    if (!file.Open(kw_data_path(*folder, "dropword.lst"))) {
        kw_show_error(">>> Error opening stop word file.");
        return FALSE;
    }
    if (file.Size() > kLargestList) {
        kw_show_error("Insufficient memory for dropword buffer");
        return FALSE;
    }
    std::vector<char> buf(static_cast<size_t>(file.Size()) + 1, 0);
    size_t got = file.ReadAt(0, buf.data(), static_cast<size_t>(file.Size()));
    if (got == 0) {
        kw_show_error("Error reading dropword file");
        return FALSE;
    }
    // Taken before the loop below overwrites the separators with zeros, since the hash stands for
    // the bytes on disk.
    uint32_t hash = kw_hash32(buf.data(), got);
    std::vector<size_t> words;
    size_t i = 0;
    // "A\r\nTHE\r\n" gives the offsets 0 and 3, with each CR and LF turned into a zero.
    while (i < got) {
        if (words.size() == kMaxStopWords) {
            kw_show_error("Too many dropwords!");
            return FALSE;
        }
        words.push_back(i);
        while (i < got && Printable(static_cast<unsigned char>(buf[i])))
            ++i;
        while (i < got && !Printable(static_cast<unsigned char>(buf[i])))
            buf[i++] = 0;
    }
    buf[got] = 0;
    g_buffer = std::move(buf);
    g_words = std::move(words);
    g_fileHash = hash;
    return TRUE;
}

BOOL IsStopWord(const char* word) {
    if (g_words.empty() || !word)
        return FALSE;
    // The search relies on the file listing its words in strcmp order, because loading keeps the
    // file's order.
    long lo = 0, hi = static_cast<long>(g_words.size()) - 1;
    while (lo <= hi) {
        long mid = (lo + hi) / 2;
        int c = std::strcmp(word, g_buffer.data() + g_words[static_cast<size_t>(mid)]);
        if (c == 0)
            return TRUE;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return FALSE;
}

void FreeStopWords() {
    g_buffer.clear();
    g_words.clear();
    g_fileHash = 0;
}

uint32_t StopWordsFileHash() {
    return g_fileHash;
}
