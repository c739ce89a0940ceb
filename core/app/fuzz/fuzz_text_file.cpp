// Downloaded update files and lists are read as checked text files: any bytes
// must give lines and a checksum verdict, never a read outside the buffer.
#include "core/app/TextFile.h"
#include "testing/fuzz_drive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFuzzFile("UPDATE.TXT", std::string_view(reinterpret_cast<const char*>(data), size));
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
