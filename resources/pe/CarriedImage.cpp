/*
 * Writes a byte image as C++ source that defines a constant array and a table entry with its
 * address and size. The text goes to a temporary file beside the target, which is then renamed
 * over it.
 */
#include "resources/pe/CarriedImage.h"

#include <cstdio>
#include <fstream>

namespace ovres {

bool WriteCarriedImageSource(const std::vector<uint8_t>& image, const std::string& out,
                             const std::string& madeBy, std::string* error,
                             const std::string& symbol) {
    const std::string tmp = out + ".tmp";
    {
        std::ofstream f(tmp, std::ios::trunc);
        f << "// Made by " << madeBy << "; not to be edited.\n"
          << "#include \"platform/dll/dll.h\"\n\n"
          << "static const BYTE kImage[] = {";
        // The cast makes the stream print a number; a uint8_t would come out as a character.
        for (size_t i = 0; i < image.size(); ++i)
            f << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(image[i]) << ",";
        f << "\n};\n\nPL_LIBRARY_TABLE const PL_RESOURCE_IMAGE " << symbol << ";\n"
          << "PL_LIBRARY_TABLE const PL_RESOURCE_IMAGE " << symbol
          << " = {kImage, sizeof kImage};\n";
        if (!f) {
            std::remove(tmp.c_str());
            *error = "cannot write " + tmp;
            return false;
        }
    }
    // The block above has closed the stream, so its buffered text is written out before the
    // rename.
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::remove(tmp.c_str());
        *error = "cannot write " + out;
        return false;
    }
    return true;
}

} // namespace ovres
