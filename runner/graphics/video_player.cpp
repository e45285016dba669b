/*
 * Plays one video at a time with FFmpeg: it opens a file, decodes frames into RGBA words and
 * streams the sound through an audio queue. Time runs in 100-ns units; Video_Tick moves the clock,
 * and Video_ReadFrame decodes until it holds a frame ending after that clock, feeding the sound
 * packets it meets on the way. The state number steers this: 1 opening, 2 playing, 5 paused, 8
 * closing, 9 closed. Closing takes two steps, since setting 8 only asks for it and the next tick
 * releases the reader and the queue.
 */
#include "runner/graphics/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/sound_play_request.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_list.h"
#include "runner/async/async_request.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/base/frame_timing.h"
#include "runner/value/memory/runtime_hooks.h"
#include "platform/video_codecs.h"

// The decoding side of the player: the opened file, the video decoder, the frame taken as the
// current one and the scaler that turns it into pixels.
struct VideoDecoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* decoded = nullptr;
  // The newest frame taken; TakeFrame moves the data here, so decoded is free for the next
  // receive.
  AVFrame* candidate = nullptr;
  bool hasCandidate = false;
  bool draining = false;  // the file is read to its end; frames still held by the decoder come out
  SwsContext* scaler = nullptr;
  // What the scaler was made for; a frame that differs in size or pixel format gets a new one.
  int32_t scalerWidth = 0, scalerHeight = 0, scalerFormat = -1;
  std::vector<uint8_t> rgba;  // the converted frame, reused
  // The sound track: its decoder and the converter to signed 16-bit samples at the track's
  // rate, remade whenever the decoded frames' layout, format or rate change.
  AVCodecContext* audio = nullptr;
  AVFrame* audioFrame = nullptr;
  SwrContext* resampler = nullptr;
  // The source layout exactly as the frame gave it, kept so that the next frame can be compared
  // with it.
  AVChannelLayout resamplerLayout{};
  int32_t resamplerFormat = -1, resamplerRate = 0;
  // Fixed when the file is opened; frames that arrive with another rate or layout are converted to
  // these.
  int32_t audioRate = 0;
  int32_t audioChannels = 0;  // 1 mono, 2 stereo
  std::vector<uint8_t> pcm;   // the converted samples, reused

  // Runs for half-built decoders as well, when opening fails midway; the FFmpeg free functions
  // used here accept members that are still null.
  ~VideoDecoder() {
    swr_free(&resampler);
    av_channel_layout_uninit(&resamplerLayout);
    av_frame_free(&audioFrame);
    avcodec_free_context(&audio);
    sws_freeContext(scaler);
    av_frame_free(&candidate);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avformat_close_input(&format);
  }
};

namespace bw {
namespace {

constexpr int32_t kSocialEvent = 70;

// Null until the first open and again after Graphics_VideoDestroy. A closed player is kept and
// reused by the next open, so its address stays the same in between.
std::unique_ptr<VideoPlayer>& Player() {
  static std::unique_ptr<VideoPlayer> p;
  return p;
}

std::unique_ptr<VideoAudioQueue>& AudioQueue() {
  static std::unique_ptr<VideoAudioQueue> q;
  return q;
}

// Does nothing when a queue exists. The buffer pointers are looked up once and kept, so the
// buffers must live as long as the queue; ReleaseAudioQueue frees them by id.
void CreateAudioQueue() {
  auto& q = AudioQueue();
  if (q != nullptr) return;
  q = std::make_unique<VideoAudioQueue>();
  for (int32_t i = 0; i < VideoAudioQueue::kBuffers; ++i) {
    q->bufferIds[i] = Buffer_Create(VideoAudioQueue::kBufferBytes, buffer_fast, 2);
    q->buffers[i] = Buffer_Get(q->bufferIds[i]);
  }
}

// Stops the sound, frees the play queue and the byte buffers.
void ReleaseAudioQueue() {
  auto& q = AudioQueue();
  if (q == nullptr) return;
  // The sound plays from the queue and the queue reads the buffers, so they are taken down in that
  // order.
  if (q->sound >= 0 && Audio_SoundIsPlaying(q->sound)) Audio_SoundStop(q->sound);
  if (q->queue >= 0) Audio_QueueFree(q->queue);
  for (int32_t i = 0; i < VideoAudioQueue::kBuffers; ++i) Buffer_Free(q->bufferIds[i]);
  q.reset();
}

// Prints the code as unsigned hexadecimal; FFmpeg errors are negative, so they show as eight
// digits, -1 as FFFFFFFF.
void Fail(const char* message, int error) {
  Value_MainConsolePrintf("%s", message);
  Value_MainConsolePrintf(" Error: %.2X.\n", static_cast<unsigned>(error));
}

void PostEvent(const char* type) {
  const int32_t map = DsMap_CreateFromTriples(1, "type", 0.0, type);
  Async_PostEvent(map, kSocialEvent);
}

// 100-ns units of a stream time.
int64_t Ticks(int64_t value, AVRational base) {
  // With a time base of 1/90000, the value 9000 is a tenth of a second and becomes 1000000.
  return av_rescale_q(value, base, AVRational{1, 10000000});
}

// Opens the source; false (player left as it is) on failure, with its message printed.
bool OpenSource(VideoPlayer& p, const char* path) {
  std::string libraryError;
  // The FFmpeg libraries are loaded here, so this has to succeed before any av function is called.
  if (!bw::host::VideoCodecs_Open(&libraryError)) {
    Value_MainConsolePrintf("Failed to create media file source: the video libraries cannot be loaded (%s).\n",
                       libraryError.c_str());
    Value_MainConsolePrintf("Failed to get file video source.\n");
    return false;
  }
  // Owned locally until everything has succeeded; each early return below destroys it and whatever
  // it has opened so far.
  auto d = std::make_unique<VideoDecoder>();
  int r = avformat_open_input(&d->format, path, nullptr, nullptr);
  if (r < 0) {
    Fail("Failed to create media file source.", r);
    Value_MainConsolePrintf("Failed to get file video source.\n");
    return false;
  }
  r = avformat_find_stream_info(d->format, nullptr);
  if (r < 0) {
    Fail("Error retrieving current media type from first video stream.", r);
    return false;
  }
  const int video = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) {
    Fail("Error retrieving current media type from first video stream.", video);
    return false;
  }
  AVStream* stream = d->format->streams[video];
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  d->video = avcodec_alloc_context3(codec);
  if (codec == nullptr || d->video == nullptr ||
      (r = avcodec_parameters_to_context(d->video, stream->codecpar)) < 0 ||
      (r = avcodec_open2(d->video, codec, nullptr)) < 0) {
    Fail("Failed to set output media type on source reader.", codec == nullptr ? AVERROR_DECODER_NOT_FOUND : r);
    return false;
  }
  if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0) {
    Fail("Unable to retrieve frame size from video", AVERROR_INVALIDDATA);
    return false;
  }
  // The sound track is decoded to signed 16-bit samples; a track that cannot be decoded stops
  // the opening.
  const int audioStream = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (audioStream >= 0) {
    const AVCodecParameters* par = d->format->streams[audioStream]->codecpar;
    const AVCodec* audioCodec = avcodec_find_decoder(par->codec_id);
    d->audio = avcodec_alloc_context3(audioCodec);
    // Set beforehand so that a missing decoder has an error to report, as the calls that would
    // assign r are then skipped.
    r = AVERROR_DECODER_NOT_FOUND;
    if (audioCodec == nullptr || d->audio == nullptr ||
        (r = avcodec_parameters_to_context(d->audio, par)) < 0 ||
        (r = avcodec_open2(d->audio, audioCodec, nullptr)) < 0 || d->audio->sample_rate <= 0 ||
        d->audio->ch_layout.nb_channels <= 0) {
      // When the calls succeeded but the rate or channel count is unusable, r is not negative and
      // invalid data is reported instead.
      Fail("Failed to set output media type on source reader.", r < 0 ? r : AVERROR_INVALIDDATA);
      return false;
    }
    d->audioRate = d->audio->sample_rate;
    // Anything beyond one channel is played as stereo, so a six-channel track is mixed down to
    // two.
    d->audioChannels = d->audio->ch_layout.nb_channels == 1 ? 1 : 2;
    d->audioFrame = av_frame_alloc();
  }
  d->packet = av_packet_alloc();
  d->decoded = av_frame_alloc();
  d->candidate = av_frame_alloc();
  // The first writes to the player come after the last failing return, which is how a failed open
  // leaves it untouched.
  p.frameWidth = stream->codecpar->width;
  p.frameHeight = stream->codecpar->height;
  p.state = 1;
  // The container's duration is in microseconds: 600000 becomes 6000000 units, which
  // Video_GetDuration reports as 600. A file without one keeps the value already there.
  if (d->format->duration != AV_NOPTS_VALUE)
    p.duration = Ticks(d->format->duration, AVRational{1, AV_TIME_BASE});
  // Bit 4 marks a source that can seek; Video_Seek refuses to work without it.
  p.characteristics = d->format->pb != nullptr && (d->format->pb->seekable & AVIO_SEEKABLE_NORMAL) ? 4u : 0u;
  p.videoStream = video;
  p.audioStream = audioStream >= 0 ? audioStream : -1;
  if (p.audioStream >= 0) CreateAudioQueue();
  p.stride = p.frameWidth * 4;
  // Ownership passes to the player as a raw pointer, ended only by ReleaseReader. Nothing is
  // overwritten here, because a player reused in state 9 had its reader released by Video_Tick.
  p.reader = d.release();
  PostEvent("video_start");
  // With both at 0 no frame counts as current, so the first Video_ReadFrame decodes one.
  p.clock = 0;
  p.lastSampleEnd = 0;
  p.state = 2;
  return true;
}

// Takes a decoded frame as the candidate; true when its end passes the clock.
bool TakeFrame(VideoPlayer& p, VideoDecoder& d) {
  AVStream* stream = d.format->streams[p.videoStream];
  int64_t duration = d.decoded->pkt_duration;
  if (duration <= 0) {
    // Containers that keep no per-frame duration: one frame at the stream's frame rate.
    const AVRational rate = av_guess_frame_rate(d.format, stream, d.decoded);
    // One frame in stream units: at 25 frames a second and a time base of 1/12800 this is 512.
    if (rate.num > 0 && rate.den > 0) duration = av_rescale_q(1, av_inv_q(rate), stream->time_base);
  }
  const int64_t start = d.decoded->best_effort_timestamp != AV_NOPTS_VALUE ? d.decoded->best_effort_timestamp : 0;
  // A frame whose length stays unknown is dropped, as its end could not be compared with the
  // clock.
  if (duration > 0) {
    p.lastSampleEnd = Ticks(start + duration, stream->time_base);
    // The move does not release what the target holds, so the previous candidate has to be let go
    // first.
    av_frame_unref(d.candidate);
    av_frame_move_ref(d.candidate, d.decoded);
    d.hasCandidate = true;
  } else {
    av_frame_unref(d.decoded);
  }
  // False sends the caller on to the next frame, which skips late ones. With the clock at 2500000
  // and frames ending at 1000000, 2000000 and 3000000, the first two are replaced and the third is
  // kept.
  return p.lastSampleEnd > p.clock;
}

// Converts one decoded frame of the sound track to signed 16-bit samples in d.pcm; the byte
// count, 0 when the frame cannot be converted.
int32_t ConvertAudio(VideoDecoder& d, const AVFrame* frame) {
  if (frame->nb_samples <= 0 || frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0)
    return 0;
  // The converter is kept while the input stays the same and rebuilt only when the format, rate or
  // layout differs.
  if (d.resampler == nullptr || d.resamplerFormat != frame->format ||
      d.resamplerRate != frame->sample_rate ||
      av_channel_layout_compare(&d.resamplerLayout, &frame->ch_layout) != 0) {
    swr_free(&d.resampler);
    av_channel_layout_uninit(&d.resamplerLayout);
    // Cleared before the rebuild, so that a failure below makes the next frame try again.
    d.resamplerFormat = -1;
    AVChannelLayout in{};
    // A track may give only a channel count; the default layout for that count then stands in.
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&in, frame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
      return 0;
    AVChannelLayout out{};
    av_channel_layout_default(&out, d.audioChannels);
    const int r = swr_alloc_set_opts2(&d.resampler, &out, AV_SAMPLE_FMT_S16, d.audioRate, &in,
                                      static_cast<AVSampleFormat>(frame->format),
                                      frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (r < 0 || swr_init(d.resampler) < 0) {
      swr_free(&d.resampler);
      return 0;
    }
    // The frame's own layout is stored, not the substituted default; otherwise an unspecified
    // layout would differ every time and force a rebuild per frame.
    if (av_channel_layout_copy(&d.resamplerLayout, &frame->ch_layout) < 0) {
      swr_free(&d.resampler);
      return 0;
    }
    d.resamplerFormat = frame->format;
    d.resamplerRate = frame->sample_rate;
  }
  // An upper bound that includes samples the converter still holds, so the output may be shorter
  // than the space reserved.
  const int capacity = swr_get_out_samples(d.resampler, frame->nb_samples);
  if (capacity <= 0) return 0;
  const size_t bytesPerSample = 2u * static_cast<size_t>(d.audioChannels);
  if (d.pcm.size() < static_cast<size_t>(capacity) * bytesPerSample)
    d.pcm.resize(static_cast<size_t>(capacity) * bytesPerSample);
  uint8_t* outPlanes[1] = {d.pcm.data()};
  const int got = swr_convert(d.resampler, outPlanes, capacity,
                              const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  // Bytes, not samples: 1024 stereo samples are 1024 x 4 = 4096.
  return got > 0 ? static_cast<int32_t>(static_cast<size_t>(got) * bytesPerSample) : 0;
}

// Feeds one decoded frame of the sound track to the play queue; dropped while every buffer is
// queued. The queue's sound is (re)started when it is not playing.
void FeedAudio(VideoDecoder& d, const AVFrame* frame) {
  VideoAudioQueue* q = AudioQueue().get();
  if (q == nullptr) return;
  // Checked before converting, so a full queue costs no conversion work.
  if (q->queue >= 0) {
    q->freeBuffers = VideoAudioQueue::kBuffers - Audio_QueueGetNumBuffers(q->queue);
    if (q->freeBuffers <= 0) return;
  }
  IBuffer* buffer = q->buffers[q->nextBuffer];
  if (buffer == nullptr) return;
  // Cut to the size the buffers were created with, which keeps the copy below inside the buffer.
  const int32_t bytes = std::min(ConvertAudio(d, frame), VideoAudioQueue::kBufferBytes);
  if (bytes <= 0) return;
  // The queue is made only once there are samples to play, with the rate and channel count fixed
  // at opening.
  if (q->queue < 0) {
    q->queue = Audio_QueueCreate(4, d.audioRate, d.audioChannels == 1 ? 0 : 1, false);
    if (q->queue < 0) return;
  }
  std::memcpy(buffer->m_pData, d.pcm.data(), static_cast<size_t>(bytes));
  buffer->m_UsedSize = bytes;
  Audio_QueueBuffer(q->queue, q->bufferIds[q->nextBuffer], 0, bytes);
  // Buffers are filled in rotation, so the next one is the one queued longest ago.
  q->nextBuffer = (q->nextBuffer + 1) % VideoAudioQueue::kBuffers;
  --q->freeBuffers;
  // Covers both the first start and a sound that ended because the queue ran dry. The stored gain
  // goes with the request, so a volume set earlier applies from the first sample.
  if (q->sound < 0 || !Audio_SoundIsPlaying(q->sound)) {
    SoundPlayRequest request;
    request.sound = q->queue;
    request.priority = 100;
    request.gain = q->gain;
    q->sound = Audio_SoundPlay(request);
  }
}

// Decodes one packet of the sound track and feeds what it gives; a damaged packet is reported
// and skipped.
void DecodeAudio(VideoDecoder& d, const AVPacket* packet) {
  if (d.audio == nullptr || AudioQueue() == nullptr) return;
  int r = avcodec_send_packet(d.audio, packet);
  if (r < 0 && r != AVERROR(EAGAIN)) {
    Fail("Failed to decode audio sample.", r);
    return;
  }
  // Takes frames until the decoder gives no more, which leaves it ready to accept the next packet.
  while ((r = avcodec_receive_frame(d.audio, d.audioFrame)) == 0) {
    FeedAudio(d, d.audioFrame);
    av_frame_unref(d.audioFrame);
  }
}

// Goes back to the start for looping. Clock and sample end both return to 0, so the first frame
// decoded next is already current.
void Rewind(VideoPlayer& p, VideoDecoder& d) {
  const int r = av_seek_frame(d.format, -1, 0, AVSEEK_FLAG_BACKWARD);
  if (r < 0) Fail("Failed to reset source reader position.", r);
  // A drained decoder reports the end of the stream until it is flushed, so without this the loop
  // would never see another frame.
  avcodec_flush_buffers(d.video);
  if (d.audio != nullptr) avcodec_flush_buffers(d.audio);
  d.draining = false;
  p.lastSampleEnd = 0;
  p.clock = 0;
}

// The null pointer afterwards makes Video_ReadFrame return 0 and Video_Seek refuse.
void ReleaseReader(VideoPlayer& p) {
  delete p.reader;
  p.reader = nullptr;
}

}  // namespace
}  // namespace bw

// Creates the player or reuses one in state 9; in any other state the request is turned down with
// a message and the running video goes on.
void bw::VideoPlayer_Open(const char* path) {
  auto& player = bw::Player();
  if (player == nullptr) {
    player = std::make_unique<VideoPlayer>();
  } else if (player->state != 9) {
    bw::Value_MainConsolePrintf("Please close video player before attempting to play a new one\n");
    return;
  }
  VideoPlayer& p = *player;
  // Every accepted open starts again at full volume. The sentinel is a value that Video_SetVolume
  // ignores, so volume never equals it afterwards.
  p.volumeSentinel = -1.0;
  p.volume = 1.0;
  if (path == nullptr || !bw::OpenSource(p, path)) {
    // The player stays in its state; closing it leads on.
    if (p.state == 9) p.state = 0;
  }
}

// Returns 1 when new pixels were written, 2 when the caller should keep the frame it has, and 0
// without a reader or when the frame cannot be delivered. Sound is decoded only here, as its
// packets turn up between those of the video, so playback needs regular calls to keep the audio
// queue filled.
int32_t bw::Video_ReadFrame(uint32_t* destination, int32_t width, int32_t height) {
  VideoPlayer* p = bw::Player().get();
  if (p == nullptr || p->reader == nullptr) return 0;
  // Paused, or the frame handed out before has not ended yet.
  if (p->state == 5 || p->lastSampleEnd > p->clock) return 2;
  VideoDecoder& d = *p->reader;
  d.hasCandidate = false;
  bool stop = false;
  while (!stop) {
    // Frames the decoder already holds come first.
    int r = avcodec_receive_frame(d.video, d.decoded);
    if (r == 0) {
      stop = bw::TakeFrame(*p, d);
      continue;
    }
    // Comes only after the decoder has given up its last held frames. Looping starts over within
    // this same call; otherwise state 8 leaves the closing to the next tick.
    if (r == AVERROR_EOF) {
      if (p->looping) {
        bw::Rewind(*p, d);
        continue;
      }
      p->state = 8;
      break;
    }
    if (r != AVERROR(EAGAIN)) break;
    if (d.draining) {
      avcodec_send_packet(d.video, nullptr);
      continue;
    }
    r = av_read_frame(d.format, d.packet);
    // The null packet switches the decoder to draining, and the loop then collects the frames it
    // still holds before the end is reported.
    if (r == AVERROR_EOF) {
      d.draining = true;
      avcodec_send_packet(d.video, nullptr);
      continue;
    }
    if (r < 0) break;
    if (d.packet->stream_index == p->videoStream) avcodec_send_packet(d.video, d.packet);
    else if (d.packet->stream_index == p->audioStream) bw::DecodeAudio(d, d.packet);
    av_packet_unref(d.packet);
  }
  if (!d.hasCandidate) return 2;
  AVFrame* f = d.candidate;
  // The requested area may be smaller than the frame, in which case its top left part is copied
  // without scaling; a larger one would read past the converted pixels.
  if (destination == nullptr || width <= 0 || height <= 0 || f->width < width || f->height < height)
    return 0;
  if (d.scaler == nullptr || d.scalerWidth != f->width || d.scalerHeight != f->height ||
      d.scalerFormat != f->format) {
    sws_freeContext(d.scaler);
    // Source and target sizes are equal, so this converts only the pixel format.
    d.scaler = sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                              f->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    d.scalerWidth = f->width;
    d.scalerHeight = f->height;
    d.scalerFormat = f->format;
  }
  if (d.scaler == nullptr) return 0;
  // The scaler writes whole vector lanes: rows get an aligned pitch and the block a tail, so it
  // never writes past what it was given.
  const int pitch = FFALIGN(f->width * 4, 64);
  // A frame 100 pixels wide needs 400 bytes per row and gets a pitch of 448.
  d.rgba.resize(static_cast<size_t>(pitch) * static_cast<size_t>(f->height) + 64);
  uint8_t* planes[4] = {d.rgba.data(), nullptr, nullptr, nullptr};
  const int pitches[4] = {pitch, 0, 0, 0};
  sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, pitches);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = d.rgba.data() + static_cast<size_t>(y) * pitch;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t word;
      std::memcpy(&word, row + 4 * x, 4);
      // Sets the top byte, which is alpha for RGBA bytes read on a little-endian machine, so the
      // result is opaque whatever the source held.
      destination[static_cast<size_t>(y) * width + x] = word | 0xFF000000u;
    }
  }
  return 1;
}

void bw::Video_Tick() {
  VideoPlayer* p = bw::Player().get();
  if (p == nullptr) return;
  // Repeats the volume to the queue on each tick, which also reaches a sound started since the
  // last one.
  if (p->volume != p->volumeSentinel) {
    if (VideoAudioQueue* q = bw::AudioQueue().get()) {
      q->gain = p->volume;
      if (q->sound >= 0 && bw::Audio_SoundIsPlaying(q->sound)) bw::Audio_SoundSetGain(q->sound, q->gain, 0);
    }
  }
  const int32_t state = p->state;
  // The clock moves only while playing; a paused video therefore resumes at the point where it
  // stopped.
  if (state == 2) {
    const bw::FrameTiming& timing = bw::Base_FrameTiming();
    p->clock += bw::Graphics_VideoClockStep(static_cast<int32_t>(bw::Base_FrameTime().rate), timing.fps);
  } else if (state == 8) {
    // The event is posted last, when the state is already 9 and the reader and queue are gone.
    p->state = 9;
    bw::ReleaseAudioQueue();
    bw::ReleaseReader(*p);
    bw::PostEvent("video_end");
  }
}

void bw::Video_SetLooping(double value) {
  if (VideoPlayer* p = bw::Player().get()) p->looping = value > 0.5;
}
int32_t bw::Video_IsLooping() {
  const VideoPlayer* p = bw::Player().get();
  return p != nullptr && p->looping ? 1 : 0;
}
double bw::Video_GetDuration() {
  const VideoPlayer* p = bw::Player().get();
  return p != nullptr ? static_cast<double>(p->duration / 10000) : 0.0;
}
// The end of the last frame taken, in whole milliseconds; it moves in frame steps, so ten frames a
// second give 100, 200, 300.
double bw::Video_GetPosition() {
  const VideoPlayer* p = bw::Player().get();
  return p != nullptr ? static_cast<double>(p->lastSampleEnd / 10000) : 0.0;
}
// Turns the internal state into the number scripts see: paused is 5 inside and 3 outside, while
// closing and closed both read as 0.
int32_t bw::Video_GetStatus() {
  const VideoPlayer* p = bw::Player().get();
  if (p == nullptr) return 0;
  switch (p->state.load()) {
    case 1: return 1;
    case 2: return 2;
    case 5: return 3;
    default: return 0;
  }
}
int32_t bw::Video_GetFormat() { return 0; }
int32_t bw::Video_GetWidth() {
  const VideoPlayer* p = bw::Player().get();
  return p != nullptr ? p->frameWidth : 0;
}
int32_t bw::Video_GetHeight() {
  const VideoPlayer* p = bw::Player().get();
  return p != nullptr ? p->frameHeight : 0;
}
int32_t bw::Video_IsClosed() {
  const VideoPlayer* p = bw::Player().get();
  return p == nullptr || p->state == 9 ? -1 : 0;
}

// Moves the file position to a key frame at or before the target, where the source allows seeking.
void bw::Video_Seek(double milliseconds) {
  VideoPlayer* p = bw::Player().get();
  if (p == nullptr) return;
  if ((p->characteristics & 4u) == 0 || p->reader == nullptr) {
    bw::Value_MainConsolePrintf("Error seeking video (No capability)\n");
    return;
  }
  VideoDecoder& d = *p->reader;
  // Milliseconds go to 100-ns units and then to FFmpeg's microseconds: 1500 becomes 15000000 and
  // then 1500000.
  const int64_t target = static_cast<int64_t>(static_cast<uint64_t>(milliseconds * 10000.0));
  const int r = av_seek_frame(d.format, -1, av_rescale(target, AV_TIME_BASE, 10000000), AVSEEK_FLAG_BACKWARD);
  if (r < 0) bw::Fail("Error seeking video", r);
  // Both decoders still hold data from the old position; flushing discards it, and clearing
  // draining lets packets be read again after the end had been reached.
  avcodec_flush_buffers(d.video);
  if (d.audio != nullptr) avcodec_flush_buffers(d.audio);
  d.draining = false;
}

// The value is kept in the player as well as the queue, so it is not lost when no sound is playing
// yet.
void bw::Video_SetVolume(double volume) {
  VideoPlayer* p = bw::Player().get();
  if (p == nullptr || volume == p->volumeSentinel) return;
  p->volume = volume;
  if (VideoAudioQueue* q = bw::AudioQueue().get()) {
    q->gain = volume;
    if (q->sound >= 0 && bw::Audio_SoundIsPlaying(q->sound)) bw::Audio_SoundSetGain(q->sound, volume, 0);
  }
}

// Asks the playing sound, not the stored volume: 1 without a player or sound track, 0 while the
// queue has no sound running.
double bw::Video_GetVolume() {
  const VideoAudioQueue* q = bw::AudioQueue().get();
  if (bw::Player() == nullptr || q == nullptr) return 1.0;
  if (q->sound < 0 || !bw::Audio_SoundIsPlaying(q->sound)) return 0.0;
  return bw::Audio_SoundGetGain(q->sound);
}

namespace bw {
VideoPlayer* Graphics_VideoPlayer() { return Player().get(); }
VideoAudioQueue* Graphics_VideoAudioQueue() { return AudioQueue().get(); }
// Clock units for one game frame, taken from the slower of the set and the measured speed so that
// a lagging game takes longer steps. Set 60 and measured 30 give 333333; with nothing measured 60
// gives 166666, and a rate of 0 counts as 1.
int64_t Graphics_VideoClockStep(int32_t gameFps, int32_t measuredFps) {
  int32_t rate = measuredFps > 0 ? std::min(gameFps, measuredFps) : gameFps;
  return 10000000 / std::max(1, rate);
}
// Tears everything down at once from any state, without waiting for a tick and without posting an
// end event. Pointers from Graphics_VideoPlayer and Graphics_VideoAudioQueue end here; a second
// call does nothing.
void Graphics_VideoDestroy() {
  ReleaseAudioQueue();
  if (VideoPlayer* p = Player().get()) ReleaseReader(*p);
  Player().reset();
}
}  // namespace bw
