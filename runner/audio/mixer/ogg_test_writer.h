/*
 * Runs a whole encode in one call: open the encoder and an Ogg muxer, feed blocks of samples,
 * flush, then copy the finished bytes out. Packets are drained after every block, and the muxer
 * writes to a growing memory buffer.
 */
#pragma once
// Test support: encodes float PCM to an Ogg Vorbis image in memory with the media library's own
// Vorbis encoder, so stream tests and fuzz seeds need no sample files.
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace bw {

// Interleaved samples in [-1, 1]; an empty result when the encoder is missing.
inline std::vector<uint8_t> OggVorbis_Encode(const std::vector<float>& interleaved, int channels,
                                             int rate) {
  std::vector<uint8_t> out;
  const AVCodec* codec = avcodec_find_encoder_by_name("vorbis");
  if (!codec) return out;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = rate;
  av_channel_layout_default(&c->ch_layout, channels);
  c->time_base = {1, rate};
  // The library marks its own Vorbis encoder experimental and refuses to open it without this.
  c->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
  c->flags |= AV_CODEC_FLAG_QSCALE;
  // With the QSCALE flag, quality is given in lambda units, hence the factor.
  c->global_quality = 8 * FF_QP2LAMBDA;
  AVFormatContext* fmt = nullptr;
  if (avcodec_open2(c, codec, nullptr) < 0 ||
      avformat_alloc_output_context2(&fmt, nullptr, "ogg", nullptr) < 0) {
    avcodec_free_context(&c);
    return out;
  }
  AVStream* st = avformat_new_stream(fmt, nullptr);
  // Must follow avcodec_open2, which creates the Vorbis headers that this copies to the stream as
  // extradata.
  avcodec_parameters_from_context(st->codecpar, c);
  st->time_base = {1, rate};
  avio_open_dyn_buf(&fmt->pb);
  if (avformat_write_header(fmt, nullptr) < 0) {
    avformat_free_context(fmt);
    avcodec_free_context(&c);
    return out;
  }
  AVPacket* pkt = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(c, pkt) == 0) {
      // Writing the header may change the stream's time base, so timestamps are converted from the
      // encoder's.
      av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_write_frame(fmt, pkt);
      av_packet_unref(pkt);
    }
  };
  // Samples short of a full frame are dropped: 11 values in 2 channels make 5 frames.
  const int frames = static_cast<int>(interleaved.size()) / channels;
  const int block = c->frame_size > 0 ? c->frame_size : 1024;
  AVFrame* frame = av_frame_alloc();
  for (int start = 0; start < frames; start += block) {
    // The last block may be short: 150 frames in blocks of 64 go as 64, 64 and 22.
    const int n = frames - start < block ? frames - start : block;
    frame->nb_samples = n;
    frame->format = c->sample_fmt;
    frame->sample_rate = rate;
    av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    frame->pts = start;
    av_frame_get_buffer(frame, 0);
    for (int ch = 0; ch < channels; ++ch) {
      auto* plane = reinterpret_cast<float*>(frame->data[ch]);
      // Splits interleaved input into one plane per channel: in stereo, frame 64 of channel 1 is
      // at 64 * 2 + 1 = 129.
      for (int i = 0; i < n; ++i) plane[i] = interleaved[size_t(start + i) * channels + ch];
    }
    avcodec_send_frame(c, frame);
    // Unref also resets the frame's fields, so each pass sets them again.
    av_frame_unref(frame);
    drain();
  }
  // A null frame signals the end and releases the packets the encoder still holds; they must be
  // written before the trailer.
  avcodec_send_frame(c, nullptr);
  drain();
  av_write_trailer(fmt);
  uint8_t* bytes = nullptr;
  const int size = avio_close_dyn_buf(fmt->pb, &bytes);
  // Closing the buffer freed the I/O context, so the muxer must not keep pointing at it.
  fmt->pb = nullptr;
  out.assign(bytes, bytes + size);
  av_free(bytes);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avformat_free_context(fmt);
  avcodec_free_context(&c);
  return out;
}

}  // namespace bw
