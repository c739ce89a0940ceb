/*
 * Makes pseudo-random place records for the list tests. The same seed gives the same records, and
 * titles that differ only in case count as duplicates, so a sort that ignores case has no ties.
 */
#include "ui/lists/tests/ListDataFixtures.h"

#include <cctype>
#include <random>
#include <set>

namespace ovlists {

std::vector<ov::authoring::ListRecord> GeneratedPlaces(int n, unsigned seed) {
    static const char* const syllables[] = {"ka", "mi", "ro", "an", "be", "al", "ab", "to",
                                            "sa", "el", "ur", "qi", "zo", "de", "ny", "o"};
    std::mt19937 rng(seed);
    std::set<std::string> seen;
    std::vector<ov::authoring::ListRecord> out;
    while (static_cast<int>(out.size()) < n) {
        std::string title;
        // One to three words, each of one to four syllables, with about half of the words
        // capitalised.
        const int words = 1 + static_cast<int>(rng() % 3);
        for (int w = 0; w < words; ++w) {
            if (w)
                title += ' ';
            const size_t start = title.size();
            const int parts = 1 + static_cast<int>(rng() % 4);
            for (int p = 0; p < parts; ++p)
                title += syllables[rng() % 16];
            if (rng() % 2)
                title[start] =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(title[start])));
        }
        std::string folded = title;
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A repeated title is dropped before anything is stored, so out.size() stands still and
        // the values run 1000, 1001, 1002 without gaps. The loop goes on until n distinct titles
        // exist.
        if (!seen.insert(folded).second)
            continue;
        ov::authoring::ListRecord r;
        r.code = "P";
        r.value = 1000 + static_cast<long>(out.size());
        r.code2 = "X";
        r.number1 = static_cast<long>(rng() % 1000);
        r.number2 = -static_cast<long>(rng() % 1000);
        r.number3 = static_cast<long>(out.size());
        r.title = title;
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace ovlists
