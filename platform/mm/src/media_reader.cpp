// Sound and movie files through FFmpeg's libraries. Everything that comes
// out of a file is checked before use: the sizes of pictures, the number of
// channels, the length of a sound track.
#include "platform/mm/media_reader.h"

#include "platform/mm/src/media_libraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace pl::mm {

namespace {

// Reads sound, pictures and movie frames from files and turns them into 16-bit PCM or 32-bit BGRA
// pixels. ProbeMedia, DecodeSound and the video reader open a file through OpenFormat, while
// DecodePicture works on bytes in memory; both ways pass Ready first, which loads the decoders.
// Sound is decoded whole in one call. A movie is read a frame at a time by FfmpegVideoReader,
// which keeps one decoded picture ahead of the one shown. Damage does not discard what could be
// decoded from sound or a movie: it sets a flag beside the result.
constexpr int kMaxPictureSide = 4096;

// False (and why) when the decoders cannot be loaded.
bool Ready(std::string* error) {
    // Must come first, since av_log_set_level is itself a function of these libraries. A failed
    // load returns before the once flag is used, so a later success still sets the log level.
    if (!OpenMediaLibraries(error))
        return false;
    static std::once_flag once;
    // The decoders' own chatter about damaged input would go to stderr.
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
    return true;
}

// The zeroed buffer gives an empty string should av_strerror write nothing.
std::string AvError(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

void SetError(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
}

// The FFmpeg functions that take a pointer's address set that pointer to null; here it is the
// deleter's own parameter, a copy, so that does no harm.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;

// Gives an open file whose streams have been examined, or null with the reason set.
Format OpenFormat(const std::string& path, std::string* error) {
    if (!Ready(error))
        return nullptr;
    AVFormatContext* raw = nullptr;
    int err = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (err < 0) {
        SetError(error, path + ": " + AvError(err));
        return nullptr;
    }
    // From here on the unique_ptr closes the file, also when the stream information cannot be
    // read.
    Format f(raw);
    err = avformat_find_stream_info(f.get(), nullptr);
    if (err < 0) {
        SetError(error, path + ": " + AvError(err));
        return nullptr;
    }
    return f;
}

// The decoder gets its own copy of the stream's parameters, but the stream itself remains part of
// the open file.
Codec OpenDecoder(AVStream* stream, std::string* error) {
    const AVCodec* dec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!dec) {
        SetError(error, "no decoder for the stream");
        return nullptr;
    }
    Codec c(avcodec_alloc_context3(dec));
    if (!c || avcodec_parameters_to_context(c.get(), stream->codecpar) < 0) {
        SetError(error, "bad stream parameters");
        return nullptr;
    }
    // Decoding stays on the calling thread.
    c->thread_count = 1;
    int err = avcodec_open2(c.get(), dec, nullptr);
    if (err < 0) {
        SetError(error, "cannot open the decoder: " + AvError(err));
        return nullptr;
    }
    return c;
}

// Unknown and negative times become 0, and times too long for 32 bits stop at the maximum. With a
// base of 1/44100, a timestamp of 22050 gives 500 ms.
uint32_t ToMs(int64_t ts, AVRational base) {
    if (ts == AV_NOPTS_VALUE || ts < 0)
        return 0;
    int64_t ms = av_rescale_q(ts, base, AVRational{1, 1000});
    return static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, UINT32_MAX));
}

// The container counts in AV_TIME_BASE units, which are microseconds: 2500000 gives 2500 ms. An
// unknown duration gives 0.
uint32_t FileDurationMs(const AVFormatContext* f) {
    if (f->duration == AV_NOPTS_VALUE || f->duration <= 0)
        return 0;
    return ToMs(f->duration, AVRational{1, AV_TIME_BASE});
}

// Rows converted at a time; even, for the halved rows of 4:2:0 colour.
constexpr int kConvertBand = 16;
// The converter works in steps of several pixels and, where a row's stride
// leaves no room for a whole step, leaves the pixels at the row's end
// unconverted: rows are made this many pixels apart, rounded up.
constexpr int kRowStep = 16;
// A multiple of kRowStep, so rows whose width divides by this need no padding either. Convert
// writes such rows straight to their destination.
constexpr int kWidestStep = 64;

// Counts pixels, not bytes: a width of 17 becomes 32, and 320 stays 320.
int PaddedStride(int w) {
    return (w + kRowStep - 1) / kRowStep * kRowStep;
}

// Zeroes the top byte of each pixel, which is the alpha byte of BGRA on a little-endian machine:
// 0xFF102030 becomes 0x00102030.
void ClearUnused(uint32_t* row, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) // whole blocks, which the compiler makes vector steps
        for (int k = 0; k < 8; ++k)
            row[x + k] &= 0x00FFFFFFu;
    for (; x < n; ++x)
        row[x] &= 0x00FFFFFFu;
}

// The limit also bounds memory: 4096 by 4096 pixels of 4 bytes are 64 MiB, and the byte counts of
// rows stay well within an int.
bool SaneSize(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide;
}

} // namespace

// Looks at the headers and stream information without producing sound or pictures, so a file that
// passes may still turn out damaged when decoded.
std::optional<MediaInfo> ProbeMedia(const std::string& hostPath, std::string* error) {
    Format f = OpenFormat(hostPath, error);
    if (!f)
        return std::nullopt;
    MediaInfo info;
    info.durationMs = FileDurationMs(f.get());
    if (const AVDictionaryEntry* e = av_dict_get(f->metadata, "comment", nullptr, 0))
        info.panorama = std::strcmp(e->value, "panorama") == 0;
    int a = av_find_best_stream(f.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    int v = av_find_best_stream(f.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    info.audio = a >= 0;
    if (v >= 0) {
        const AVCodecParameters* p = f->streams[v]->codecpar;
        // A video stream of unusable size counts as absent. The file is then refused only if it
        // has no sound either.
        if (SaneSize(p->width, p->height)) {
            info.video = true;
            info.width = p->width;
            info.height = p->height;
        }
    }
    if (!info.audio && !info.video) {
        SetError(error, hostPath + ": neither sound nor pictures");
        return std::nullopt;
    }
    return info;
}

// Returns nothing if the track cannot be opened or converted at all. Once decoding has begun it
// returns what it got, perhaps no samples, with damaged set where something went wrong.
std::optional<DecodedSound> DecodeSound(const std::string& hostPath, std::string* error) {
    Format f = OpenFormat(hostPath, error);
    if (!f)
        return std::nullopt;
    const int si = av_find_best_stream(f.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (si < 0) {
        SetError(error, hostPath + ": no sound track");
        return std::nullopt;
    }
    AVStream* stream = f->streams[si];
    Codec c = OpenDecoder(stream, error);
    if (!c)
        return std::nullopt;
    if (c->sample_rate < 1000 || c->sample_rate > 192000 || c->ch_layout.nb_channels < 1) {
        SetError(error, hostPath + ": unusable sound format");
        return std::nullopt;
    }
    DecodedSound out;
    PcmFormat& fmt = out.wave.format;
    fmt.rate = static_cast<uint32_t>(c->sample_rate);
    // More than two channels are mixed down to stereo; the sample rate stays that of the file.
    fmt.channels = c->ch_layout.nb_channels >= 2 ? 2 : 1;
    fmt.bits = 16;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, fmt.channels);
    SwrContext* rawSwr = nullptr;
    if (swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, c->sample_rate, &c->ch_layout,
                            c->sample_fmt, c->sample_rate, 0, nullptr) < 0 ||
        swr_init(rawSwr) < 0) {
        // swr_init may fail after the context was allocated, and no unique_ptr owns it yet, so it
        // is freed by hand.
        swr_free(&rawSwr);
        SetError(error, hostPath + ": cannot convert the sound");
        return std::nullopt;
    }
    std::unique_ptr<SwrContext, SwrFree> swr(rawSwr);
    const size_t frameBytes = fmt.FrameBytes();
    // The cast comes first so the product is computed in size_t. At 44100 Hz in 16-bit stereo,
    // each second of the limit allows 176400 bytes.
    const size_t maxBytes = static_cast<size_t>(fmt.rate) * kMaxDecodedSoundMs / 1000 * frameBytes;
    Packet pkt(av_packet_alloc());
    Frame frame(av_frame_alloc());
    bool full = false;
    // Takes every frame the decoder has ready and returns when it wants more input. An error ends
    // this round only; the loop below still offers the next packet.
    auto drain = [&]() {
        while (!full) {
            int err = avcodec_receive_frame(c.get(), frame.get());
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
                return;
            if (err < 0) {
                out.damaged = true;
                return;
            }
            // This is an upper bound, so the buffer grows by it and is then trimmed to what was
            // converted: room for 1152 frames of 4 bytes adds 4608, and 1100 converted leave 4400.
            // A failed conversion trims back to the old size.
            const int room = swr_get_out_samples(swr.get(), frame->nb_samples);
            if (room > 0) {
                const size_t at = out.wave.samples.size();
                out.wave.samples.resize(at + static_cast<size_t>(room) * frameBytes);
                uint8_t* dst = out.wave.samples.data() + at;
                int got = swr_convert(swr.get(), &dst, room,
                                      const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
                out.wave.samples.resize(at + static_cast<size_t>(std::max(got, 0)) * frameBytes);
                if (out.wave.samples.size() >= maxBytes) {
                    // Cuts at a whole frame, so that left and right samples stay paired.
                    out.wave.samples.resize(maxBytes / frameBytes * frameBytes);
                    full = true;
                }
            }
            av_frame_unref(frame.get());
        }
    };
    while (!full) {
        int err = av_read_frame(f.get(), pkt.get());
        if (err < 0) {
            if (err != AVERROR_EOF)
                out.damaged = true;
            break;
        }
        if (pkt->stream_index == si) {
            // A packet the decoder refuses marks the sound as damaged, but reading goes on.
            // Draining after each packet makes room for the next.
            if (avcodec_send_packet(c.get(), pkt.get()) < 0)
                out.damaged = true;
            drain();
        }
        av_packet_unref(pkt.get());
    }
    // The null packet announces the end of input, so the decoder hands out the frames it was
    // holding back. If the limit was reached, drain returns at once.
    avcodec_send_packet(c.get(), nullptr);
    drain();
    // A file cut short ends early without an error; its header knows better.
    uint32_t declared = stream->duration != AV_NOPTS_VALUE && stream->duration > 0
                            ? ToMs(stream->duration, stream->time_base)
                            : FileDurationMs(f.get());
    // Up to 100 ms may be missing before the sound counts as damaged: of 5000 declared, 4950
    // decoded pass and 4800 do not. A track cut at the limit is short on purpose and is not
    // judged.
    if (!full && declared > out.wave.DurationMs() + 100)
        out.damaged = true;
    return out;
}

namespace {

bool ToBgra(const AVFrame* fr, VideoFrame* out) {
    // The size is the decoded frame's own; for a picture from memory this is the first point at
    // which it is checked.
    if (!SaneSize(fr->width, fr->height) || fr->format == AV_PIX_FMT_NONE)
        return false;
    std::unique_ptr<SwsContext, SwsFree> sws(
        sws_getContext(fr->width, fr->height, static_cast<AVPixelFormat>(fr->format), fr->width,
                       fr->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!sws)
        return false;
    out->width = fr->width;
    out->height = fr->height;
    out->stride = fr->width;
    out->bgra.assign(static_cast<size_t>(fr->width) * fr->height * 4, 0);
    uint8_t* dst[1] = {out->bgra.data()};
    int stride[1] = {fr->width * 4};
    sws_scale(sws.get(), fr->data, fr->linesize, 0, fr->height, dst, stride);
    return true;
}

} // namespace

// The kind of picture is told from its first bytes, since there is no file name to go by.
std::optional<VideoFrame> DecodePicture(std::span<const uint8_t> bytes, std::string* error) {
    if (!Ready(error))
        return std::nullopt;
    AVCodecID id = AV_CODEC_ID_NONE;
    if (bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        id = AV_CODEC_ID_MJPEG;
    else if (bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
        id = AV_CODEC_ID_PNG;
    // The 64 MiB limit also keeps the size within the int that the packet uses.
    if (id == AV_CODEC_ID_NONE || bytes.size() > (64u << 20)) {
        SetError(error, "neither a JPEG nor a PNG picture");
        return std::nullopt;
    }
    const AVCodec* dec = avcodec_find_decoder(id);
    Codec c(dec ? avcodec_alloc_context3(dec) : nullptr);
    if (!c || avcodec_open2(c.get(), dec, nullptr) < 0) {
        SetError(error, "no picture decoder");
        return std::nullopt;
    }
    // The decoders read a little past the end; the padding is theirs.
    std::vector<uint8_t> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded.data(), bytes.data(), bytes.size());
    Packet pkt(av_packet_alloc());
    // The packet merely points into padded, which owns the bytes and so has to outlive the
    // decoding.
    pkt->data = padded.data();
    pkt->size = static_cast<int>(bytes.size());
    Frame frame(av_frame_alloc());
    VideoFrame out;
    // The null packet after the picture says that nothing follows, so the decoder gives the
    // picture out instead of waiting for more input. Its own result is ignored; the comma
    // expression tests the received frame.
    if (avcodec_send_packet(c.get(), pkt.get()) < 0 ||
        (avcodec_send_packet(c.get(), nullptr), avcodec_receive_frame(c.get(), frame.get())) < 0 ||
        !ToBgra(frame.get(), &out)) {
        SetError(error, "the picture is damaged");
        return std::nullopt;
    }
    return out;
}

namespace {

// Walks forward through a movie. next_ holds the picture decoded ahead, cur_ the one shown, and
// shown_ the size, time and, once asked for, the pixels of cur_. Choosing a picture (PictureAt) is
// separate from making its pixels (Convert), so pictures that are skipped cost no conversion.
class FfmpegVideoReader : public VideoReader {
public:
    bool Open(const std::string& path, std::string* error) {
        f_ = OpenFormat(path, error);
        if (!f_)
            return false;
        si_ = av_find_best_stream(f_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (si_ < 0) {
            SetError(error, path + ": no pictures");
            return false;
        }
        stream_ = f_->streams[si_];
        c_ = OpenDecoder(stream_, error);
        if (!c_)
            return false;
        if (!SaneSize(c_->width, c_->height)) {
            SetError(error, path + ": unusable picture size");
            return false;
        }
        duration_ = FileDurationMs(f_.get());
        // The file's and the stream's durations may differ; the longer one is used.
        if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0)
            duration_ = std::max(duration_, ToMs(stream_->duration, stream_->time_base));
        pkt_.reset(av_packet_alloc());
        next_.reset(av_frame_alloc());
        cur_.reset(av_frame_alloc());
        shown_.width = c_->width;
        shown_.height = c_->height;
        // The size is fixed from here on: MakeShown refuses a picture that differs from it. The
        // stride is in pixels.
        shown_.stride = PaddedStride(c_->width);
        return true;
    }
    int Width() const override { return shown_.width; }
    int Height() const override { return shown_.height; }
    uint32_t DurationMs() const override { return duration_; }
    bool Damaged() const override { return damaged_; }
    // Empty before the first PictureAt and once the movie has run out, as no picture is waiting
    // then.
    std::optional<uint32_t> NextFrameMs() const override {
        if (!nextReady_)
            return std::nullopt;
        return nextMs_;
    }

    // Without a destination Convert fills shown_.bgra. The pointer refers to the reader's own
    // picture, which later calls change.
    const VideoFrame* FrameAt(uint32_t ms) override {
        if (!PictureAt(ms) || !Convert(nullptr, 0))
            return nullptr;
        return &shown_;
    }

    // Shows the last picture due at ms. With pictures at 0, 100 and 200, asking for 150 shows 100
    // and leaves 200 waiting in next_; asking for 50 after that rewinds and decodes from the
    // start. If the very first picture is later than ms, it is shown anyway, and no rewind is
    // tried because nothing lies before it.
    std::optional<uint32_t> PictureAt(uint32_t ms) override {
        if (have_ && ms < shown_.timeMs && !firstShown_)
            Rewind();
        else if (have_ && ms < shown_.timeMs)
            return shown_.timeMs;
        for (;;) {
            if (!nextReady_ && !Decode())
                break;
            // The have_ test lets the first picture through whatever its time.
            if (have_ && nextMs_ > ms)
                break;
            // The decoded picture is due: it becomes the one shown.
            if (!MakeShown())
                break;
            nextReady_ = false;
        }
        if (!have_)
            return std::nullopt;
        return shown_.timeMs;
    }

    // Draws the picture last chosen by PictureAt; stride counts pixels.
    bool DrawShown(uint32_t* topLeft, ptrdiff_t stride) override {
        return have_ && Convert(topLeft, stride);
    }

private:
    void Rewind() {
        av_seek_frame(f_.get(), si_,
                      stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time,
                      AVSEEK_FLAG_BACKWARD);
        // Without this the decoder would still hold pictures from the old position, and after the
        // null packet sent at the end it would take no new ones. damaged_ is kept across a rewind.
        avcodec_flush_buffers(c_.get());
        have_ = false;
        nextReady_ = false;
        ended_ = false;
        flushed_ = false;
    }

    // Decodes the next picture into next_; false at the end or on damage.
    bool Decode() {
        while (!ended_) {
            int err = avcodec_receive_frame(c_.get(), next_.get());
            if (err == 0) {
                // Times count from the stream's start: with a start of 9000 and a base of 1/90000,
                // a timestamp of 12600 gives 40 ms. A picture without any timestamp is placed 1 ms
                // after the one shown, or at 0 if there is none.
                int64_t ts = next_->best_effort_timestamp;
                if (ts == AV_NOPTS_VALUE)
                    ts = next_->pts;
                int64_t start = stream_->start_time == AV_NOPTS_VALUE ? 0 : stream_->start_time;
                nextMs_ = ts == AV_NOPTS_VALUE ? (have_ ? shown_.timeMs + 1 : 0)
                                               : ToMs(ts - start, stream_->time_base);
                nextReady_ = true;
                return true;
            }
            if (err == AVERROR_EOF) {
                ended_ = true;
                break;
            }
            if (err != AVERROR(EAGAIN)) {
                damaged_ = true;
                ended_ = true;
                break;
            }
            // After the null packet there is nothing left to feed, so a decoder still asking for
            // input means the end.
            if (flushed_) {
                ended_ = true;
                break;
            }
            err = av_read_frame(f_.get(), pkt_.get());
            if (err < 0) {
                if (err != AVERROR_EOF)
                    damaged_ = true;
                // Sent after a read error too, so the pictures already in the decoder still come
                // out.
                avcodec_send_packet(c_.get(), nullptr);
                flushed_ = true;
                continue;
            }
            if (pkt_->stream_index == si_ && avcodec_send_packet(c_.get(), pkt_.get()) < 0)
                damaged_ = true;
            av_packet_unref(pkt_.get());
        }
        return false;
    }

    // The decoded picture becomes the one shown; its pixels are made only
    // when asked for, into wherever they are wanted.
    bool MakeShown() {
        AVFrame* fr = next_.get();
        // Destinations were sized from Width and Height, so a picture that changes size midway
        // cannot be drawn.
        if (fr->width != shown_.width || fr->height != shown_.height ||
            fr->format == AV_PIX_FMT_NONE) {
            damaged_ = true;
            return false;
        }
        // av_frame_move_ref overwrites its target without releasing it, so the old picture goes
        // first. The move leaves next_ empty for the next picture.
        av_frame_unref(cur_.get());
        av_frame_move_ref(cur_.get(), fr);
        // Has to read have_ before it is set below.
        firstShown_ = !have_;
        shown_.timeMs = nextMs_;
        have_ = true;
        converted_ = false;
        return true;
    }

    // Makes the shown picture's pixels in shown_.bgra, and copies them to
    // rows elsewhere when asked; 4:2:0 pictures go a band of rows at a time,
    // each copied while it is still in the cache.
    bool Convert(uint32_t* topLeft, ptrdiff_t stride) {
        const int w = shown_.width, h = shown_.height, pw = shown_.stride;
        auto row = [&](int y) {
            return reinterpret_cast<uint32_t*>(shown_.bgra.data()) + static_cast<size_t>(y) * pw;
        };
        auto copy = [&](int y) {
            if (topLeft)
                std::memcpy(topLeft + y * stride, row(y), static_cast<size_t>(w) * 4);
        };
        // Drawing the same picture again only copies its rows.
        if (converted_) {
            for (int y = 0; y < h; ++y)
                copy(y);
            return true;
        }
        const AVFrame* fr = cur_.get();
        // FFmpeg either returns the old context or frees it and makes another, so the unique_ptr
        // has to let go of it first.
        sws_.reset(sws_getCachedContext(sws_.release(), fr->width, fr->height,
                                        static_cast<AVPixelFormat>(fr->format), w, h,
                                        AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!sws_) {
            damaged_ = true;
            return false;
        }
        // Rows as wide as a whole number of the converter's widest steps
        // take the pixels straight from it.
        const bool straight = topLeft && w % kWidestStep == 0;
        if (!straight)
            shown_.bgra.resize(static_cast<size_t>(pw) * h * 4);
        uint8_t* dst[1] = {straight ? reinterpret_cast<uint8_t*>(topLeft) : shown_.bgra.data()};
        int lineBytes[1] = {static_cast<int>(straight ? stride * 4 : pw * 4)};
        const bool halved = fr->format == AV_PIX_FMT_YUV420P || fr->format == AV_PIX_FMT_YUVJ420P;
        // Other formats are converted in one piece. A 4:2:0 picture of 40 rows goes in bands of
        // 16, 16 and 8.
        const int band = halved ? kConvertBand : h;
        for (int y = 0; y < h; y += band) {
            const int rows = std::min(band, h - y);
            if (band == h) {
                sws_scale(sws_.get(), fr->data, fr->linesize, 0, h, dst, lineBytes);
            } else {
                // The colour planes have half the rows, so the band at row 16 starts at their row
                // 8. Since bands start at even rows, y / 2 is exact.
                const uint8_t* src[3] = {
                    fr->data[0] + static_cast<ptrdiff_t>(y) * fr->linesize[0],
                    fr->data[1] + static_cast<ptrdiff_t>(y / 2) * fr->linesize[1],
                    fr->data[2] + static_cast<ptrdiff_t>(y / 2) * fr->linesize[2]};
                // dst stays at the top of the picture, because sws_scale uses y to find the rows
                // to write.
                sws_scale(sws_.get(), src, fr->linesize, y, rows, dst, lineBytes);
            }
            for (int r = y; r < y + rows; ++r) {
                if (straight) {
                    ClearUnused(topLeft + r * stride, w);
                    continue;
                }
                ClearUnused(row(r), w);
                copy(r);
            }
        }
        // Pixels written straight to the destination are not in shown_.bgra, so a later FrameAt or
        // DrawShown has to convert again.
        converted_ = !straight;
        return true;
    }

    Format f_;
    Codec c_;
    // Belongs to f_ and is valid only as long as that is open.
    AVStream* stream_ = nullptr;
    int si_ = -1;
    Packet pkt_;
    Frame next_;
    Frame cur_; // the picture shown, as decoded
    std::unique_ptr<SwsContext, SwsFree> sws_;
    VideoFrame shown_;
    uint32_t duration_ = 0;
    uint32_t nextMs_ = 0;
    // have_: cur_ holds a picture to show; nextReady_: next_ holds one not yet shown; flushed_:
    // the null packet was sent; ended_: the decoder has no more to give. Rewind clears all four.
    bool have_ = false, nextReady_ = false, ended_ = false, flushed_ = false;
    bool firstShown_ = false, damaged_ = false;
    bool converted_ = false; // shown_.bgra holds cur_'s pixels (rows shown_.stride apart)
};

} // namespace

// A reader that fails to open is destroyed here with whatever it had opened, and the caller gets
// null.
std::unique_ptr<VideoReader> VideoReader::Open(const std::string& hostPath, std::string* error) {
    auto r = std::make_unique<FfmpegVideoReader>();
    if (!r->Open(hostPath, error))
        return nullptr;
    return r;
}

} // namespace pl::mm
