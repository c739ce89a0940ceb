#pragma once
// The look-up in a master index: the keys of entries 0 to lastEntry are the
// first keys of the pages of a sorted list, and a key's records lie in the
// pages whose keys come around it. Both the keyword and the subject index
// read their pages through this one search; each widens the span its own way.

struct PageSpan {
    long first = 0;        // the lowest entry of the run of keys not above the key
    long last = 0;         // the first entry whose key is above the key, else lastEntry
    bool aboveAll = false; // no key is above the key and the last one is below it
};

// compare(n): the key against entry n's key, negative when the key sorts first.
// lastEntry >= 0.
template <class Compare> PageSpan FindPageSpan(long lastEntry, const Compare& compare) {
    long lo = 0, hi = lastEntry, mid = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        const int c = compare(mid);
        if (c == 0)
            break;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    PageSpan span;
    span.last = -1;
    for (long j = mid; j <= lastEntry; ++j)
        if (compare(j) < 0) {
            span.last = j;
            break;
        }
    if (span.last < 0) {
        // No key lies above: the run ends at the last page, and keys equal to
        // the key there (a prefix at the end of the list) count too.
        span.last = lastEntry;
        span.aboveAll = compare(lastEntry) > 0;
    }
    span.first = span.last;
    while (span.first > 0 && compare(span.first - 1) <= 0)
        --span.first;
    return span;
}
