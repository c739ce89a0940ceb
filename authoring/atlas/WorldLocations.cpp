/*
 * Builds the tree of regions, countries and cities from the location XML, and separately converts
 * UTF-8 names to Windows-1252. Scanner walks the text tag by tag from a single position;
 * ParseWorldLocations keeps a stack of the open elements it knows, and the top of it decides what
 * a name or coordinates belong to. A city is gathered on its own and joins the last country only
 * at its end tag, once it has a name and coordinates. Broken nesting throws with the file name and
 * line, while unknown elements are passed over.
 */
#include "authoring/atlas/WorldLocations.h"

#include "platform/base/cp1252.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ov::authoring {
namespace {

// Works in one pass and never rereads what it wrote, so "&amp;lt;" ends as "&lt;" and not as "<".
// A reference it cannot resolve stays as written.
std::string Unescape(const std::string& s) {
    static const struct {
        const char* entity;
        char c;
    } kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        bool done = false;
        if (s[i] == '&' && i + 2 < s.size() && s[i + 1] == '#') {
            const size_t semi = s.find(';', i);
            const bool hex = s[i + 2] == 'x';
            char* end = nullptr;
            const std::string digits = semi == std::string::npos
                                           ? ""
                                           : s.substr(i + (hex ? 3 : 2), semi - i - (hex ? 3 : 2));
            const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            // The digits must be used up and the value lie within Unicode: "&#252;" and "&#xFC;"
            // both give U+00FC. Setting i to the semicolon lets the loop step past it.
            if (!digits.empty() && !*end && cp > 0 && cp < 0x110000) {
                const char32_t c = static_cast<char32_t>(cp);
                pl::AppendUtf8(out, c);
                i = semi;
                continue;
            }
        }
        if (s[i] == '&')
            for (const auto& e : kEntities) {
                const std::string_view ent(e.entity);
                if (s.compare(i, ent.size(), ent) == 0) {
                    out += e.c;
                    i += ent.size() - 1;
                    done = true;
                    break;
                }
            }
        if (!done)
            out += s[i];
    }
    return out;
}

// A walk over the elements: tag names with their text, comments skipped.
class Scanner {
public:
    // Keeps a reference to the XML, which must outlive the scanner; the name is copied and serves
    // only the messages.
    Scanner(const std::string& xml, const std::string& name) : m_xml(xml), m_name(name) {}
    // The next tag ("region", "/region", "_name" ...), or "" at the end.
    std::string NextTag() {
        for (;;) {
            const size_t lt = m_xml.find('<', m_at);
            if (lt == std::string::npos)
                return "";
            if (m_xml.compare(lt, 4, "<!--") == 0) {
                const size_t end = m_xml.find("-->", lt);
                if (end == std::string::npos)
                    Fail("a comment that does not end");
                m_at = end + 3;
                continue;
            }
            const size_t gt = m_xml.find('>', lt);
            if (gt == std::string::npos)
                Fail("a tag that does not end");
            // The position moves past the tag before the tag is judged, so that Text can start at
            // the element's content.
            m_at = gt + 1;
            if (m_xml[lt + 1] == '?' || m_xml[lt + 1] == '!')
                continue;
            size_t nameEnd = lt + 1;
            while (nameEnd < gt && m_xml[nameEnd] != ' ' && m_xml[nameEnd] != '/' &&
                   m_xml[nameEnd] != '\t' && m_xml[nameEnd] != '\n')
                ++nameEnd;
            // In an end tag the loop above stops at once on the slash, so the name is taken up to
            // the '>' instead, as in "/region".
            if (m_xml[lt + 1] == '/')
                nameEnd = gt;
            m_selfClosing = m_xml[gt - 1] == '/';
            return m_xml.substr(lt + 1, nameEnd - lt - 1);
        }
    }
    bool SelfClosing() const { return m_selfClosing; }
    // The text up to the element's end tag.
    std::string Text(const std::string& tag) {
        const size_t end = m_xml.find("</" + tag + ">", m_at);
        if (end == std::string::npos)
            Fail("<" + tag + "> does not end");
        std::string text = Unescape(m_xml.substr(m_at, end - m_at));
        // The 3 covers "</" and ">": for _name the position moves 5 + 3 = 8 characters past the
        // text.
        m_at = end + tag.size() + 3;
        return text;
    }
    // Counts the line breaks from the start on every call, so it is kept for messages.
    size_t Line() const {
        size_t line = 1;
        for (size_t i = 0; i < m_at && i < m_xml.size(); ++i)
            line += m_xml[i] == '\n';
        return line;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(m_name + ":" + std::to_string(Line()) + ": " + what);
    }

private:
    const std::string& m_xml;
    std::string m_name;
    size_t m_at = 0;
    bool m_selfClosing = false;
};

// Keeps both the text and its value. "95 east" fails because strtod cannot use up "east"; ranges
// are left to OnTheGlobe, and words after the second are ignored. On failure the city may be half
// filled.
bool ParseCoordinates(const std::string& text, WorldCity* city) {
    std::istringstream in(text);
    if (!(in >> city->latitude >> city->longitude))
        return false;
    char* end = nullptr;
    city->lat = std::strtod(city->latitude.c_str(), &end);
    if (*end)
        return false;
    city->lon = std::strtod(city->longitude.c_str(), &end);
    return !*end;
}

// The limits themselves count as on the globe. A NaN fails the comparisons and so counts as off
// it.
bool OnTheGlobe(const WorldCity& city) {
    return city.lat >= -90 && city.lat <= 90 && city.lon >= -180 && city.lon <= 180;
}

} // namespace

std::string PlaceName(const std::string& utf8) {
    // The base letters of U+0100 to U+017F.
    static const char kExtendedA[] = "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLl"
                                     "LlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUu"
                                     "WwYyYZzZzZzs";
    // 128 letters and the closing zero: a letter lost or added would shift the ones after it.
    static_assert(sizeof kExtendedA == 129);
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the character's length, so each turn takes one whole character and
        // adds one byte to the result.
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::string one = utf8.substr(i, n);
        i += n;
        const std::string mapped = pl::Utf8ToCp1252(one, 0);
        if (!mapped.empty() && mapped[0] != 0) {
            out += mapped[0] == '|' ? '/' : mapped[0];
            continue;
        }
        const char32_t cp =
            one.size() == 2   ? static_cast<char32_t>(((b & 0x1F) << 6) | (one[1] & 0x3F))
            : one.size() == 3 ? static_cast<char32_t>(((b & 0x0F) << 12) | ((one[1] & 0x3F) << 6) |
                                                      (one[2] & 0x3F))
                              : 0;
        // Č is the bytes C4 8C, which decode to 0x10C and pick entry 12, "C". A few letters beyond
        // the table are handled singly, and whatever is left, such as a four-byte character,
        // becomes "?".
        if (cp >= 0x100 && cp < 0x180)
            out += kExtendedA[cp - 0x100];
        else if (cp == 0x218 || cp == 0x21A)
            out += cp == 0x218 ? 'S' : 'T';
        else if (cp == 0x219 || cp == 0x21B)
            out += cp == 0x219 ? 's' : 't';
        else if (cp == 0x2BB || cp == 0x2BC || cp == 0x2BF)
            out += '\'';
        else
            out += '?';
    }
    return out;
}

std::vector<WorldRegion> ParseWorldLocations(const std::string& xml, const std::string& name,
                                             std::vector<std::string>* pSkipped) {
    std::vector<WorldRegion> regions;
    Scanner scan(xml, name);
    // Which element a <_name> belongs to: 'r' region, 'c' country, 's' state, 't' city,
    // anything else ('l' a station, 'z' a time zone) is passed over.
    std::vector<char> open;
    WorldCity city;
    bool cityHasPlace = false;
    for (std::string tag = scan.NextTag(); !tag.empty(); tag = scan.NextTag()) {
        const bool closing = tag[0] == '/';
        const std::string base = closing ? tag.substr(1) : tag;
        const char kind = base == "region"    ? 'r'
                          : base == "country" ? 'c'
                          : base == "state"   ? 's'
                          : base == "city"    ? 't'
                          // Stations and time zones carry names of their own.
                          : base == "location" || base == "named-timezone" || base == "timezones" ||
                                  base == "timezone"
                              ? 'l'
                              : 0;
        // A self-closed element such as <timezone id="Atlantic/Azores" /> gets no end tag, so
        // pushing it would leave the stack one too deep.
        if (kind && !scan.SelfClosing()) {
            if (!closing) {
                if (kind == 'r')
                    regions.push_back({});
                else if (kind == 'c') {
                    if (regions.empty())
                        scan.Fail("a country outside a region");
                    regions.back().countries.push_back({});
                } else if (kind == 't') {
                    // The end tag below calls back() on both lists, which is undefined on an empty
                    // one.
                    if (regions.empty() || regions.back().countries.empty())
                        scan.Fail("a city outside a country");
                    city = WorldCity();
                    cityHasPlace = false;
                }
                open.push_back(kind);
            } else {
                // "<region><country></region>" stops here: the top of the stack is 'c' and the end
                // tag is 'r'.
                if (open.empty() || open.back() != kind)
                    scan.Fail("</" + base + "> does not close the open element");
                open.pop_back();
                if (kind == 't') {
                    if (city.name.empty() || !cityHasPlace)
                        scan.Fail("a city without its name or coordinates");
                    // The last country takes the city even inside a state, which has no record of
                    // its own. A city off the globe is no error: it is dropped and, when the
                    // caller gave a list, named there with the line of its end tag.
                    if (OnTheGlobe(city))
                        regions.back().countries.back().cities.push_back(city);
                    else if (pSkipped)
                        pSkipped->push_back(city.name + " (line " + std::to_string(scan.Line()) +
                                            ")");
                }
            }
            continue;
        }
        if (closing || scan.SelfClosing() || open.empty())
            continue;
        // A few cities carry their name untranslated, as <name>.
        if (tag == "_name" || (tag == "name" && open.back() == 't')) {
            // The text is read even for a state or a station, whose name the default branch then
            // drops.
            std::string text = scan.Text(tag);
            switch (open.back()) {
            case 'r':
                regions.back().name = text;
                break;
            case 'c':
                regions.back().countries.back().name = text;
                break;
            case 't':
                city.name = text;
                break;
            default:
                break;
            }
        } else if (tag == "coordinates" && open.back() == 't') {
            // A station's own coordinates do not get here, as the top of the stack is then 'l'.
            if (!ParseCoordinates(scan.Text("coordinates"), &city))
                scan.Fail("coordinates that are not a latitude and a longitude");
            cityHasPlace = true;
        }
    }
    if (!open.empty())
        scan.Fail("the file ends inside an element");
    return regions;
}

std::vector<WorldRegion> ReadWorldLocations(const std::string& path,
                                            std::vector<std::string>* pSkipped) {
    // Binary mode keeps the bytes as they are, and the path doubles as the name in messages. An
    // empty file gives no regions rather than an error.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return ParseWorldLocations(bytes.str(), path, pSkipped);
}

} // namespace ov::authoring
