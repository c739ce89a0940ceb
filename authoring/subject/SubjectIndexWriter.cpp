#include "authoring/subject/SubjectIndexWriter.h"

#include <algorithm>
#include <cstring>

#include "authoring/common/FrontCoding.h"
#include "authoring/common/PutBytes.h"
#include "search/subject/SubjectQuery.h"
#include "search/subject/SubjectRecord.h"

namespace ov::authoring {

namespace {

// A record must leave room for the padding and marker that may follow it
// inside its own length when the next record starts a block.
constexpr size_t kMaxRecord = 32767 - kSubjectBlock - kSubjectMarkerLength;

bool Fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return false;
}

bool HoldsNul(const std::string& s) {
    return s.find('\0') != std::string::npos;
}

} // namespace

std::string SubjectKeyOf(const std::string& display) {
    return NormaliseSubjectQuery(display).text;
}

bool BuildSubjectIndex(std::vector<SubjectHeadingSource> headings, SubjectIndexBytes& out,
                       std::string* error) {
    out = SubjectIndexBytes{};
    // Records.
    struct Record {
        std::string key, bytes;
    };
    std::vector<Record> records;
    records.reserve(headings.size());
    for (SubjectHeadingSource& h : headings) {
        std::string key = h.key.empty() ? SubjectKeyOf(h.display) : h.key;
        for (char& c : key)
            c = SubjectUpper(c);
        const std::string name = "the heading \"" + h.display + "\"";
        if (key.empty())
            return Fail(error, name + " has no key");
        if (h.entries.size() > 255)
            return Fail(error, name + " has more than 255 entries");
        if (HoldsNul(key) || HoldsNul(h.display))
            return Fail(error, name + " holds a NUL character");
        std::string r(kSubjectHeader, '\0');
        r[4] = static_cast<char>(h.flags);
        r[5] = static_cast<char>(h.entries.size());
        r += key;
        r += '\0';
        r += h.display;
        r += '\0';
        for (const SubjectEntrySource& e : h.entries) {
            if (HoldsNul(e.text))
                return Fail(error, name + " has an entry holding a NUL character");
            PutU32(r, e.key);
            PutU32(r, e.location);
            r += '\0';
            r += static_cast<char>(e.note);
            r += e.text;
            r += '\0';
        }
        if (r.size() > kMaxRecord)
            return Fail(error, name + " makes a record of " + std::to_string(r.size()) +
                                   " bytes; at most " + std::to_string(kMaxRecord) + " fit");
        if (r.find(kSubjectMarker) != std::string::npos)
            return Fail(error, name + " holds the text " + kSubjectMarker);
        r[0] = static_cast<char>(r.size() & 0xFF);
        r[1] = static_cast<char>(r.size() >> 8);
        records.push_back({std::move(key), std::move(r)});
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.key < b.key; });

    // Blocks: the first record that begins in a block has the marker right
    // before it, inside the length of the record before (which so covers the
    // padding too); a reading from any block finds the marker, then the chain.
    std::string& s = out.records;
    std::vector<long> firstInBlock; // record index beginning first in each block, -1 none
    size_t prevStart = 0;
    auto blockOf = [](size_t at) { return at / kSubjectBlock; };
    auto place = [&](const std::string& bytes, long index) {
        size_t at = s.size();
        const bool first = index == 0 && s.empty();
        if (first || blockOf(at) != blockOf(prevStart)) {
            // The marker and the record's start lie in one block.
            if (at % kSubjectBlock + kSubjectMarkerLength >= kSubjectBlock)
                at = (blockOf(at) + 1) * kSubjectBlock;
            s.resize(at, '\0');
            s += kSubjectMarker;
            at = s.size();
            if (!first) {
                const size_t grown = at - prevStart;
                s[prevStart] = static_cast<char>(grown & 0xFF);
                s[prevStart + 1] = static_cast<char>(grown >> 8);
            }
        }
        if (firstInBlock.size() <= blockOf(at))
            firstInBlock.resize(blockOf(at) + 1, -1);
        if (firstInBlock[blockOf(at)] < 0)
            firstInBlock[blockOf(at)] = index;
        s += bytes;
        prevStart = at;
    };
    for (size_t i = 0; i < records.size(); ++i)
        place(records[i].bytes, static_cast<long>(i));
    // The chain ends with a length of 0.
    place(std::string(2, '\0'), static_cast<long>(records.size()));
    s.resize((s.size() + kSubjectBlock - 1) / kSubjectBlock * kSubjectBlock, '\0');

    // The master: each block's first key is the key a reading from it meets first.
    const size_t blocks = s.size() / kSubjectBlock;
    firstInBlock.resize(blocks, -1);
    std::vector<std::string> keys(blocks);
    long next = static_cast<long>(records.size());
    for (size_t b = blocks; b-- > 0;) {
        if (firstInBlock[b] >= 0)
            next = firstInBlock[b];
        const long use =
            next < static_cast<long>(records.size()) ? next : static_cast<long>(records.size()) - 1;
        keys[b] = use >= 0 ? records[static_cast<size_t>(use)].key : std::string();
    }
    out.master = FrontCodeKeys(keys);
    out.headings = records.size();
    out.blocks = blocks;
    return true;
}

} // namespace ov::authoring
