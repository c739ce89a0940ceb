#pragma once
// Writes a resource-only 32-bit PE image (one .rsrc section) from a list of
// resources named by number or by name.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace ovres {

// A resource type or name: a 16-bit number, or a name (kept in upper case, as
// the resource compiler stores it).
struct ResName {
    uint16_t id = 0;
    std::string name;

    ResName() = default;
    ResName(uint16_t number) : id(number) {} // NOLINT: numbers read naturally
    ResName(const char* text);
    bool IsName() const { return !name.empty(); }
    bool operator<(const ResName& other) const;
    bool operator==(const ResName& other) const { return id == other.id && name == other.name; }
};

class PeResourceWriter {
public:
    // Adds one resource; a second one with the same type, name and language replaces it.
    void Add(const ResName& type, const ResName& name, std::vector<uint8_t> data,
             uint16_t language = 0x0409);
    size_t Count() const;
    std::vector<uint8_t> Build() const;
    bool WriteFile(const std::string& hostPath) const;

private:
    std::map<ResName, std::map<ResName, std::map<uint16_t, std::vector<uint8_t>>>> m_tree;
};

} // namespace ovres
