// The decoder functions the reader calls, each looking up FFmpeg's own on
// its first call.
#include "platform/mm/src/media_libraries.h"

#pragma GCC visibility push(hidden)
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#pragma GCC visibility pop

#include "platform/base/on_demand.h"

namespace pl::mm {

namespace {

// Supplies the FFmpeg functions that the media reader calls, under their own names, without having
// the libraries loaded at program start. OpenMediaLibraries opens the set held by Libraries and
// reports whether that worked. The forwarders at the end go through the same set, so callers write
// ordinary FFmpeg calls. The reader therefore has to see OpenMediaLibraries succeed before it
// makes its first such call, which its own Ready function takes care of.
#define OV_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)
// One set for the whole process, built on first use; C++ makes the initialisation of a local
// static happen once even when several threads arrive together. Each file name carries the major
// version from the headers compiled in, because another major may lay out its structures
// differently: "avutil" with a major of 1 would give libavutil.so.1. The list starts with avutil,
// on which the others depend, and ends with avformat, which depends on avcodec.
pl::OnDemandLibraries& Libraries() {
    // The versions the reader was built against.
    static pl::OnDemandLibraries libraries({
        OV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
        OV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
        OV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
        OV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
        OV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
    });
    return libraries;
}
#undef OV_SONAME

} // namespace

// May be called before every file, as the reader does. On success the error string is left
// untouched.
bool OpenMediaLibraries(std::string* error) {
    std::string why;
    if (Libraries().Open(&why))
        return true;
    // The caller may pass null when it does not want the reason.
    if (error)
        *error = "the decoders cannot be loaded: " + why;
    return false;
}

} // namespace pl::mm

// params and args come with their own parentheses, so that the commas inside them do not split the
// macro's arguments. Libraries is named in full because the forwarders stand outside pl::mm, at
// global scope, where FFmpeg's C functions belong.
#define OV_FORWARD(ret, name, params, args)                                                        \
    OV_ON_DEMAND(pl::mm::Libraries(), ret, name, params, args)

// Each entry repeats the signature from FFmpeg's headers, followed by the same parameters as they
// are passed on; the two lists must agree in order and number. A function without parameters has
// (void) in the first and () in the second. When the reader starts to call another FFmpeg
// function, it needs an entry here.
OV_FORWARD(void, av_log_set_level, (int level), (level))
OV_FORWARD(int, av_strerror, (int errnum, char* buf, size_t size), (errnum, buf, size))
OV_FORWARD(AVDictionaryEntry*, av_dict_get,
           (const AVDictionary* m, const char* key, const AVDictionaryEntry* prev, int flags),
           (m, key, prev, flags))
OV_FORWARD(void, av_channel_layout_default, (AVChannelLayout * layout, int channels),
           (layout, channels))
OV_FORWARD(AVFrame*, av_frame_alloc, (void), ())
OV_FORWARD(void, av_frame_free, (AVFrame * *frame), (frame))
OV_FORWARD(void, av_frame_unref, (AVFrame * frame), (frame))
OV_FORWARD(void, av_frame_move_ref, (AVFrame * dst, AVFrame* src), (dst, src))
OV_FORWARD(int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))

OV_FORWARD(AVPacket*, av_packet_alloc, (void), ())
OV_FORWARD(void, av_packet_free, (AVPacket * *pkt), (pkt))
OV_FORWARD(void, av_packet_unref, (AVPacket * pkt), (pkt))
OV_FORWARD(const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
OV_FORWARD(AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
OV_FORWARD(void, avcodec_free_context, (AVCodecContext * *ctx), (ctx))
OV_FORWARD(int, avcodec_parameters_to_context, (AVCodecContext * ctx, const AVCodecParameters* par),
           (ctx, par))
OV_FORWARD(int, avcodec_open2, (AVCodecContext * ctx, const AVCodec* codec, AVDictionary** options),
           (ctx, codec, options))
OV_FORWARD(void, avcodec_flush_buffers, (AVCodecContext * ctx), (ctx))
OV_FORWARD(int, avcodec_send_packet, (AVCodecContext * ctx, const AVPacket* pkt), (ctx, pkt))
OV_FORWARD(int, avcodec_receive_frame, (AVCodecContext * ctx, AVFrame* frame), (ctx, frame))

OV_FORWARD(int, avformat_open_input,
           (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt,
            AVDictionary** options),
           (ps, url, fmt, options))
OV_FORWARD(int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
           (ic, options))
OV_FORWARD(void, avformat_close_input, (AVFormatContext * *s), (s))
OV_FORWARD(int, av_find_best_stream,
           (AVFormatContext * ic, enum AVMediaType type, int wanted, int related,
            const AVCodec** decoder, int flags),
           (ic, type, wanted, related, decoder, flags))
OV_FORWARD(int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
OV_FORWARD(int, av_seek_frame, (AVFormatContext * s, int stream, int64_t timestamp, int flags),
           (s, stream, timestamp, flags))

OV_FORWARD(int, swr_alloc_set_opts2,
           (struct SwrContext * *ps, AVChannelLayout* outLayout, enum AVSampleFormat outFormat,
            int outRate, AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate,
            int logOffset, void* logCtx),
           (ps, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logCtx))
OV_FORWARD(int, swr_init, (struct SwrContext * s), (s))
OV_FORWARD(void, swr_free, (struct SwrContext * *s), (s))
OV_FORWARD(int, swr_get_out_samples, (struct SwrContext * s, int in), (s, in))
OV_FORWARD(int, swr_convert,
           (struct SwrContext * s, uint8_t** out, int outCount, const uint8_t** in, int inCount),
           (s, out, outCount, in, inCount))

OV_FORWARD(struct SwsContext*, sws_getContext,
           (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
            enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
            const double* param),
           (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
OV_FORWARD(struct SwsContext*, sws_getCachedContext,
           (struct SwsContext * ctx, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW,
            int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter,
            SwsFilter* dstFilter, const double* param),
           (ctx, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
OV_FORWARD(void, sws_freeContext, (struct SwsContext * ctx), (ctx))
OV_FORWARD(int, sws_scale,
           (struct SwsContext * c, const uint8_t* const src[], const int srcStride[], int y, int h,
            uint8_t* const dst[], const int dstStride[]),
           (c, src, srcStride, y, h, dst, dstStride))
