/*
 * Defines the FFmpeg functions the runner calls under their own names and forwards them to five
 * libraries opened at run time. Each library has one object below, and each entry ties a function
 * to the object of the library that exports it; a new call needs an entry under the right library.
 * VideoCodecs_Open opens the same five objects ahead of use, so a failure can be reported through
 * its result. The FFmpeg headers carry no C++ linkage guards, so they are included inside extern
 * "C": without it the names would be mangled and would not match the libraries' C symbols.
 */
#include "platform/video_codecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/macros.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/lazy_library.h"

namespace bw {
namespace {

// The sonames of the versions whose headers this file is compiled with.
host::LazyLibrary g_format("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR));
// AV_STRINGIFY expands its argument before quoting it, so a major version of 60 in the header
// gives "libavcodec.so.60".
host::LazyLibrary g_codec("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR));
// Each library counts its major version separately, so one number cannot serve all five. The major
// must be the one in the headers, because callers reach into structs such as AVFrame by the layout
// compiled in, and that layout may change between majors.
host::LazyLibrary g_util("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR));
host::LazyLibrary g_scale("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR));
// These objects are local to this file through the unnamed namespace, yet code outside bw can
// still name them as bw::g_resample, which the call macro relies on.
host::LazyLibrary g_resample("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR));

}  // namespace
}  // namespace bw

namespace bw::host {

// All five are needed for success, even for a video without sound that would never call the
// resampler.
bool VideoCodecs_Open(std::string* error) {
  // The list puts a library before those that depend on it: libavutil serves the other four, and
  // libavformat needs libavcodec. The order differs from that of the objects above, which carries
  // no meaning.
  return LazyLibraries_Open({&g_util, &g_codec, &g_format, &g_scale, &g_resample}, error);
}

}  // namespace bw::host

// An entry gives the parameter list twice, once with types for the definition and once as bare
// names for the forwarded call, and the two must agree in order: swapping two ints, such as srcW
// and srcH in sws_getContext, would still compile. Array parameters, as in sws_scale, are pointers
// in C++, so passing the name is enough. The macro is undefined after the last entry, so it stays
// local to the list.
#define BW_VIDEO_CALL(library, result, name, params, args) \
  BW_LAZY_LIBRARY_CALL(bw::library, result, name, params, args)

// libavformat
BW_VIDEO_CALL(g_format, int, avformat_open_input,
              (AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
              (ps, url, fmt, options))
BW_VIDEO_CALL(g_format, int, avformat_find_stream_info, (AVFormatContext* ic, AVDictionary** options),
              (ic, options))
BW_VIDEO_CALL(g_format, void, avformat_close_input, (AVFormatContext** s), (s))
BW_VIDEO_CALL(g_format, int, av_find_best_stream,
              (AVFormatContext* ic, enum AVMediaType type, int wanted, int related, const AVCodec** decoder, int flags),
              (ic, type, wanted, related, decoder, flags))
BW_VIDEO_CALL(g_format, int, av_read_frame, (AVFormatContext* s, AVPacket* pkt), (s, pkt))
BW_VIDEO_CALL(g_format, int, av_seek_frame, (AVFormatContext* s, int stream, int64_t timestamp, int flags),
              (s, stream, timestamp, flags))
BW_VIDEO_CALL(g_format, AVRational, av_guess_frame_rate, (AVFormatContext* ctx, AVStream* stream, AVFrame* frame),
              (ctx, stream, frame))

// libavcodec
BW_VIDEO_CALL(g_codec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id))
BW_VIDEO_CALL(g_codec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
BW_VIDEO_CALL(g_codec, void, avcodec_free_context, (AVCodecContext** ctx), (ctx))
BW_VIDEO_CALL(g_codec, int, avcodec_parameters_to_context, (AVCodecContext* codec, const AVCodecParameters* par),
              (codec, par))
BW_VIDEO_CALL(g_codec, int, avcodec_open2, (AVCodecContext* ctx, const AVCodec* codec, AVDictionary** options),
              (ctx, codec, options))
BW_VIDEO_CALL(g_codec, int, avcodec_send_packet, (AVCodecContext* ctx, const AVPacket* pkt), (ctx, pkt))
BW_VIDEO_CALL(g_codec, int, avcodec_receive_frame, (AVCodecContext* ctx, AVFrame* frame), (ctx, frame))
BW_VIDEO_CALL(g_codec, void, avcodec_flush_buffers, (AVCodecContext* ctx), (ctx))
BW_VIDEO_CALL(g_codec, AVPacket*, av_packet_alloc, (void), ())
BW_VIDEO_CALL(g_codec, void, av_packet_free, (AVPacket** pkt), (pkt))
BW_VIDEO_CALL(g_codec, void, av_packet_unref, (AVPacket* pkt), (pkt))

// libavutil
BW_VIDEO_CALL(g_util, AVFrame*, av_frame_alloc, (void), ())
BW_VIDEO_CALL(g_util, void, av_frame_free, (AVFrame** frame), (frame))
BW_VIDEO_CALL(g_util, void, av_frame_unref, (AVFrame* frame), (frame))
BW_VIDEO_CALL(g_util, void, av_frame_move_ref, (AVFrame* dst, AVFrame* src), (dst, src))
BW_VIDEO_CALL(g_util, int64_t, av_rescale, (int64_t a, int64_t b, int64_t c), (a, b, c))
BW_VIDEO_CALL(g_util, int64_t, av_rescale_q, (int64_t a, AVRational bq, AVRational cq), (a, bq, cq))
BW_VIDEO_CALL(g_util, int, av_channel_layout_compare, (const AVChannelLayout* a, const AVChannelLayout* b), (a, b))
BW_VIDEO_CALL(g_util, int, av_channel_layout_copy, (AVChannelLayout* dst, const AVChannelLayout* src), (dst, src))
BW_VIDEO_CALL(g_util, void, av_channel_layout_default, (AVChannelLayout* layout, int channels), (layout, channels))
BW_VIDEO_CALL(g_util, void, av_channel_layout_uninit, (AVChannelLayout* layout), (layout))

// libswscale
BW_VIDEO_CALL(g_scale, struct SwsContext*, sws_getContext,
              (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat,
               int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),
              (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
BW_VIDEO_CALL(g_scale, void, sws_freeContext, (struct SwsContext* c), (c))
BW_VIDEO_CALL(g_scale, int, sws_scale,
              (struct SwsContext* c, const uint8_t* const src[], const int srcStride[], int y, int h,
               uint8_t* const dst[], const int dstStride[]),
              (c, src, srcStride, y, h, dst, dstStride))

// libswresample
BW_VIDEO_CALL(g_resample, int, swr_alloc_set_opts2,
              (struct SwrContext** ps, AVChannelLayout* outLayout, enum AVSampleFormat outFormat, int outRate,
               AVChannelLayout* inLayout, enum AVSampleFormat inFormat, int inRate, int logOffset, void* logCtx),
              (ps, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logCtx))
BW_VIDEO_CALL(g_resample, int, swr_init, (struct SwrContext* s), (s))
BW_VIDEO_CALL(g_resample, void, swr_free, (struct SwrContext** s), (s))
BW_VIDEO_CALL(g_resample, int, swr_get_out_samples, (struct SwrContext* s, int in), (s, in))
BW_VIDEO_CALL(g_resample, int, swr_convert,
              (struct SwrContext* s, uint8_t** out, int outCount, const uint8_t** in, int inCount),
              (s, out, outCount, in, inCount))

#undef BW_VIDEO_CALL
