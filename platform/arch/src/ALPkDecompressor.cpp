// ALPkDecompressor: the PK stream is a bare deflate stream (no zlib header).
#include <zlib.h>

#include <vector>

#include "platform/arch/arch.h"

namespace {

// A known run into memory: one read and one inflate straight into the output,
// so zlib keeps no window copy of what it writes.
int InflateInPlace(ALStorage& input, ALStorage& output, long compressedLength, BYTE* space, DWORD room) {
  std::vector<BYTE> in((size_t)compressedLength);
  const long got = input.ReadBuffer(in.data(), compressedLength);
  if (got < 0) return AL_READ_ERROR;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return AL_COMPRESSION_ERROR;
  z.next_in = in.data();
  z.avail_in = (uInt)got;
  z.next_out = space;
  z.avail_out = room;
  const int rc = inflate(&z, Z_FINISH);
  output.CommitWrite(room - z.avail_out);
  const bool full = z.avail_out == 0;
  inflateEnd(&z);
  if (rc == Z_STREAM_END) return AL_SUCCESS;
  return full ? AL_BUFFER_FULL : AL_COMPRESSION_ERROR;
}

}  // namespace

int ALPkDecompressor::Decompress(ALStorage& input, ALStorage& output, long compressedLength) {
  DWORD room = 0;
  BYTE* space = output.GetWriteSpace(room);
  if (space && compressedLength >= 0 && compressedLength <= (16l << 20))
    return InflateInPlace(input, output, compressedLength, space, room);
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return AL_COMPRESSION_ERROR;
  std::vector<BYTE> in(4096), out(16384);
  long left = compressedLength;
  int status = AL_COMPRESSION_ERROR;  // a stream that runs out before its end is truncated
  for (;;) {
    if (z.avail_in == 0) {
      const long want = left < 0 ? (long)in.size() : (left < (long)in.size() ? left : (long)in.size());
      if (want == 0) break;
      const long got = input.ReadBuffer(in.data(), want);
      if (got < 0) {
        status = AL_READ_ERROR;
        break;
      }
      if (got == 0) break;
      if (left >= 0) left -= got;
      z.next_in = in.data();
      z.avail_in = (uInt)got;
    }
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    const int rc = inflate(&z, Z_NO_FLUSH);
    const long produced = (long)(out.size() - z.avail_out);
    if (produced > 0 && output.WriteBuffer(out.data(), produced) != AL_SUCCESS) {
      status = AL_BUFFER_FULL;
      break;
    }
    if (rc == Z_STREAM_END) {
      status = AL_SUCCESS;
      break;
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) break;
  }
  inflateEnd(&z);
  return status;
}
