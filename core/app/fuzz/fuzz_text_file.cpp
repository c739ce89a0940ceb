// Downloaded update files and lists are read as checked text files: any bytes
// must give lines and a checksum verdict, never a read outside the buffer.
#include "core/app/TextFile.h"
#include "platform/fs/drive_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string& HostFile() {
    static const std::string file = [] {
        // Under TMPDIR, which the fuzz run removes.
        std::string folder =
            (std::filesystem::temp_directory_path() / "ov-fuzz-text-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        pl::DriveTable table;
        table.drives.clear();
        table.Set({'C', folder, pl::DriveKind::Fixed, "", ""});
        pl::SetDrives(table);
        return folder + "/UPDATE.TXT";
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(HostFile().c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        CTextFile file;
        if (!file.Open("C:\\UPDATE.TXT", CFile::modeRead | CFile::shareDenyWrite))
            return 0;
        CString line;
        DWORD sum = 0;
        for (int i = 0; i < 4096 && file.ReadLine(line, &sum); ++i) {
        }
        file.Seek(0, CFile::begin);
        for (int i = 0; i < 4096 && !file.IsEOF(); ++i)
            file.ReadString(line);
        file.VerifyChecksum();
        file.Close();
        VerifyFileChecksum("C:\\UPDATE.TXT");
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
