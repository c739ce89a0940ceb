// Writes fuzz seeds out of the resource images the build makes (the program's
// own resources and the three screen-size libraries), so the resource fuzzers
// start from what our writers really produce.
//   seed_resources OUT pe IMAGE...      small images of a few resources of one type each
//   seed_resources OUT type N IMAGE...  every resource of type N, raw
//   seed_resources OUT icons IMAGE...   icon and cursor groups with their images (fuzz_icons)
#include "platform/res/pe_image.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/fuzz_seeds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kLargest = 16 * 1024; // bigger seeds slow every run of the fuzzer

// Carries a parsed key over to the writer's own key type, keeping numbers as numbers and names as
// names.
ovres::ResName NameOf(const pl::ResKey& key) {
    return key.isId ? ovres::ResName(key.id) : ovres::ResName(key.name.c_str());
}

std::string Label(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<uint8_t> Bytes(const pl::PeImage& image, const pl::PeResource& r) {
    return std::vector<uint8_t>(image.Data(r), image.Data(r) + r.size);
}

// Appends the low 16 bits of v, low byte first, as fuzz_icons reads them: 0x1234 becomes 34 12.
// Higher bits are dropped.
void Put16(std::vector<uint8_t>& out, size_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

int Usage() {
    std::fprintf(stderr, "usage: seed_resources OUT (pe | type N | icons) IMAGE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: seed_resources OUT (pe | type N | icons) IMAGE...\n"
                    "Writes fuzz seeds made from the resources of the images into OUT.\n");
        return 0;
    }
    // Past this check argv[3] exists: it is the first image for pe and icons, but N for type,
    // whose images start at argv[4].
    if (argc < 4)
        return Usage();
    const std::string out = argv[1], mode = argv[2];
    int first = 3;
    long type = 0;
    if (mode == "type") {
        type = std::strtol(argv[3], nullptr, 10);
        first = 4;
    } else if (mode != "pe" && mode != "icons") {
        return Usage();
    }
    int written = 0;
    for (int i = first; i < argc; ++i) {
        std::string why;
        const std::vector<uint8_t> file = ov::testing::ReadSeedInput(argv[i]);
        // The image takes its own copy of the file's bytes, so the pointers from Data stay good
        // for the whole pass of the loop.
        auto image = pl::PeImage::Parse(std::vector<BYTE>(file.begin(), file.end()), &why);
        // One image that does not parse ends the run with 1; seeds already written from earlier
        // images stay.
        if (!image) {
            std::fprintf(stderr, "seed_resources: %s: %s\n", argv[i], why.c_str());
            return 1;
        }
        const std::string label = Label(argv[i]);
        if (mode == "type") {
            for (const pl::PeResource& r : image->Resources())
                if (r.type.isId && r.type.id == type && r.size <= kLargest) {
                    const std::string name = r.name.isId ? std::to_string(r.name.id) : r.name.name;
                    ov::testing::WriteSeed(out, label + "-" + name, Bytes(*image, r));
                    ++written;
                }
        } else if (mode == "pe") {
            // One writer for each resource type, keyed by the type's number or by "name-" and its
            // name. An entry appears only when a resource is added, so no seed is built for a type
            // whose resources were too big.
            std::map<std::string, ovres::PeResourceWriter> byType;
            std::map<std::string, int> counts;
            for (const pl::PeResource& r : image->Resources()) {
                const std::string key =
                    r.type.isId ? std::to_string(r.type.id) : "name-" + r.type.name;
                // At most four resources of a type go into a seed. The size is tested first, so an
                // oversized resource does not use up one of the four places.
                if (r.size > kLargest || counts[key] >= 4)
                    continue;
                ++counts[key];
                byType[key].Add(NameOf(r.type), NameOf(r.name), Bytes(*image, r), r.language);
            }
            for (const auto& [key, writer] : byType) {
                ov::testing::WriteSeed(out, label + "-type" + key, writer.Build());
                ++written;
            }
        } else {
            for (const pl::PeResource& r : image->Resources()) {
                // Only groups are wanted, 12 for cursors and 14 for icons; their images are pulled
                // in through the directory below. The 6 header bytes must be there because the
                // entry count is read from bytes 4 and 5.
                if (!r.type.isId || (r.type.id != 12 && r.type.id != 14) || r.size < 6)
                    continue;
                const bool cursor = r.type.id == 12;
                const BYTE* dir = image->Data(r);
                // The seed follows the layout fuzz_icons reads: a byte telling cursor from icon,
                // then records of id, length and bytes. The directory must be the first record,
                // since fuzz_icons files that one as the group and the rest as images.
                std::vector<uint8_t> seed{static_cast<uint8_t>(cursor ? 1 : 0)};
                Put16(seed, 1);
                Put16(seed, r.size);
                seed.insert(seed.end(), dir, dir + r.size);
                const size_t count = dir[4] | dir[5] << 8;
                // The count is only a claim, so the loop also stops at the last entry that lies
                // whole in the resource. With 34 bytes and a count of 5, entries 0 and 1 are read
                // (6 + 28 = 34) and entry 2, which needs 48, is not.
                for (size_t e = 0; e < count && 6 + 14 * (e + 1) <= r.size; ++e) {
                    // The image's id is the last word of the 14-byte entry, at offset 12.
                    const WORD id =
                        static_cast<WORD>(dir[6 + 14 * e + 12] | dir[6 + 14 * e + 13] << 8);
                    const int at =
                        image->Find(pl::ResKey::FromId(cursor ? 1 : 3), pl::ResKey::FromId(id));
                    // A directory may name an image that the file does not hold; the seed then
                    // simply goes without it.
                    if (at < 0)
                        continue;
                    const pl::PeResource& picture = image->Resources()[static_cast<size_t>(at)];
                    // The record's length field has 16 bits. A longer picture would be stored with
                    // a cut length, and the reader would take the rest of its bytes for further
                    // records.
                    if (picture.size > 0xFFFF)
                        continue;
                    Put16(seed, id);
                    Put16(seed, picture.size);
                    seed.insert(seed.end(), image->Data(picture),
                                image->Data(picture) + picture.size);
                }
                const std::string name = r.name.isId ? std::to_string(r.name.id) : r.name.name;
                ov::testing::WriteSeed(out, label + (cursor ? "-cursor-" : "-icon-") + name, seed);
                ++written;
            }
        }
    }
    // Counts over the images together, so one without matching resources is fine as long as
    // another had some.
    if (written == 0) {
        std::fprintf(stderr, "seed_resources: the images hold nothing for %s\n", mode.c_str());
        return 1;
    }
    return 0;
}
