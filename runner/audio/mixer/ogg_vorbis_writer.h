#pragma once
// Encodes float PCM to an Ogg Vorbis image in memory with the media library's own Vorbis encoder:
// the data file build writes its streamed music with it, and the stream tests make their images
// with it, so they need no sample files. The image carries no version text and
// a fixed stream serial, so the same samples always give the same bytes. The encoder takes two
// channels only. Header-only: its callers link the media libraries, the runner does not.
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace bw {

// Interleaved samples in [-1, 1], at `quality` (the encoder's scale: higher keeps more of the
// sound in more bytes); an empty result when the encoder is missing or refuses them.
inline std::vector<uint8_t> Audio_OggVorbisEncode(const std::vector<float>& interleaved, int channels,
                                             int rate, int quality = 8) {
  std::vector<uint8_t> out;
  const AVCodec* codec = avcodec_find_encoder_by_name("vorbis");
  if (!codec || channels <= 0 || rate <= 0) return out;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return out;
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = rate;
  av_channel_layout_default(&c->ch_layout, channels);
  c->time_base = {1, rate};
  c->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
  c->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  c->global_quality = quality * FF_QP2LAMBDA;
  AVFormatContext* fmt = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;
  bool ok = avcodec_open2(c, codec, nullptr) >= 0 &&
            avformat_alloc_output_context2(&fmt, nullptr, "ogg", nullptr) >= 0;
  AVStream* st = nullptr;
  if (ok) {
    fmt->flags |= AVFMT_FLAG_BITEXACT;
    st = avformat_new_stream(fmt, nullptr);
    ok = st != nullptr && avcodec_parameters_from_context(st->codecpar, c) >= 0 &&
         avio_open_dyn_buf(&fmt->pb) >= 0;
  }
  if (ok) {
    st->time_base = {1, rate};
    ok = avformat_write_header(fmt, nullptr) >= 0;
  }
  if (ok) {
    pkt = av_packet_alloc();
    frame = av_frame_alloc();
    ok = pkt != nullptr && frame != nullptr;
  }
  const int frames = static_cast<int>(interleaved.size()) / channels;
  auto drain = [&] {
    int got;
    while ((got = avcodec_receive_packet(c, pkt)) == 0) {
      // The encoder pads the last block with silence and counts the padding in the packet's
      // length; the page's sample position must end at the last real sample, or every decode
      // (and every loop of it) carries that silence at its end.
      if (pkt->pts != AV_NOPTS_VALUE && pkt->pts + pkt->duration > frames)
        pkt->duration = pkt->pts < frames ? frames - pkt->pts : 0;
      av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      ok = av_write_frame(fmt, pkt) >= 0 && ok;
      av_packet_unref(pkt);
    }
    ok = (got == AVERROR(EAGAIN) || got == AVERROR_EOF) && ok;
  };
  const int block = ok && c->frame_size > 0 ? c->frame_size : 1024;
  for (int start = 0; ok && start < frames; start += block) {
    const int n = frames - start < block ? frames - start : block;
    frame->nb_samples = n;
    frame->format = c->sample_fmt;
    frame->sample_rate = rate;
    av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
    frame->pts = start;
    if (av_frame_get_buffer(frame, 0) < 0) {
      ok = false;
      break;
    }
    for (int ch = 0; ch < channels; ++ch) {
      auto* plane = reinterpret_cast<float*>(frame->data[ch]);
      for (int i = 0; i < n; ++i) plane[i] = interleaved[size_t(start + i) * channels + ch];
    }
    ok = avcodec_send_frame(c, frame) >= 0;
    av_frame_unref(frame);
    if (ok) drain();
  }
  if (ok) {
    ok = avcodec_send_frame(c, nullptr) >= 0;
    if (ok) drain();
    ok = av_write_trailer(fmt) >= 0 && ok;
  }
  if (fmt && fmt->pb) {
    uint8_t* bytes = nullptr;
    const int size = avio_close_dyn_buf(fmt->pb, &bytes);
    fmt->pb = nullptr;
    if (ok && size > 0) out.assign(bytes, bytes + size);
    av_free(bytes);
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avformat_free_context(fmt);
  avcodec_free_context(&c);
  return out;
}

}  // namespace bw
