/*
 * Tests CFile, CStdioFile and CMemFile through the paths a Windows program would use, and checks
 * the outcome in the host's files. The fixture supplies the drives: files under C:\OV01K7MS appear
 * in its program folder, and drive D stands for a disc that refuses writes. Failures reach the
 * caller in two ways, as FALSE with a filled CFileException from Open, or as a thrown pointer that
 * the catcher must release with Delete.
 */
#include "platform/afx/afx.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using ov::testing::ReadHostFile;

class FileTest : public testing::Test {
protected:
    ov::testing::DriveFixture drives;
    // Gives the host path of a file in the program folder, so a test can look at the bytes without
    // going through CFile.
    std::string Host(const char* rel) const { return drives.programFolder() + "/" + rel; }
};

TEST_F(FileTest, WritesReadsSeeksAndTruncates) {
    CFile f;
    ASSERT_TRUE(f.Open("C:\\OV01K7MS\\data.bin", CFile::modeCreate | CFile::modeReadWrite));
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    // Five back from the end of 11 bytes is 6, where "world" starts.
    EXPECT_EQ(f.Seek(-5, CFile::end), 6);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    // Reading at the end gives a count of 0 and does not throw.
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    f.SetLength(5);
    EXPECT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(f.GetFileName(), "data.bin");
    EXPECT_EQ(f.GetFileTitle(), "data");
    EXPECT_EQ(f.GetFilePath(), "C:\\OV01K7MS\\data.bin");
    f.Close();
    EXPECT_EQ(ReadHostFile(Host("data.bin")), "hello");

    // No truncation keeps the bytes; plain create empties the file.
    ASSERT_TRUE(f.Open("c:\\ov01k7ms\\DATA.BIN",
                       CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    // The file opens at its start, so without this the '!' would replace the 'h'. The different
    // case in the path must still find the same file.
    f.SeekToEnd();
    f.Write("!", 1);
    f.Close();
    EXPECT_EQ(ReadHostFile(Host("data.bin")), "hello!");
    CFile again("C:\\OV01K7MS\\data.bin", CFile::modeCreate | CFile::modeWrite);
    again.Close();
    EXPECT_EQ(ReadHostFile(Host("data.bin")), "");
}

TEST_F(FileTest, TheDiscIsReadButNeverWritten) {
    drives.File('D', "INFO_DAT/OV.DAT", "store");
    CFile f;
    CFileException e;
    // Creating with modeRead is in the list too, since creation alone would empty an existing
    // file.
    const UINT writes[] = {CFile::modeCreate | CFile::modeWrite, CFile::modeWrite,
                           CFile::modeReadWrite, CFile::modeCreate | CFile::modeRead};
    for (UINT mode : writes) {
        EXPECT_FALSE(f.Open("D:\\INFO_DAT\\OV.DAT", mode, &e)) << mode;
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    }
    EXPECT_FALSE(f.Open("D:\\article.txt", CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(ReadHostFile(drives.discRoot() + "/INFO_DAT/OV.DAT"), "store");
    ASSERT_TRUE(f.Open("D:\\INFO_DAT\\OV.DAT", CFile::modeRead));
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
}

TEST_F(FileTest, SeekBeforeTheStartThrows) {
    CFile f("C:\\OV01K7MS\\s.bin", CFile::modeCreate | CFile::modeReadWrite);
    try {
        f.Seek(-1, CFile::begin);
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

struct OpenFailure {
    const char* name;
    const char* path;
    UINT flags;
    int cause;
};

// FileTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class OpenFailures : public FileTest, public testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, ReportTheCause) {
    CFileException e;
    CFile f;
    EXPECT_FALSE(f.Open(GetParam().path, GetParam().flags, &e));
    EXPECT_EQ(e.m_cause, GetParam().cause);
    // A failed Open must leave the object without a handle.
    EXPECT_EQ(f.m_hFile, static_cast<UINT>(CFile::hFileNull));
}

// A missing file in a folder that exists gives fileNotFound, while a missing folder or drive gives
// badPath.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenFailures,
    testing::Values(
        OpenFailure{"Missing", "C:\\OV01K7MS\\nope.dat", CFile::modeRead,
                    CFileException::fileNotFound},
        OpenFailure{"MissingFolder", "C:\\NOFOLDER\\x.dat", CFile::modeCreate | CFile::modeWrite,
                    CFileException::badPath},
        OpenFailure{"UnknownDrive", "Q:\\x.dat", CFile::modeRead, CFileException::badPath},
        OpenFailure{"Folder", "C:\\OV01K7MS", CFile::modeRead, CFileException::accessDenied}),
    [](const testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

TEST_F(FileTest, ConstructorThrowsWithTheFileName) {
    // A constructor cannot return FALSE, so the same failure arrives as an exception, with the
    // path as it was passed in.
    try {
        CFile f("C:\\OV01K7MS\\gone.dat", CFile::modeRead | CFile::shareDenyNone);
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_strFileName, "C:\\OV01K7MS\\gone.dat");
        e->Delete();
    }
}

TEST_F(FileTest, StatusRenameRemove) {
    drives.File('C', "OV01K7MS/A.TXT", "abc");
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus("c:\\ov01k7ms\\a.txt", st));
    EXPECT_EQ(st.m_size, 3);
    EXPECT_FALSE(st.m_attribute & CFile::directory);
    // The drive letter is made upper case and the rest keeps the caller's spelling, not the A.TXT
    // on the drive.
    EXPECT_STREQ(st.m_szFullName, "C:\\ov01k7ms\\a.txt");
    ASSERT_TRUE(CFile::GetStatus("C:\\OV01K7MS", st));
    EXPECT_TRUE(st.m_attribute & CFile::directory);
    EXPECT_FALSE(CFile::GetStatus("C:\\OV01K7MS\\none", st));

    CFile::Rename("C:\\OV01K7MS\\A.TXT", "C:\\OV01K7MS\\b.txt");
    EXPECT_EQ(ReadHostFile(Host("b.txt")), "abc");
    CFile::Remove("C:\\OV01K7MS\\B.TXT");
    EXPECT_FALSE(ov::testing::HostFileExists(Host("b.txt")));
    try {
        CFile::Remove("C:\\OV01K7MS\\B.TXT");
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST_F(FileTest, StdioTextModeTranslatesLineBreaks) {
    {
        // The inner block destroys the file before the host copy is read, so that buffered text
        // has been written out.
        CStdioFile out("C:\\OV01K7MS\\log.txt",
                       CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        out.WriteString("one\ntwo\n");
        out.WriteString("three");
    }
    EXPECT_EQ(ReadHostFile(Host("log.txt")), "one\r\ntwo\r\nthree");

    // CR LF ends "a"; the lone CR stays inside "b\rc", which ends at a bare LF; the next CR LF
    // gives an empty line; and 0x1A ends the text after "last", so "hidden" does not appear.
    drives.File('C', "OV01K7MS/in.txt", "a\r\nb\rc\n\r\nlast\x1Ahidden");
    CStdioFile in("C:\\OV01K7MS\\in.txt", CFile::modeRead);
    CString line;
    std::vector<std::string> lines;
    while (in.ReadString(line))
        lines.push_back(line.GetString());
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b\rc", "", "last"}));

    // The previous loop stopped at Ctrl+Z, so seeking must also clear that end state.
    in.SeekToBegin();
    // Room for two characters and the terminator: "a\n" fits whole, while the next line is cut
    // after "b\r".
    char small[3];
    ASSERT_NE(in.ReadString(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "a\n");
    ASSERT_NE(in.ReadString(small, sizeof small), nullptr);
    EXPECT_STREQ(small, "b\r");
}

TEST_F(FileTest, StdioBinaryKeepsBytes) {
    // The literal is split because "\x1Ac" would be read as one hex escape.
    drives.File('C', "OV01K7MS/bin.txt",
                "a\r\nb\x1A"
                "c");
    CStdioFile in("C:\\OV01K7MS\\bin.txt", CFile::modeRead | CFile::typeBinary);
    CString line;
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "a\r");
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, CString("b\x1A"
                            "c"));
    EXPECT_FALSE(in.ReadString(line));
}

TEST(MemFile, GrowsItsOwnBlock) {
    CMemFile m(4);
    m.Write("abcdef", 6);
    // Seeks past the end at 6; the write then extends the file and bytes 6 to 9 must read as
    // zeros.
    m.Seek(10, CFile::begin);
    m.Write("z", 1);
    EXPECT_EQ(m.GetLength(), 11u);
    m.SeekToBegin();
    char buf[11];
    EXPECT_EQ(m.Read(buf, sizeof buf), 11u);
    EXPECT_EQ(std::string(buf, 11), std::string("abcdef\0\0\0\0z", 11));
    // Taken before Detach, which hands the block to the caller and leaves the file with length 0.
    const DWORD len = m.GetLength();
    BYTE* block = m.Detach();
    EXPECT_EQ(std::memcmp(block, "abcdef", 6), 0);
    EXPECT_EQ(len, 11u);
    std::free(block);
    EXPECT_EQ(m.GetLength(), 0u);
}

TEST(MemFile, FixedBufferIsTheContentAndNeverOverflows) {
    BYTE data[4] = {'G', 'I', 'F', '8'};
    CMemFile m(data, sizeof data);
    EXPECT_EQ(m.GetLength(), 4u);
    char buf[8];
    EXPECT_EQ(m.Read(buf, 8), 4u);
    m.SeekToBegin();
    m.Write("gi", 2);
    EXPECT_EQ(data[0], 'g');
    try {
        // The position is 2, so three bytes would need 5 of the 4 available. The write must throw
        // and leave the last byte as it was.
        m.Write("xyz", 3);
        FAIL();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(data[3], '8');
    try {
        m.Seek(-1, CFile::begin);
        FAIL();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
}

} // namespace
