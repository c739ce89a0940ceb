// ALPkDecompressor: the PK stream is a bare deflate stream (no zlib header).
#include <zlib.h>

#include <memory>
#include <vector>

#include "platform/arch/arch.h"

namespace {

// What an inflate call that did not reach the end of the stream means: the
// output ran out, or the stream is damaged or cut short.
int Unfinished(int rc, bool outputFull) {
    if (rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR || rc == Z_NEED_DICT)
        return AL_COMPRESSION_ERROR;
    return outputFull ? AL_BUFFER_FULL : AL_COMPRESSION_ERROR;
}

// What every in-place inflate of a thread needs, kept between runs: the
// inflate state (reset, not made anew) and a buffer for the compressed run.
class InPlaceInflater {
public:
    ~InPlaceInflater() {
        if (m_ready)
            inflateEnd(&m_z);
    }
    z_stream* Stream() {
        if (!m_ready)
            m_ready = inflateInit2(&m_z, -15) == Z_OK;
        else if (inflateReset2(&m_z, -15) != Z_OK)
            return nullptr;
        return m_ready ? &m_z : nullptr;
    }
    // Room for n bytes; a buffer larger than any store run is not kept.
    BYTE* Input(size_t n) {
        if (n > m_size || (m_size > kKeep && n <= kKeep)) {
            m_in.reset(new BYTE[n ? n : 1]);
            m_size = n;
        }
        return m_in.get();
    }

private:
    static constexpr size_t kKeep = 256 * 1024;
    z_stream m_z{};
    bool m_ready = false;
    std::unique_ptr<BYTE[]> m_in;
    size_t m_size = 0;
};

// A known run into memory: one read and one inflate straight into the output,
// so zlib keeps no window copy of what it writes.
int InflateInPlace(ALStorage& input, ALStorage& output, long compressedLength, BYTE* space,
                   DWORD room) {
    thread_local InPlaceInflater inflater;
    BYTE* in = inflater.Input(static_cast<size_t>(compressedLength));
    const long got = compressedLength > 0 ? input.ReadBuffer(in, compressedLength) : 0;
    if (got < 0)
        return AL_READ_ERROR;
    z_stream* z = inflater.Stream();
    if (!z)
        return AL_COMPRESSION_ERROR;
    z->next_in = in;
    z->avail_in = static_cast<uInt>(got);
    z->next_out = space;
    z->avail_out = room;
    const int rc = inflate(z, Z_FINISH);
    output.CommitWrite(room - z->avail_out);
    const bool full = z->avail_out == 0;
    return rc == Z_STREAM_END ? AL_SUCCESS : Unfinished(rc, full);
}

// Any other storage: the input in steps, the output through a bounce buffer.
int InflateStreaming(ALStorage& input, ALStorage& output, long compressedLength) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return AL_COMPRESSION_ERROR;
    std::vector<BYTE> in(4096), out(16384);
    long left = compressedLength;
    bool inputDone = false;
    int status = AL_COMPRESSION_ERROR;
    for (;;) {
        if (z.avail_in == 0 && !inputDone) {
            const long step = (long)in.size();
            const long want = left < 0 ? step : (left < step ? left : step);
            const long got = want > 0 ? input.ReadBuffer(in.data(), want) : 0;
            if (got < 0) {
                status = AL_READ_ERROR;
                break;
            }
            if (got == 0)
                inputDone = true;
            if (left >= 0)
                left -= got;
            z.next_in = in.data();
            z.avail_in = (uInt)got;
        }
        z.next_out = out.data();
        z.avail_out = (uInt)out.size();
        // Once the input is all in, zlib may still hold output for us.
        const int rc = inflate(&z, inputDone ? Z_FINISH : Z_NO_FLUSH);
        const long produced = (long)(out.size() - z.avail_out);
        if (produced > 0 && output.WriteBuffer(out.data(), produced) != AL_SUCCESS) {
            status = AL_BUFFER_FULL;
            break;
        }
        if (rc == Z_STREAM_END) {
            status = AL_SUCCESS;
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            status = Unfinished(rc, false);
            break;
        }
        // No progress with all input in: the stream is cut short.
        if (inputDone && produced == 0)
            break;
    }
    inflateEnd(&z);
    return status;
}

} // namespace

int ALPkDecompressor::Decompress(ALStorage& input, ALStorage& output, long compressedLength) {
    DWORD room = 0;
    BYTE* space = output.GetWriteSpace(room);
    if (space && compressedLength >= 0 && compressedLength <= (16l << 20))
        return InflateInPlace(input, output, compressedLength, space, room);
    return InflateStreaming(input, output, compressedLength);
}
