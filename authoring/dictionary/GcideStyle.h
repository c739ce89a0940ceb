#pragma once
// One definition of the collaborative dictionary as dictd serves it, turned
// into a styled entry of the definitions file: the headword in bold, the
// pronunciation and etymology plain, the part of speech italic, sense
// numbers and notes bold, cross-references italic. The source's hard line
// breaks are joined into one line per paragraph, so that the panes wrap them
// to their own width; sub-senses and quotations are indented; the per-sense
// source notes ("[1913 Webster]") are left out.
#include <string>
#include <string_view>

namespace ov::authoring {

struct StyledEntry {
    std::string headword; // as the entry shows it
    std::string text;     // lines joined by line feeds, the first with the entry mark
};

// fallback: the headword when the text does not begin with one.
StyledEntry StyleDictdDefinition(std::string_view definition, std::string_view fallback);

} // namespace ov::authoring
