// A stored run inflates back; padding after the stream is ignored; damaged,
// truncated or oversized streams are reported and never overrun the buffer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/arch/arch.h"
#include "platform/fs/volume.h"
#include "testing/drive_fixture.h"

namespace {

// Window bits of -15 give raw deflate without a zlib header, the form the decompressor expects.
// deflateBound makes room for the worst case, so one Z_FINISH call completes the stream.
std::string Deflate(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()) + 16, '\0');
    z.next_in = (Bytef*)text.data();
    z.avail_in = (uInt)text.size();
    z.next_out = (Bytef*)out.data();
    z.avail_out = (uInt)out.size();
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The output is filled in on failure too, so tests can check what was written before the error.
struct Outcome {
    int status;
    std::string output;
};

class PkDecompressor : public testing::Test {
protected:
    // Stores the bytes as a file on drive D, then inflates length bytes from offset into a buffer
    // of the given capacity. Memory storage offers write space, so these runs take the in-place
    // path.
    Outcome Inflate(const std::string& store, long offset, long length, size_t capacity) {
        fixture.File('D', "STORE.DAT", store);
        ALFile file("D:\\store.dat", 4096, 3);
        EXPECT_EQ(file.Open(), AL_SUCCESS);
        EXPECT_EQ(file.Seek(offset), AL_SUCCESS);
        auto buffer = std::make_unique<char[]>(capacity); // exactly the capacity, for the sanitizer
        ALWinMemory memory("RCVBuf", buffer.get(), (DWORD)capacity, 2);
        memory.Open();
        ALPkDecompressor pk;
        const int status = pk.Decompress(file, memory, length);
        file.Close();
        return {status, std::string(buffer.get(), (size_t)memory.GetSize())};
    }
    ov::testing::DriveFixture fixture;
};

TEST_F(PkDecompressor, InflatesARunAndIgnoresThePadding) {
    const std::string text(3000, 'x'), other = "the second article";
    std::string first = Deflate(text), second = Deflate(other);
    // 3000 equal characters deflate to far less than 512 bytes, so this only pads and never cuts
    // the stream. The second run therefore starts at offset 512.
    first.resize(512, '\0');
    std::string store = first + second + std::string(512 - second.size(), '\0');
    Outcome a = Inflate(store, 0, 512, 307200);
    EXPECT_EQ(a.status, AL_SUCCESS);
    EXPECT_EQ(a.output, text);
    Outcome b = Inflate(store, 512, 512, 307200);
    EXPECT_EQ(b.status, AL_SUCCESS);
    EXPECT_EQ(b.output, other);
}

TEST_F(PkDecompressor, ReportsBadStreams) {
    std::string text;
    // The remainders run 0, 919, 838 and so on, which gives varied digits and a stream long enough
    // to be cut in half.
    for (int i = 0; i < 4000; ++i)
        text += std::to_string(i * 7919 % 1000);
    const std::string stream = Deflate(text);
    EXPECT_EQ(Inflate(stream, 0, (long)stream.size() / 2, 307200).status,
              AL_COMPRESSION_ERROR); // truncated
    // The low three bits of 0xFF mark a last block of type 3, which deflate reserves, so zlib
    // rejects the first byte.
    EXPECT_EQ(Inflate(std::string(600, '\xFF'), 0, 600, 307200).status,
              AL_COMPRESSION_ERROR); // not deflate
    // The text is 11560 characters long, so 1000 bytes fill up well before the stream ends.
    Outcome full = Inflate(stream, 0, (long)stream.size(), 1000);
    EXPECT_EQ(full.status, AL_BUFFER_FULL);
    EXPECT_LE(full.output.size(), 1000u);
}

// Text that deflate cannot shrink much, so runs span several blocks.
std::string Noise(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 and up of the generator pick one of 64 characters, from space to underscore.
        // That is about six bits of content per byte, so deflate saves only about a quarter. The
        // same seed gives the same text on every run.
        s[i] = (char)(' ' + (seed >> 16) % 64);
    }
    return s;
}

std::string PadToBlocks(std::string run, char fill) {
    // Rounds up to whole 512-byte blocks: 700 becomes (700 + 511) / 512 * 512 = 1024, while 512
    // stays 512.
    run.resize((run.size() + 511) / 512 * 512, fill);
    return run;
}

struct RunCase {
    const char* name;
    size_t size;
    char fill;
};

class PaddedRuns : public PkDecompressor, public testing::WithParamInterface<RunCase> {};

TEST_P(PaddedRuns, InflateExactlyAmongOtherRuns) {
    const std::string text = Noise(GetParam().size, 7);
    // Real streams on both sides make a wrong offset, or reading on into the next run, show up as
    // wrong output.
    const std::string before = PadToBlocks(Deflate(Noise(700, 1)), GetParam().fill);
    const std::string run = PadToBlocks(Deflate(text), GetParam().fill);
    const std::string after = PadToBlocks(Deflate("next"), GetParam().fill);
    Outcome o = Inflate(before + run + after, (long)before.size(), (long)run.size(), 307200);
    EXPECT_EQ(o.status, AL_SUCCESS);
    EXPECT_EQ(o.output, text);
}

// Empty text still deflates to a short stream, so that case reads a full block. WholeBuffer fills
// all 307200 bytes and must still succeed, because reaching the stream's end counts before a full
// buffer does.
INSTANTIATE_TEST_SUITE_P(Sizes, PaddedRuns,
                         testing::Values(RunCase{"Empty", 0, '\0'}, RunCase{"OneByte", 1, '\0'},
                                         RunCase{"OneBlock", 400, '\xFF'},
                                         RunCase{"SomeBlocks", 20000, '\0'},
                                         RunCase{"GarbagePadding", 20000, '\x5A'},
                                         RunCase{"WholeBuffer", 307200, '\xFF'}),
                         [](const testing::TestParamInfo<RunCase>& info) {
                             // Becomes part of the test's name, so it must be unique and use only
                             // letters and digits.
                             return std::string(info.param.name);
                         });

TEST_F(PkDecompressor, OutputStopsAtTheBuffersEnd) {
    const std::string text = Noise(5000, 3);
    const std::string run = PadToBlocks(Deflate(text), '\0');
    Outcome exact = Inflate(run, 0, (long)run.size(), text.size());
    EXPECT_EQ(exact.status, AL_SUCCESS);
    EXPECT_EQ(exact.output, text);
    // With room for 4999 of 5000 bytes, zlib fills the buffer without reaching the stream's end.
    // The bytes that did fit must still be right.
    Outcome shorter = Inflate(run, 0, (long)run.size(), text.size() - 1);
    EXPECT_EQ(shorter.status, AL_BUFFER_FULL);
    EXPECT_EQ(shorter.output, text.substr(0, text.size() - 1));
}

TEST_F(PkDecompressor, CutsAndDamageAreReported) {
    const std::string text = Noise(20000, 5);
    // Kept apart from the padded run because the loop below needs the true length: a cut that
    // removed only padding would succeed.
    const std::string stream = Deflate(text);
    const std::string run = PadToBlocks(stream, '\0');
    // Fewer blocks than the stream needs, wherever the cut falls.
    for (size_t blocks = 1; blocks * 512 < stream.size(); ++blocks)
        EXPECT_EQ(Inflate(run, 0, (long)(blocks * 512), 307200).status, AL_COMPRESSION_ERROR)
            << blocks;
    // A block of the reserved type.
    std::string bad = run;
    // Deflate reads bits from the low end, so 7 (binary 111) is the last-block flag followed by
    // type 3.
    bad[0] = '\x07';
    EXPECT_EQ(Inflate(bad, 0, (long)bad.size(), 307200).status, AL_COMPRESSION_ERROR);
    // A stored block whose length and its complement disagree.
    EXPECT_EQ(
        Inflate(std::string("\x01\x05\x00\x00\x00", 5) + std::string(507, 'a'), 0, 512, 307200)
            .status,
        AL_COMPRESSION_ERROR);
}

// Storage that is not plain memory: the decompressor streams into it.
class Collector : public ALStorage {
public:
    explicit Collector(size_t limit) : ALStorage("collector"), mLimit(limit) {}
    int Open() override { return AL_SUCCESS; }
    int Close() override { return AL_SUCCESS; }
    long ReadBuffer(BYTE*, long) override { return 0; }
    int WriteBuffer(const BYTE* buffer, long n) override {
        // Refuses the whole chunk, so data never grows past the limit.
        if (data.size() + (size_t)n > mLimit)
            return AL_BUFFER_FULL;
        data.append((const char*)buffer, (size_t)n);
        return AL_SUCCESS;
    }
    long GetSize() const override { return (long)data.size(); }
    std::string data;

private:
    size_t mLimit;
};

TEST_F(PkDecompressor, StreamsIntoOtherStorageToTheEnd) {
    // A small input with more output than one step holds, and output still
    // due after the last input byte is taken.
    const std::string text(32769, 'x');
    // The streaming path writes in steps of 16384 bytes, so 32769 takes two full steps and one
    // more byte.
    const std::string run = PadToBlocks(Deflate(text), '\0');
    fixture.File('D', "STREAM.DAT", run);
    ALFile file("D:\\STREAM.DAT");
    ASSERT_EQ(file.Open(), AL_SUCCESS);
    // The limit equals the text exactly, so one surplus byte would be refused.
    Collector all(text.size());
    EXPECT_EQ(ALPkDecompressor().Decompress(file, all, (long)run.size()), AL_SUCCESS);
    EXPECT_EQ(all.data, text);
    // Decompressing moved the read position, so each further run on the open file starts with a
    // seek.
    ASSERT_EQ(file.Seek(0), AL_SUCCESS);
    Collector unlimited(text.size() * 2);
    // A length of -1 sets no limit on the input; the stream's own end stops the run.
    EXPECT_EQ(ALPkDecompressor().Decompress(file, unlimited, -1), AL_SUCCESS);
    EXPECT_EQ(unlimited.data.size(), text.size());
    ASSERT_EQ(file.Seek(0), AL_SUCCESS);
    // The first chunk is already larger than 1000 bytes, so it is refused and nothing is stored.
    Collector small(1000);
    EXPECT_EQ(ALPkDecompressor().Decompress(file, small, (long)run.size()), AL_BUFFER_FULL);
    EXPECT_LE(small.data.size(), 1000u);
    ASSERT_EQ(file.Seek(0), AL_SUCCESS);
    Collector cut(text.size());
    EXPECT_EQ(ALPkDecompressor().Decompress(file, cut, 10), AL_COMPRESSION_ERROR);
}

TEST_F(PkDecompressor, MissingFileDoesNotOpen) {
    ALFile file("D:\\nothere.dat");
    EXPECT_EQ(file.Open(), AL_CANT_OPEN_FILE);
    // A failed Open leaves no descriptor behind, and Seek reports that rather than a bad address.
    EXPECT_EQ(file.Seek(0), AL_NOT_OPEN);
    EXPECT_FALSE(file.IsCurrent());
}

// An open file is current until its name stands for something else.
TEST_F(PkDecompressor, AFileIsCurrentUntilItsNameNamesAnotherFile) {
    const std::string host = fixture.File('D', "STORE.DAT", "first");
    ALFile file("D:\\store.dat");
    ASSERT_EQ(file.Open(), AL_SUCCESS);
    EXPECT_TRUE(file.IsCurrent());
    const std::string other = fixture.File('D', "NEW.DAT", "second");
    // The rename puts a different host file under the old name. The open descriptor still refers
    // to the first one, so only comparing identities reveals the change.
    ASSERT_EQ(std::rename(other.c_str(), host.c_str()), 0);
    EXPECT_FALSE(file.IsCurrent());
    ASSERT_EQ(file.Open(), AL_SUCCESS);
    EXPECT_TRUE(file.IsCurrent());
    // IsCurrent fails on the replaced drive table before it looks at the file, which has not
    // changed here.
    fixture.Apply(); // the same drives, put in force again
    EXPECT_FALSE(file.IsCurrent());
    ASSERT_EQ(file.Open(), AL_SUCCESS);
    file.Close();
    EXPECT_FALSE(file.IsCurrent());
}

// On a CD-ROM drive whose volume has been looked at, the disc decides: its
// files are taken as they were while the same volume is in the drive.
TEST_F(PkDecompressor, OnACdRomDriveTheVolumeDecides) {
    fixture.File('D', "STORE.DAT", "first disc");
    auto look = [] {
        char label[32];
        return GetVolumeInformation("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                                    0);
    };
    // This look must come before Open, which records the volume it finds; without one, IsCurrent
    // would compare the host file instead.
    ASSERT_TRUE(look());
    ALFile file("D:\\store.dat");
    ASSERT_EQ(file.Open(), AL_SUCCESS);
    ASSERT_TRUE(look());
    EXPECT_TRUE(file.IsCurrent());
    // Another disc in the drive: another folder in the place of the first.
    const std::string root = fixture.discRoot();
    ASSERT_EQ(std::rename(root.c_str(), (root + ".first").c_str()), 0);
    fixture.File('D', "STORE.DAT", "second disc");
    EXPECT_TRUE(file.IsCurrent()); // nobody has looked yet
    // Looking again notices the new disc, and the volume no longer matches the one recorded at
    // Open.
    ASSERT_TRUE(look());
    EXPECT_FALSE(file.IsCurrent());
    ASSERT_EQ(file.Open(), AL_SUCCESS);
    BYTE text[16] = {};
    // 16 bytes are asked for but the file holds 11; a short count at the end of the file is not an
    // error.
    EXPECT_EQ(file.ReadBuffer(text, sizeof text), 11);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 11), "second disc");

    // A fixed drive has no volume to go by: the file itself is checked.
    const std::string host = fixture.File('C', "STORE.DAT", "on the hard disk");
    ALFile onC("C:\\store.dat");
    ASSERT_EQ(onC.Open(), AL_SUCCESS);
    char label[32];
    ASSERT_TRUE(
        GetVolumeInformation("C:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    // The look at C: changes nothing: Open records a volume only for CD-ROM drives, so the
    // replaced file is found by its identity.
    const std::string other = fixture.File('C', "NEW.DAT", "replaced");
    ASSERT_EQ(std::rename(other.c_str(), host.c_str()), 0);
    EXPECT_FALSE(onC.IsCurrent());
}

} // namespace
