#pragma once
// A read-only view of the resources of a PE image (a resource-only DLL or the
// program's own resource image). Parsing is bounded: a truncated file, an
// offset outside the file or a directory that loops is refused.
#include "platform/base/windef.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pl {

// A resource type or name: a number, or a name compared without regard to case
// (kept in upper case).
struct ResKey {
    bool isId = true;
    WORD id = 0;
    std::string name;

    static ResKey FromId(WORD id) { return ResKey{true, id, {}}; }
    static ResKey FromName(std::string_view text);
    // MAKEINTRESOURCE values and "#123" give numbers; other text gives a name.
    static ResKey FromArgument(LPCSTR arg);
    bool operator==(const ResKey& o) const {
        return isId == o.isId && id == o.id && name == o.name;
    }
};

struct PeResource {
    ResKey type;
    ResKey name;
    WORD language = 0;
    size_t offset = 0; // within the image bytes
    size_t size = 0;
};

class PeImage {
public:
    // Parses the image; on failure returns null and says why in *error.
    static std::unique_ptr<PeImage> Parse(std::vector<BYTE> bytes, std::string* error);
    // The same over bytes that are not copied: they must outlive the image
    // (the program's own compiled-in resources).
    static std::unique_ptr<PeImage> ParseInPlace(std::span<const BYTE> bytes, std::string* error);

    const std::vector<PeResource>& Resources() const { return m_resources; }
    // The first resource of that type and name (any language); -1 when there is none.
    int Find(const ResKey& type, const ResKey& name) const;
    const BYTE* Data(const PeResource& r) const { return m_view.data() + r.offset; }

private:
    std::vector<BYTE> m_bytes;    // when the image owns them
    std::span<const BYTE> m_view; // the bytes parsed
    std::vector<PeResource> m_resources;
    friend class PeParser;
};

} // namespace pl
