// Rich text from downloads is outside input: any bytes give text whose
// formats all exist, never a crash.
#include "platform/user/src/rtf_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view src(reinterpret_cast<const char*>(data), size);
    const pl::user::rtf::RichText doc = pl::user::rtf::Read(src, {});
    if (doc.format.size() != doc.text.size())
        std::abort();
    for (uint16_t f : doc.format)
        if (f >= doc.formats.size())
            std::abort();
    for (const pl::user::rtf::CharFormat& f : doc.formats)
        if (f.halfPoints < pl::user::rtf::kMinHalfPoints ||
            f.halfPoints > pl::user::rtf::kMaxHalfPoints)
            std::abort();
    return 0;
}
