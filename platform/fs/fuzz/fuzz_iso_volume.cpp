// The volume descriptors of a disc image or device: the bytes from sector 16
// on (the fuzzer puts sixteen empty sectors before them). Any bytes must give
// a label or an unrecognised volume, never a read outside them.
#include "platform/fs/drive_table.h"
#include "platform/fs/volume.h"
#include "testing/fuzz_drive.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The host path of the image that drive E:, a CD drive, holds.
const std::string& DiscImage() {
    static const std::string path = [] {
        const std::string image = FuzzDriveC() + "/disc.iso";
        pl::DriveTable table = *pl::CurrentDrives();
        table.Set({'E', FuzzDriveC(), pl::DriveKind::CdRom, "", image});
        pl::SetDrives(table);
        return image;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(16 * 2048, '\0');
    bytes.append(reinterpret_cast<const char*>(data), size);
    const std::string& image = DiscImage();
    PutFuzzFile("disc.iso", bytes);
    DWORD error = 0;
    pl::ReadIsoVolumeLabel(image, &error);
    char label[12], fs[4];
    DWORD serial = 0, longest = 0, flags = 0;
    GetVolumeInformation("E:\\", label, sizeof label, &serial, &longest, &flags, fs, sizeof fs);
    char roomy[64];
    GetVolumeInformation("E:\\", roomy, sizeof roomy, nullptr, nullptr, nullptr, nullptr, 0);
    return 0;
}
