#pragma once
// The subject headings of a corpus, as we write them:
//
//   heading: Volcanoes                 starts a heading (its display text)
//   key: VOLCANO                       the stored key (default: the display normalised)
//   flags: preferred noplural          boost nobonus senior junior noplural preferred
//   entry: 100004 Volcano              an article: RIN, then its title
//   entry: 100005 section=2 note=14 Lava   the passage's section and a media note
//   subheading: Rocks of the floor     a sub-heading line
//   see: Obsidian                      "See Obsidian"
//   see also: Lava                     "See also Lava"
//   xref: Magma                        a cross-reference without a prefix
//
// Blank lines and lines starting with '#' are left out. Headings of a
// generated corpus are made from its titles.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "authoring/subject/SubjectIndexWriter.h"

namespace ov::authoring {

// Throws std::runtime_error naming the file and the line of a mistake.
std::vector<SubjectHeadingSource> ParseSubjectHeadings(const std::string& text,
                                                       const std::string& name = "headings");
std::vector<SubjectHeadingSource> ReadSubjectHeadings(const std::string& hostPath);

struct TitledArticle {
    uint32_t rin = 0;
    std::string title;
};

// A heading for every title (filed under it: the article and a few others),
// the inverted form of every title of two words or more, and now and then a
// heading that only refers to another.
std::vector<SubjectHeadingSource>
GenerateSubjectHeadings(const std::vector<TitledArticle>& articles, uint32_t seed = 1);

} // namespace ov::authoring
