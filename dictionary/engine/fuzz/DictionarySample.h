#pragma once
// A small dictionary written by the real writer: the fuzz targets put the
// fuzzed file beside the other two of it, and the seeds start from it.
#include <string>
#include <vector>

#include "authoring/dictionary/DictionaryWriter.h"

inline ov::authoring::DictionaryFiles SampleDictionary() {
    std::vector<std::string> entries;
    std::vector<ov::authoring::DictionaryKeyRef> keys;
    const char* words[] = {"a",     "aback", "babies",   "baby", "box",  "cat",
                           "catch", "hope",  "sea lion", "walk", "wish", "zebra"};
    for (const char* w : words) {
        keys.push_back({w, entries.size()});
        entries.push_back(ov::authoring::EntryFirstLine(w, ", n. \xB6[L.]\xB4") + "\n\tThe " + w +
                          "; see {" + w +
                          "}.\n\xB5"
                          "1.\xB4 again");
    }
    for (int i = 0; i < 200; ++i) {
        const std::string w = "word" + std::to_string(i);
        keys.push_back({w, entries.size()});
        entries.push_back(ov::authoring::EntryFirstLine(w, ", v.") + "\nx");
    }
    return ov::authoring::BuildDictionaryFiles(entries, keys, 4);
}
