// Month In Brief files are downloads: any bytes read as lines give records
// and a document, and any name is either a month file's or not, never a crash.
#include "online/month/MonthBriefFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    CMonthFileParser parser;
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && text[i] != '\r' && text[i] != '\n')
            continue;
        CString line(text + start, static_cast<int>(i - start));
        if (!parser.AddLine(line))
            break;
        if (i + 1 < size && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    const int month = size ? data[0] % 14 : 0;
    const CString doc = MonthBriefRtf(month, parser.GetRecords());
    if (doc.Find("{\\rtf1") != 0)
        std::abort();
    const CString& picture = parser.GetPictureName();
    if (IsPlainFileName(picture) &&
        (picture.Find('\\') >= 0 || picture.Find('/') >= 0 || picture == ".."))
        std::abort();
    int year = 0, m = 0;
    if (ParseMonthBriefName(picture, year, m) && (m < 1 || m > 12 || year < 0 || year > 9999))
        std::abort();
    return 0;
}
