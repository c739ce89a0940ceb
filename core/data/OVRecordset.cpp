/*
 * Finds the first record that begins with a prefix in a set sorted by its key text. SeekPrefix
 * guesses a start from the initial letter, steps outward in windows of 1000 records until the
 * place is enclosed, bisects the window and then walks back to the first match. The local position
 * mirrors the record set's cursor, so each move must update both. A derived class supplies the key
 * of the current record and keeps m_nRecordCount right.
 */
#include "core/data/OVRecordset.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COVRecordset, CXRecordset)

namespace {

// The share of keys that sort before each initial letter A to Z.
const double kLetterFractions[26] = {0.0,    0.0675, 0.1454, 0.2367, 0.2749, 0.3059, 0.3483,
                                     0.3948, 0.4433, 0.4678, 0.4859, 0.5052, 0.5511, 0.6274,
                                     0.6588, 0.677,  0.7461, 0.7496, 0.7881, 0.8825, 0.9284,
                                     0.9377, 0.9541, 0.9902, 0.991,  0.9962};

unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

// The prefix against the key's first characters, folded the way the
// database sorts its text.
int ComparePrefix(const CString& prefix, const CString& key) {
    // The result is negative when the prefix sorts before the key and 0 when the key begins with
    // it. A key that ends early sorts first: "abc" against "ab" gives 1. An empty prefix matches
    // every key.
    const int n = prefix.GetLength();
    const int m = std::min(n, key.GetLength());
    LPCTSTR p = prefix, k = key;
    for (int i = 0; i < m; ++i) {
        const unsigned char a = Fold(p[i]), b = Fold(k[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return m < n ? 1 : 0;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

} // namespace

int COVRecordset::SeekPrefix(LPCTSTR pszPrefix) {
    const CString prefix = pszPrefix ? pszPrefix : "";
    const long count = m_nRecordCount;
    // Record numbers start at 1, so 0 is free to mean a closed or empty set.
    if (!IsOpen() || count <= 0)
        return 0;
    long pos = GetAbsolutePosition();
    if (pos < 0) {
        MoveFirst();
        pos = 0;
    }
    auto moveTo = [&](long target) {
        if (target != pos)
            Move(target - pos);
        pos = target;
    };
    int c = ComparePrefix(prefix, GetKeyText());

    // Jump to where the initial letter's keys begin.
    if (c != 0) {
        const CString key = GetKeyText();
        if (key.IsEmpty() || Upper(prefix[0]) != Upper(key[0])) {
            // The prefix has a first character here, since an empty one would have compared equal.
            // Digits and other characters below "A" use the share of "A" and go to position 0.
            int i = Upper(prefix[0]) - 'A';
            if (i < 0)
                i = 0;
            // Past "Z" the table has no share: no jump then.
            if (i < 26) {
                // With 1000 records the prefix "b" goes to position 67, from 1000 * 0.0675.
                moveTo(std::min(static_cast<long>(count * kLetterFractions[i]), count - 1));
                c = ComparePrefix(prefix, GetKeyText());
            }
        }
    }

    long lo = pos, hi = pos;
    if (c < 0) {
        hi = pos;
        lo = std::max(pos - 1000, 0L);
        while (lo < hi) {
            moveTo(lo);
            c = ComparePrefix(prefix, GetKeyText());
            if (c >= 0)
                break;
            hi = lo;
            lo = std::max(lo - 1000, 0L);
        }
    } else if (c > 0) {
        // The current record is already ruled out, so the window starts after it; its last record
        // is tested to see whether the window reaches far enough.
        lo = pos + 1;
        hi = std::min(lo + 1000, count);
        while (lo < hi) {
            moveTo(hi - 1);
            c = ComparePrefix(prefix, GetKeyText());
            if (c <= 0)
                break;
            lo = hi;
            hi = std::min(hi + 1000, count);
        }
    }

    // The candidates are lo up to but not including hi. The loop may stop on any record of a run
    // of matches.
    while (c != 0 && lo < hi) {
        const long mid = (lo + hi) / 2;
        moveTo(mid);
        c = ComparePrefix(prefix, GetKeyText());
        if (c < 0)
            hi = mid;
        else if (c > 0)
            lo = mid + 1;
    }

    if (c == 0) {
        // Back to the first record that begins with the prefix.
        Move(-1);
        --pos;
        while (!IsBOF() && ComparePrefix(prefix, GetKeyText()) == 0) {
            Move(-1);
            --pos;
        }
        ++pos;
    }
    return static_cast<int>(pos + 1);
}
