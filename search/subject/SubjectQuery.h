#pragma once
// The forms of a topic query the subject index compares with its headings:
// the normalised query (upper case, plurals and punctuation folded, a
// leading article and a JR or SR suffix taken off) and its inverted form
// ("BATTLE OF HASTINGS" is looked for as "HASTINGS, BATTLE OF").
#include <string>

enum SubjectSuffix { kSuffixJr = 0, kSuffixSr = 1, kSuffixNone = 2 };

struct SubjectQueryForm {
    std::string text;         // the normalised query
    bool comma = false;       // a comma stayed: the reader typed the inverted form
    int suffix = kSuffixNone; // the JR or SR that was taken off
};

// Normalises a query in place (the text after a "[" goes).
SubjectQueryForm NormaliseSubjectQuery(const std::string& query);

// The inverted form of a normalised query without a comma; false when it has
// none (one word, a name and its numeral such as "HENRY VIII", or a last word
// that is a particle).
bool MakeInvertedForm(const std::string& normalised, std::string& inverted);

// The bracket text of a query ("MERCURY [PLANET]" gives "PLANET"): upper
// case, up to its closing bracket; empty when the query has none.
std::string SubjectBracketText(const std::string& query);

// The characters the index counts as letters (ASCII and the letters of
// Windows-1252), and its upper case.
bool IsSubjectLetter(unsigned char c);
char SubjectUpper(char c);
