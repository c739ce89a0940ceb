// A stored run inflates back; padding after the stream is ignored; damaged,
// truncated or oversized streams are reported and never overrun the buffer.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/arch/arch.h"
#include "testing/drive_fixture.h"

namespace {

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

struct Outcome {
  int status;
  std::string output;
};

class PkDecompressor : public testing::Test {
 protected:
  Outcome Inflate(const std::string& store, long offset, long length, size_t capacity) {
    fixture.File('D', "STORE.DAT", store);
    ALFile file("D:\\store.dat", 4096, 3);
    EXPECT_EQ(file.Open(), AL_SUCCESS);
    EXPECT_EQ(file.Seek(offset), AL_SUCCESS);
    auto buffer = std::make_unique<char[]>(capacity);  // exactly the capacity, for the sanitizer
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
  for (int i = 0; i < 4000; ++i) text += std::to_string(i * 7919 % 1000);
  const std::string stream = Deflate(text);
  EXPECT_EQ(Inflate(stream, 0, (long)stream.size() / 2, 307200).status, AL_COMPRESSION_ERROR);  // truncated
  EXPECT_EQ(Inflate(std::string(600, '\xFF'), 0, 600, 307200).status, AL_COMPRESSION_ERROR);     // not deflate
  Outcome full = Inflate(stream, 0, (long)stream.size(), 1000);
  EXPECT_EQ(full.status, AL_BUFFER_FULL);
  EXPECT_LE(full.output.size(), 1000u);
}

TEST_F(PkDecompressor, MissingFileDoesNotOpen) {
  ALFile file("D:\\nothere.dat");
  EXPECT_EQ(file.Open(), AL_CANT_OPEN_FILE);
  EXPECT_EQ(file.Seek(0), AL_NOT_OPEN);
}

}  // namespace
