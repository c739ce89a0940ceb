// The volume descriptors of a disc image or device: the bytes from sector 16
// on (the fuzzer puts sixteen empty sectors before them). Any bytes must give
// a label or an unrecognised volume, never a read outside them.
#include "platform/fs/drive_table.h"
#include "platform/fs/volume.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string& Image() {
    static const std::string image = [] {
        // Under TMPDIR, which the fuzz run removes.
        std::string folder =
            (std::filesystem::temp_directory_path() / "ov-fuzz-iso-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        pl::DriveTable table;
        table.drives.clear();
        table.Set({'C', folder, pl::DriveKind::Fixed, "", ""});
        table.Set({'E', folder, pl::DriveKind::CdRom, "", folder + "/disc.iso"});
        pl::SetDrives(table);
        return folder + "/disc.iso";
    }();
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(Image().c_str(), "wb");
    if (!f)
        std::abort();
    static const char kEmpty[16 * 2048] = {};
    std::fwrite(kEmpty, 1, sizeof kEmpty, f);
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    DWORD error = 0;
    pl::ReadIsoVolumeLabel(Image(), &error);
    char label[12], fs[4];
    DWORD serial = 0, longest = 0, flags = 0;
    GetVolumeInformation("E:\\", label, sizeof label, &serial, &longest, &flags, fs, sizeof fs);
    char roomy[64];
    GetVolumeInformation("E:\\", roomy, sizeof roomy, nullptr, nullptr, nullptr, nullptr, 0);
    return 0;
}
