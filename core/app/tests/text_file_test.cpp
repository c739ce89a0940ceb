// Checked text files: the line reader and the whole-file check.
#include "core/app/TextFile.h"

#include <gtest/gtest.h>

#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

namespace {

// The check value computed independently: XOR of big-endian words, padded low.
uint32_t Checksum(const std::string& bytes) {
    // Starting from all ones makes the value for no data FFFFFFFF. For "AB" the padded word is
    // 41420000, and the XOR with all ones gives BEBDFFFF, the number used in the cases below.
    uint32_t acc = 0xFFFFFFFFu;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t w = 0;
        for (size_t k = 0; k < 4; ++k)
            w = (w << 8) | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0);
        acc ^= w;
    }
    return acc;
}

std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

class TextFiles : public ::testing::Test {
protected:
    // Each call overwrites the same file and returns its path as the program sees it, so a file
    // from an earlier call must not be relied on.
    std::string Write(const std::string& bytes) {
        drives.File('C', "OV01K7MS/test.txt", bytes);
        return "C:\\OV01K7MS\\test.txt";
    }
    ov::testing::DriveFixture drives;
};

TEST_F(TextFiles, ChecksumCases) {
    // With 2,044 bytes in front, the first 2,048 end after "chec" and the marker is split. With
    // 2,037 the nine-character marker ends at 2,046, so two digits lie before the boundary and six
    // after it; that length also leaves a last word of one byte to pad. In the last case the
    // digits 12BEBDFFFF keep only their low 32 bits, BEBDFFFF.
    const std::string filler(2044, 'x');
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"marker only, all ones", "checksum:FFFFFFFF", true},
        {"marker only, wrong", "checksum:fffffffe", false},
        {"two bytes padded low", "ABchecksum:BEBDFFFF", true},
        {"mixed case marker mid-line",
         "line one\r\nvalue CheckSum:" + Hex(Checksum("line one\r\nvalue ")) + "\r\n", true},
        {"no marker", "nothing to see here\r\n", false},
        {"marker across the 2,048-byte boundary", filler + "checksum:" + Hex(Checksum(filler)),
         true},
        {"digits across the boundary",
         std::string(2037, 'y') + "checksum:" + Hex(Checksum(std::string(2037, 'y'))), true},
        {"extra digits wrap at 32 bits", "ABchecksum:12BEBDFFFF", true},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.bytes);
        CTextFile file(path.c_str(), CTextFile::modeRead);
        EXPECT_EQ(file.VerifyChecksum() != FALSE, c.ok) << c.what;
        // Afterwards the file reads from its start again.
        CString line;
        file.ReadString(line);
        // If the text has no line end, the search gives the largest size_t value and the minimum
        // falls back to the whole length.
        EXPECT_EQ(std::string(line),
                  c.bytes.substr(0, std::min(c.bytes.find_first_of("\r\n"), c.bytes.size())))
            << c.what;
        // The function that takes a path must reach the same verdict as the method on an open
        // file.
        EXPECT_EQ(VerifyFileChecksum(path.c_str()) != FALSE, c.ok) << c.what;
    }
}

TEST_F(TextFiles, LinesSumsAndLineEnds) {
    // CR at the very end of the first 2,048-byte fill, LF at the start of the next.
    const std::string first(2047, 'a');
    // The four kinds of line end follow one another: CR LF across the buffer boundary, a lone CR,
    // a lone LF, and a second LF that makes an empty line. The last line has no end at all.
    const std::string path = Write(first + "\r\nabc\rdef\n\nlast");
    CTextFile file(path.c_str(), CTextFile::modeRead | CTextFile::typeText);
    CString line;
    DWORD sum = 0;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line.GetLength(), 2047);
    // 2,047 letters plus CR and LF: the LF in the next fill was taken with its CR, otherwise the
    // following read would return an empty line.
    EXPECT_EQ(file.GetPosition(), 2049u);
    ASSERT_TRUE(file.ReadLine(line, &sum));
    EXPECT_EQ(line, "abc");
    // The sum of the character codes, 97 + 98 + 99; the closing CR is not counted.
    EXPECT_EQ(sum, 294u);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "def");
    ASSERT_TRUE(file.ReadLine(line)); // a blank line is a line
    EXPECT_EQ(line, "");
    EXPECT_FALSE(file.IsEOF());
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "last");
    // The end is reached as soon as the last line has been read, although no line end followed it.
    EXPECT_TRUE(file.IsEOF());
    // Loops should stop on this FALSE and not on an empty line, since a blank line in the middle
    // also comes back empty but with TRUE.
    EXPECT_FALSE(file.ReadLine(line)); // the end is said so
    // The older call stays as callers know it: TRUE, and empty lines at the end.
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "");
}

TEST_F(TextFiles, SeekInsideAndOutsideTheBuffer) {
    // The file has 18 bytes: the digits at 0 to 9, LF at 10, the letters from 11 to 16 and a last
    // LF at 17.
    const std::string path = Write("0123456789\nabcdef\n");
    CTextFile file(path.c_str(), CTextFile::modeRead);
    CString line;
    file.ReadString(line);
    EXPECT_EQ(file.Seek(2, CTextFile::begin), 2);
    file.ReadString(line);
    EXPECT_EQ(line, "23456789");
    // 18 - 4 is 14, the place of the "d"; reading that line ends at 18 again, so going back 7
    // lands on 11, the start of "abcdef".
    EXPECT_EQ(file.Seek(-4, CTextFile::end), 14);
    file.ReadString(line);
    EXPECT_EQ(line, "def");
    EXPECT_EQ(file.Seek(-7, CTextFile::current), 11);
    file.ReadString(line);
    EXPECT_EQ(line, "abcdef");
}

TEST_F(TextFiles, RawAccessAndMissingFilesAreRefused) {
    const std::string path = Write("x");
    CTextFile file(path.c_str(), CTextFile::modeRead);
    char buf[4];
    bool refused = false;
    try {
        // The file is open and has a byte to give, so the exception comes from the call itself:
        // this class is read by lines only.
        file.Read(buf, 4);
    } catch (CNotSupportedException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    CTextFile closed;
    CFileException error;
    // With an error object passed in, a failed Open returns FALSE and puts the cause there.
    EXPECT_FALSE(closed.Open("C:\\OV01K7MS\\missing.txt", CTextFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    bool thrown = false;
    try {
        // There is no such object here, so a missing file arrives as an exception, which is kept
        // apart from a FALSE for a wrong checksum. Whoever catches it must delete it.
        VerifyFileChecksum("C:\\OV01K7MS\\missing.txt");
    } catch (CFileException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

} // namespace
