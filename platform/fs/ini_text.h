#pragma once
// The text of an INI file as lines, so that a write changes only the line it
// must and keeps comments, blank lines, line ends and the order of everything
// else byte for byte. Shared by the drive table and the profile functions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

class IniText {
public:
    IniText() = default;
    static IniText Parse(std::string_view text);
    std::string Serialize() const;

    // Sections and keys match without regard to case and to blanks around
    // them; the first of two equal sections or keys is the one that counts.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    // key=value pairs of a section as they stand ("key=value", trimmed).
    std::vector<std::string> SectionLines(std::string_view section) const;
    bool HasSection(std::string_view section) const;

    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Adds an empty section at the end unless it exists.
    void AddSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

private:
    struct Line {
        std::string text;    // the line as read, without its line end
        std::string end;     // its line end as read ("" for a last line without one)
        std::string section; // for a section header: its name
        std::string key;     // for a key line: its trimmed key
        std::string value;   // for a key line: its trimmed value
        enum Kind { Other, Header, Entry } kind = Other;
    };
    // Index of the header line of a section, or -1.
    int FindSection(std::string_view section) const;
    // One past the last line that belongs to the section starting at header.
    size_t SectionEnd(size_t header) const;
    std::vector<Line> m_lines;
    std::string m_lineEnd = "\r\n"; // of new lines: the file's own, CR LF for a new file
};

// Comparison of Windows-1252 text without regard to case, as the system's
// profile and file names compare.
bool EqualNoCase(std::string_view a, std::string_view b);
char UpperCp1252(char c);
std::string Trim(std::string_view s);
std::string_view TrimView(std::string_view s);

} // namespace pl
