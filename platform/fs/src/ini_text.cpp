/*
 * Holds INI text as a flat list of lines, each with its raw text and its own line end, so that
 * Serialize gives back unedited lines as they were read. Parse also stores the trimmed section,
 * key and value, and the lookups compare these without regard to case. A section is the run of
 * lines from its header to the next header; FindSection and SectionEnd give its bounds to the
 * reading and editing methods. Names and values are compared and cased as Windows-1252 bytes.
 */
#include "platform/fs/ini_text.h"

namespace pl {

char UpperCp1252(char c) {
    // Unsigned, since a plain char may be negative from 0x80 up and would fail the range tests.
    // 0xE9 becomes 0xC9; 0xF7 is the division sign, which has no upper case.
    auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 32);
    // Latin-1 lower-case letters and the three of the 0x80 row.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<char>(u - 32);
    if (u == 0x9A || u == 0x9C || u == 0x9E)
        return static_cast<char>(u - 16);
    // Its capital lies outside the 32 step: 0xFF - 32 would be 0xDF, another letter.
    if (u == 0xFF)
        return static_cast<char>(0x9F);
    return c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Upper-casing maps one byte to one byte, so texts of different length could be ruled out
    // above.
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperCp1252(a[i]) != UpperCp1252(b[i]))
            return false;
    return true;
}

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The result points into the caller's text and must not outlive it. For text of blanks only, b
// reaches e and the result is empty.
std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string Trim(std::string_view s) {
    return std::string(TrimView(s));
}

IniText IniText::Parse(std::string_view text) {
    IniText ini;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        Line line;
        line.end = end < text.size() ? "\n" : "";
        if (!raw.empty() && raw.back() == '\r') {
            // The '\r' moves from the text into the line end, so "a=1\r\n" is kept as "a=1" and
            // "\r\n".
            raw.remove_suffix(1);
            line.end = end < text.size() ? "\r\n" : "\r";
        }
        if (ini.m_lines.empty() && !line.end.empty() && line.end != "\r")
            ini.m_lineEnd = line.end; // new lines follow the file's first
        // Without a final '\n', end is the text's size and pos goes one past it, which ends the
        // loop. Text that ends in '\n' gets no extra empty line.
        pos = end + 1;

        line.text = std::string(raw);
        std::string t = Trim(raw);
        if (!t.empty() && t[0] == '[') {
            // The first ']' closes the name and what follows it stays only in the raw text.
            // Without a ']' the rest of the line is the name.
            size_t close = t.find(']');
            line.kind = Line::Header;
            line.section =
                Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        } else if (!t.empty() && t[0] != ';') {
            // Split at the first '=', so "a=b=c" has the key "a" and the value "b=c". A line
            // without one is kept as text and no lookup finds it.
            size_t eq = t.find('=');
            if (eq != std::string::npos) {
                line.kind = Line::Entry;
                line.key = Trim(std::string_view(t).substr(0, eq));
                line.value = Trim(std::string_view(t).substr(eq + 1));
            }
        }
        ini.m_lines.push_back(std::move(line));
    }
    return ini;
}

std::string IniText::Serialize() const {
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        out += l.text;
        // Only the file's last line may go without an end; a line that was
        // last and has lines after it now gets one.
        out += l.end.empty() && i + 1 < m_lines.size() ? m_lineEnd : l.end;
    }
    return out;
}

// Answers the index of the first header that matches, or -1. When a section appears twice, the
// lookups and edits use the first.
int IniText::FindSection(std::string_view section) const {
    // Names are stored trimmed, so a lookup is trimmed too, as Windows does.
    section = TrimView(section);
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Header && EqualNoCase(m_lines[i].section, section))
            return static_cast<int>(i);
    return -1;
}

// One past the section's last line, which is the next header or the end of the list.
size_t IniText::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Header)
        ++i;
    return i;
}

bool IniText::HasSection(std::string_view section) const {
    return FindSection(section) >= 0;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view key) const {
    int h = FindSection(section);
    if (h < 0)
        return std::nullopt;
    // Keys are stored trimmed. An entry "key=" answers an empty string, while a missing key
    // answers nothing.
    key = TrimView(key);
    for (size_t i = h + 1, e = SectionEnd(h); i < e; ++i)
        if (m_lines[i].kind == Line::Entry && EqualNoCase(m_lines[i].key, key))
            return m_lines[i].value;
    return std::nullopt;
}

std::vector<std::string> IniText::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& l : m_lines) {
        if (l.kind != Line::Header)
            continue;
        // Names that differ only in case count as one and the first spelling is kept: [Video] and
        // [VIDEO] give "Video".
        bool seen = false;
        for (const auto& n : names)
            seen = seen || EqualNoCase(n, l.section);
        if (!seen)
            names.push_back(l.section);
    }
    return names;
}

std::vector<std::string> IniText::KeyNames(std::string_view section) const {
    std::vector<std::string> keys;
    int h = FindSection(section);
    if (h < 0)
        return keys;
    for (size_t i = h + 1, e = SectionEnd(h); i < e; ++i) {
        if (m_lines[i].kind != Line::Entry)
            continue;
        bool seen = false;
        for (const auto& k : keys)
            seen = seen || EqualNoCase(k, m_lines[i].key);
        if (!seen)
            keys.push_back(m_lines[i].key);
    }
    return keys;
}

std::vector<std::string> IniText::SectionLines(std::string_view section) const {
    std::vector<std::string> lines;
    int h = FindSection(section);
    if (h < 0)
        return lines;
    // Rebuilt from the trimmed parts, so "a = 1" comes out as "a=1". Repeated keys are all listed,
    // unlike in KeyNames.
    for (size_t i = h + 1, e = SectionEnd(h); i < e; ++i)
        if (m_lines[i].kind == Line::Entry)
            lines.push_back(m_lines[i].key + "=" + m_lines[i].value);
    return lines;
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    Line entry;
    entry.kind = Line::Entry;
    entry.key = Trim(key);
    // Blanks around the value are dropped here, as Parse would drop them on reading the text back.
    entry.value = Trim(value);
    entry.text = entry.key + "=" + entry.value;
    entry.end = m_lineEnd;

    key = TrimView(key);
    int h = FindSection(section);
    if (h < 0) {
        Line header;
        header.kind = Line::Header;
        header.section = Trim(section);
        header.text = "[" + header.section + "]";
        header.end = m_lineEnd;
        // A new section goes to the end of the list. If the line before it had no line end,
        // Serialize adds one.
        m_lines.push_back(std::move(header));
        m_lines.push_back(std::move(entry));
        return;
    }
    size_t e = SectionEnd(h);
    size_t last = h; // the new key goes after the section's last entry, before blank lines
    for (size_t i = h + 1; i < e; ++i) {
        if (m_lines[i].kind == Line::Entry && EqualNoCase(m_lines[i].key, key)) {
            // The file's spelling of the key and its line end are kept, but blanks around the '='
            // are not: setting "KEY" to 2 over "Key = 1" writes "Key=2".
            entry.key = m_lines[i].key;
            entry.text = entry.key + "=" + entry.value;
            entry.end = m_lines[i].end;
            m_lines[i] = std::move(entry);
            return;
        }
        // Comment lines count too. With the header at 2, entries at 3 and 4, a blank line at 5 and
        // the next header at 6, last is 4 and the new entry goes in at 5. A section without lines
        // takes it right below the header.
        if (!Trim(m_lines[i].text).empty())
            last = i;
    }
    m_lines.insert(m_lines.begin() + static_cast<long>(last + 1), std::move(entry));
}

void IniText::AddSection(std::string_view section) {
    if (FindSection(section) >= 0)
        return;
    Line header;
    header.kind = Line::Header;
    header.section = Trim(section);
    header.text = "[" + header.section + "]";
    header.end = m_lineEnd;
    m_lines.push_back(std::move(header));
}

bool IniText::DeleteKey(std::string_view section, std::string_view key) {
    int h = FindSection(section);
    if (h < 0)
        return false;
    key = TrimView(key);
    for (size_t i = h + 1, e = SectionEnd(h); i < e; ++i) {
        if (m_lines[i].kind == Line::Entry && EqualNoCase(m_lines[i].key, key)) {
            // Removes the first match only; a later entry of the same key stays and is the one Get
            // then finds.
            m_lines.erase(m_lines.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool IniText::DeleteSection(std::string_view section) {
    int h = FindSection(section);
    if (h < 0)
        return false;
    // Takes the header and everything up to the next header, comments and blank lines included.
    m_lines.erase(m_lines.begin() + h, m_lines.begin() + static_cast<long>(SectionEnd(h)));
    return true;
}

} // namespace pl
