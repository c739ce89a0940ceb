/*
 * Turns heading text, or a list of article titles, into the SubjectHeadingSource list that the
 * index writer takes. ReadSubjectHeadings loads a file and hands it to ParseSubjectHeadings, which
 * goes line by line: a "heading" line appends a heading, and the other tags change the last one
 * appended, so their order in the text matters. The first mistake throws and no list comes back.
 * GenerateSubjectHeadings skips the text and draws its headings from a seeded generator.
 */
#include "authoring/subject/SubjectCorpus.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "search/subject/SubjectRecord.h"

namespace ov::authoring {

namespace {

// Only spaces and tabs go; a carriage return is taken off by the parser.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Takes digits only, so a sign or a blank is refused. The limit of 10 digits keeps strtoull from
// overflowing, and it counts leading zeros too. v is also written when the number is above hi, so
// use it only after true.
bool WholeNumber(const std::string& s, unsigned long long hi, unsigned long long& v) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 10)
        return false;
    v = std::strtoull(s.c_str(), nullptr, 10);
    return v <= hi;
}

// 0 means the word is unknown, and the caller then tries it as a number.
uint8_t FlagOf(const std::string& word) {
    if (word == "boost")
        return kSubjectBoost;
    if (word == "nobonus")
        return kSubjectNoBonus;
    if (word == "senior")
        return kSubjectSeniorOnly;
    if (word == "junior")
        return kSubjectJuniorOnly;
    if (word == "noplural")
        return kSubjectNoPlural;
    if (word == "preferred")
        return kSubjectPreferred;
    return 0;
}

} // namespace

std::vector<SubjectHeadingSource> ParseSubjectHeadings(const std::string& text,
                                                       const std::string& name) {
    std::vector<SubjectHeadingSource> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Always throws, so the code after a call to it can rely on the condition tested. It reads
    // number by reference and so names the current line.
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(name + " line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        // Only the first colon divides: "heading: Mars: the planet" has the text "Mars: the
        // planet".
        const size_t colon = t.find(':');
        if (colon == std::string::npos)
            fail("a line is \"tag: text\"");
        const std::string tag = Trim(t.substr(0, colon)), value = Trim(t.substr(colon + 1));
        if (tag == "heading") {
            if (value.empty())
                fail("a heading needs its text");
            // The empty key stays empty unless a "key" line follows; BuildSubjectIndex then
            // derives it from the display text.
            out.push_back(SubjectHeadingSource{value, "", 0, {}});
            continue;
        }
        if (out.empty())
            fail("\"" + tag + "\" before the first heading");
        // Valid for this one line of input; the next heading may move the vector's elements.
        SubjectHeadingSource& h = out.back();
        if (tag == "key") {
            h.key = value;
        } else if (tag == "flags") {
            // Words and numbers from 0 to 255 can be mixed, and several "flags" lines add up,
            // since bits are only ever set.
            std::istringstream words(value);
            for (std::string w; words >> w;) {
                const uint8_t f = FlagOf(w);
                unsigned long long v = 0;
                if (f)
                    h.flags |= f;
                else if (WholeNumber(w, 255, v))
                    h.flags |= static_cast<uint8_t>(v);
                else
                    fail("unknown flag \"" + w + "\"");
            }
        } else if (tag == "entry") {
            std::istringstream words(value);
            std::string rinText;
            // With an empty value rinText stays empty, which WholeNumber refuses. The limit is 24
            // bits because larger keys mark cross-references, and 0 marks a sub-heading line.
            words >> rinText;
            unsigned long long rin = 0, section = 0, note = 0;
            if (!WholeNumber(rinText, 0xFFFFFF, rin) || rin == 0)
                fail("an entry starts with the article's RIN, 1 to 16777215");
            std::string rest;
            std::getline(words, rest);
            rest = Trim(rest);
            // Takes options off the front until a word is not one: "section=2 note=14 Lava" leaves
            // "Lava". A value out of range, such as note=19, also ends the loop and stays in the
            // title.
            for (;;) {
                const size_t sp = rest.find(' ');
                const std::string w = rest.substr(0, sp);
                unsigned long long v = 0;
                if (w.rfind("section=", 0) == 0 && WholeNumber(w.substr(8), 255, v))
                    section = v;
                else if (w.rfind("note=", 0) == 0 && WholeNumber(w.substr(5), 18, v))
                    note = v;
                else
                    break;
                rest = sp == std::string::npos ? std::string() : Trim(rest.substr(sp));
            }
            if (rest.empty())
                fail("an entry needs the article's title");
            // The section fills the low byte of the location; the other bits are 0.
            h.entries.push_back(SubjectEntrySource{static_cast<uint32_t>(rin),
                                                   static_cast<uint32_t>(section & 0xFF),
                                                   static_cast<uint8_t>(note), rest});
        } else if (tag == "subheading" || tag == "see" || tag == "see also" || tag == "xref") {
            if (value.empty())
                fail("\"" + tag + "\" needs its text");
            // These lines carry a marker where an article has its RIN.
            const uint32_t key = tag == "subheading" ? kSubjectSubHeading
                                 : tag == "see"      ? kSubjectSee
                                 : tag == "see also" ? kSubjectSeeAlso
                                                     : kSubjectCrossPlain;
            h.entries.push_back(SubjectEntrySource{key, 0, 0, value});
        } else {
            fail("unknown tag \"" + tag + "\"");
        }
    }
    return out;
}

std::vector<SubjectHeadingSource> ReadSubjectHeadings(const std::string& hostPath) {
    // Binary mode keeps the bytes as they are; the parser deals with CR LF itself.
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + hostPath);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSubjectHeadings(text.str(), hostPath);
}

std::vector<SubjectHeadingSource>
GenerateSubjectHeadings(const std::vector<TitledArticle>& articles, uint32_t seed) {
    std::vector<SubjectHeadingSource> out;
    // Also keeps the remainder by articles.size() below from dividing by zero.
    if (articles.empty())
        return out;
    // The standard fixes this generator's sequence, so a seed gives the same headings everywhere.
    // Adding, dropping or moving a draw changes what follows it.
    std::mt19937 rng(seed);
    auto entry = [](const TitledArticle& a) { return SubjectEntrySource{a.rin, 0, 0, a.title}; };
    for (size_t i = 0; i < articles.size(); ++i) {
        const TitledArticle& a = articles[i];
        SubjectHeadingSource h{a.title, "", 0, {entry(a)}};
        const int others = static_cast<int>(rng() % 6);
        // Picks may repeat or hit the article itself.
        for (int k = 0; k < others; ++k)
            h.entries.push_back(entry(articles[rng() % articles.size()]));
        // Position 1 exists because the heading's own article is already in place. Key 0 makes
        // this a sub-heading line.
        if (rng() % 7 == 0)
            h.entries.insert(h.entries.begin() + 1, SubjectEntrySource{0, 0, 0, "Related topics"});
        if (rng() % 5 == 0)
            h.flags |= kSubjectPreferred;
        if (rng() % 9 == 0)
            h.flags |= kSubjectBoost;
        out.push_back(std::move(h));
        // "KALO MIREN" is also filed as "MIREN, KALO".
        const size_t sp = a.title.rfind(' ');
        // A title without a space makes no draw here. With three words, "A B C" becomes "C, A B".
        if (sp != std::string::npos && rng() % 2 == 0) {
            const std::string inverted = a.title.substr(sp + 1) + ", " + a.title.substr(0, sp);
            out.push_back(SubjectHeadingSource{inverted, "", kSubjectNoBonus, {entry(a)}});
        }
        if (rng() % 11 == 0)
            out.push_back(SubjectHeadingSource{
                a.title + " [see]", "", 0, {SubjectEntrySource{kSubjectSee, 0, 0, a.title}}});
    }
    return out;
}

} // namespace ov::authoring
