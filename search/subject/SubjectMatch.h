#pragma once
// How a heading key compares with a topic query: as typed (the direct
// comparison) or in inverted form (word by word, with initials and
// abbreviations after the comma). A match has a category (1 best, 3 worst)
// and a subcategory (0, or the plural ending that was skipped: 1 "S", 2
// "ES", 3 "SES").
#include <cstdint>
#include <string>

struct SubjectMatch {
    bool matched = false;
    int category = 1;
    int subcategory = 0;
    bool plural = false;  // a plural ending was skipped
    bool hyphen = false;  // a hyphen was skipped
    bool inexact = false; // the inverted form matched only in part
};

// The normalised query q against a heading key (NUL-terminated) of a record
// with these flags.
SubjectMatch CompareDirect(const std::string& q, const char* key, uint8_t flags);
// The inverted query inv (it holds a comma) against a heading key.
SubjectMatch CompareInverted(const std::string& inv, const char* key, uint8_t flags);
