// The mix: the hot path of all sound, run by the device's mixing thread once per block. Locks:
// the mixer's, then the context's, for the whole first pass; the update pass takes only the
// context's. Nothing here allocates once the work buffers have their largest shape, except the
// played-buffer list of a source with buffer notifications (ReleaseProcessedBuffers). The
// stopped-source handler runs at the end of the update pass with the context lock held, so it
// must be short: the main thread's AL calls wait for it.

#include "runner/audio/mixer/sound_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/mix_clock.h"
#include "runner/audio/mixer/mixer_capture.h"
#include "runner/audio/mixer/output_limiter.h"
#include "runner/audio/mixer/source_mix_params.h"

namespace bw {
namespace sound_mixer {
// Written by the mixing thread at the end of each block; the next block places sources that
// started since against it, and the library's tick seeds it before the first mix.
std::atomic<int64_t> g_last_mix_ns{0};
std::atomic<StoppedSourcesHandler> g_stopped_handler{nullptr};
// One frame in the 14-bit fixed-point positions (ALsource::offset_fraction); every fetch, step
// and update shares it, so it changes only with all of them.
constexpr uint32_t kOne = 16384;
constexpr uint32_t kFractionMask = kOne - 1;
// -3 dB: a channel shared between two speakers keeps its power.
constexpr float kHalfSqrt = 0.70710677f;

// Samples to [-1, 1): unsigned 8-bit is centred on 128 (1/128 per step), signed 16-bit is
// scaled by 1/32768.
inline float Sample(const uint8_t* p) { return (int(*p) - 128) * 0.0078125f; }
inline float Sample(const int16_t* p) { return *p * 0.000030517578f; }
inline float Sample(const float* p) { return *p; }

// The read position of a fetch: a copy of the source's, walked forward.
struct Cursor {
  const ALbuffer* buffer;
  uint32_t frame;
  uint32_t fraction;
};

uint32_t LoopWrap(uint32_t frame, const ALbuffer* b) {
  const uint32_t span = b->loop_end - b->loop_start;
  return span ? (frame - b->loop_end) % span + b->loop_start : b->loop_start;
}

// Moves one output frame; false at the end of the queue.
bool SoundMixer_Advance(Cursor& c, uint32_t step, bool looping) {
  const uint32_t old = c.frame;
  c.fraction += step;
  c.frame += c.fraction >> 14;
  c.fraction &= kFractionMask;
  const ALbuffer* b = c.buffer;
  if (looping && old < b->loop_end && b->loop_end <= c.frame) {
    c.frame = LoopWrap(c.frame, b);
    return true;
  }
  while (c.frame >= c.buffer->length) {
    const ALbuffer* next = c.buffer->queue_next;
    if (!next) return false;
    c.frame -= c.buffer->length;
    c.buffer = next;
  }
  return true;
}

// Linear interpolation between a frame and its partner (the next frame, the loop start at a
// loop end, or the next queued buffer's first frame). The inner loop is the hot one: it runs
// while the partner is simply the next frame, with no per-frame checks; the edge cases take the
// slow path one frame at a time. Reads only; the source does not move (the update pass moves it).
template <int kChannels, typename T>
int Fetch(float* out, int count, const ALsource& s, uint32_t step) {
  Cursor c{s.current_buffer, s.sample_offset, s.offset_fraction};
  const bool looping = s.looping;
  int written = 0;
  while (written < count) {
    const ALbuffer* b = c.buffer;
    if (c.frame >= b->length) return written;
    const T* data = static_cast<const T*>(b->data);
    // Fast run: while the partner of the frame read is simply the next frame of this buffer.
    uint32_t edge = b->length;
    if (looping && c.frame < b->loop_end) edge = std::min(edge, b->loop_end);
    uint32_t frame = c.frame, fraction = c.fraction, previous = frame;
    while (written < count && frame + 1 < edge) {
      const float t = fraction * (1.0f / kOne);
      const T* p = data + size_t(frame) * kChannels;
      for (int ch = 0; ch < kChannels; ++ch) {
        const float x0 = Sample(p + ch), x1 = Sample(p + kChannels + ch);
        out[written * kChannels + ch] = x0 * (1.0f - t) + x1 * t;
      }
      ++written;
      previous = frame;
      fraction += step;
      frame += fraction >> 14;
      fraction &= kFractionMask;
    }
    c.frame = frame;
    c.fraction = fraction;
    if (frame >= edge) {
      // The last step crossed the loop end or left the buffer: settle it as one advance would.
      if (looping && previous < b->loop_end && b->loop_end <= frame) {
        c.frame = LoopWrap(frame, b);
        continue;
      }
      while (c.frame >= c.buffer->length) {
        const ALbuffer* next = c.buffer->queue_next;
        if (!next) return written;
        c.frame -= c.buffer->length;
        c.buffer = next;
      }
      continue;
    }
    if (written >= count) return written;
    // The last frame before a loop end or the data's end: its partner follows the rules.
    const T* p = data + size_t(c.frame) * kChannels;
    const T* partner = p;
    if (looping && c.frame < b->loop_end && b->loop_end <= c.frame + 1) {
      partner = data + size_t(b->loop_start) * kChannels;
    } else if (c.frame + 1 >= b->length) {
      const ALbuffer* next = b->queue_next;
      if (next && next->length > 0 && next->format == b->format && next->data)
        partner = static_cast<const T*>(next->data);
    } else {
      partner = p + kChannels;
    }
    const float t = c.fraction * (1.0f / kOne);
    for (int ch = 0; ch < kChannels; ++ch)
      out[written * kChannels + ch] = Sample(p + ch) * (1.0f - t) + Sample(partner + ch) * t;
    ++written;
    if (!SoundMixer_Advance(c, step, looping)) return written;
  }
  return written;
}

using FetchFn = int (*)(float*, int, const ALsource&, uint32_t);

// Mono and stereo buffers only; a source of another shape has no fetcher and is skipped by the
// mix (logged).
FetchFn FetchFor(int channels, int bytes) {
  if (channels == 1) {
    if (bytes == 1) return Fetch<1, uint8_t>;
    if (bytes == 2) return Fetch<1, int16_t>;
    if (bytes == 4) return Fetch<1, float>;
  } else if (channels == 2) {
    if (bytes == 1) return Fetch<2, uint8_t>;
    if (bytes == 2) return Fetch<2, int16_t>;
    if (bytes == 4) return Fetch<2, float>;
  }
  return nullptr;
}
}  // namespace sound_mixer

int64_t Audio_SoundMixerLastMixNs() { return sound_mixer::g_last_mix_ns.load(); }
void Audio_SoundMixerSetLastMixNs(int64_t ns) { sound_mixer::g_last_mix_ns.store(ns); }
void Audio_SoundMixerSetStoppedHandler(StoppedSourcesHandler handler) {
  sound_mixer::g_stopped_handler.store(handler);
}
}  // namespace bw

using namespace bw::sound_mixer;

uint32_t bw::Audio_SoundMixerStep(const ALsource& s, const ALbuffer& b, const ALCdevice_struct& d) {
  const float step =
      s.pitch_factor * s.pitch * float(b.frequency) / float(d.frequency) * float(kOne);
  // Out-of-range steps (NaN, negative, absurd pitches) are held to what the position can take:
  // at most 2^30, 65,536 frames per output frame, which a uint32 fraction sum cannot overflow.
  if (!(step > 0)) return 0;
  return step >= 1073741824.0f ? 1073741824u : static_cast<uint32_t>(step);
}

int bw::Audio_SoundMixerFetch(float* out, int count, const ALsource& s, const ALCdevice_struct& d) {
  const ALbuffer* b = s.current_buffer;
  if (!b || !b->data) return 0;
  FetchFn fetch = FetchFor(Audio_FormatChannels(b->format), Audio_FormatBytesPerSample(b->format));
  if (!fetch) return 0;
  return fetch(out, count, s, Audio_SoundMixerStep(s, *b, d));
}

float bw::SoundMixer_ChannelGain(int sc, int oc, int j, int role) {
  if (sc == 1) return 1.0f;
  if (sc != 2) return 0.0f;
  const bool left = j == 0;
  switch (oc) {
    case 1: return kHalfSqrt;
    case 2: return (left ? role == 0 : role == 1) ? 1.0f : 0.0f;
    case 4: case 6: case 7: case 8: {
      if (left ? (role == 0 || role == 4) : (role == 1 || role == 5)) return 1.0f;
      if (oc >= 6 && role == 2) return kHalfSqrt;
      if (oc == 7 && role == 6) return kHalfSqrt;
      if (oc == 8 && role == 7) return left ? 0.5f : 0.0f;
      if (oc == 8 && role == 8) return left ? 0.0f : 0.5f;
      return 0.0f;
    }
    default: return 0.0f;
  }
}

// Adds one source's fetched frames into the bus, each source channel to each output channel by
// the channel-gain table times the source's per-channel gain. The gain ramps linearly from
// current to target over ramp_length frames (current is left where the ramp got to); a gain
// left at 0.001 or below (-60 dB) adds nothing and is skipped, which saves the mix of silent
// and distant sources.
void bw::SoundMixer_MixChannels(const ALCdevice_struct* device, int sc, const float* input, int oc,
                                     float* output, float* current, const float* target, int ramp_length,
                                     int first_frame, int count) {
  for (int j = 0; j < sc; ++j) {
    for (int k = 0; k < oc; ++k) {
      const float m = SoundMixer_ChannelGain(sc, oc, j, device->channel_order[k]);
      float l = m * current[k];
      const float slope = ramp_length > 0 ? (m * target[k] - l) / ramp_length : 0.0f;
      int f = 0;
      float* out = output + size_t(first_frame) * oc + k;
      const float* in = input + j;
      if (std::fabs(slope) > 1.1920929e-7f) {
        const int n = std::min(ramp_length, count);
        for (; f < n; ++f) {
          out[size_t(f) * oc] += l * in[size_t(f) * sc];
          l += slope;
        }
        if (n >= ramp_length) current[k] = target[k];
        else if (m != 0) current[k] = l / m;
      }
      if (std::fabs(l) > 0.001f)
        for (; f < count; ++f) out[size_t(f) * oc] += l * in[size_t(f) * sc];
    }
  }
}

// The first pass over a block, under both locks: decoded data reaches its sources (which may
// start them), the scratch and bus buffers take the block's shape (the widest audible source,
// the output's channels), each audible playing source is fetched, gained and added into its bus,
// then the buses run and the sum is converted to the device's sample format (output null: mixed
// but not written). Ends by setting the mix clock to the block's end.
void bw::SoundMixer_Mix(ALCdevice_struct* device, void* output, int frames, bool ramp) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  AudioMixer* mixer = bw::Audio_MixerGet();
  if (!context || !mixer || !mixer->GetMainBus() || !device || frames <= 0) return;
  bw::AudioLock mixer_lock(mixer->Mutex());
  const int oc = std::min(device->channel_count, 9);
  {
    bw::AudioLock context_lock(context->mutex);
    for (ALsource* s = context->first_source; s; s = s->list_next)
      if (s->state != AL_INITIAL && s->state != AL_STOPPED) s->BufferNewData();
    int widest = 1;
    for (ALsource* s = context->first_playing; s; s = s->playing_next)
      if ((s->listener_mask & device->output_mask) && s->current_buffer)
        widest = std::max(widest, Audio_FormatChannels(s->current_buffer->format));
    mixer->PrepareBuffers(widest, oc, frames);
    float* scratch = mixer->GetMixBuffer().Data();
    const int64_t last_mix = bw::Audio_SoundMixerLastMixNs();
    for (ALsource* s = context->first_playing; s; s = s->playing_next) {
      if (!(s->listener_mask & device->output_mask)) continue;
      if (!s->bus) s->bus = mixer->GetMainBus();
      const ALbuffer* b = s->current_buffer;
      if (!b) continue;
      const int sc = Audio_FormatChannels(b->format);
      FetchFn fetch = FetchFor(sc, Audio_FormatBytesPerSample(b->format));
      if (!fetch) {
        bw::Audio_Hooks().logger(2, "no mixing function for %d source channels %d source bytes\n",
                                 sc, Audio_FormatBytesPerSample(b->format));
        continue;
      }
      // A new source begins as far into this block as the library tick that started it came
      // after the last mix, so sounds started on successive frames keep the frames' spacing
      // rather than each landing on the first frame of a block.
      int offset = 0;
      if (s->sample_offset == 0 && last_mix != 0) {
        const double d = double(s->start_time - last_mix) / 1e9 * b->frequency;
        if (d >= 1 && d < frames) offset = static_cast<int>(d);
      }
      const int mixed = frames - offset;
      s->frames_mixed = offset > 0 ? mixed : 0;
      const bool pan = sc == 1;
      SourceMixParams params;
      if (s->first_mix) {
        s->gain = s->target_gain;
        s->CalcMixParams(*context, *device, s->gain, &params, pan);
        std::memcpy(s->previous_params, params.channel_gains, sizeof params.channel_gains);
        s->previous_params[9] = params.pitch_factor;
      }
      const bool first = s->first_mix;
      s->first_mix = false;
      s->CalcMixParams(*context, *device, s->target_gain, &params, pan);
      s->pitch_factor = params.pitch_factor;
      const int fetched = fetch(scratch, mixed, *s, bw::Audio_SoundMixerStep(*s, *b, *device));
      float* current = ramp ? s->previous_params : params.channel_gains;
      SoundMixer_MixChannels(device, sc, scratch, oc, s->bus->GetBuffer().Data(), current,
                                  params.channel_gains, first ? 0 : mixed, offset,
                                  std::min(mixed, fetched));
      std::memcpy(s->previous_params, params.channel_gains, sizeof params.channel_gains);
      s->previous_params[9] = params.pitch_factor;
      s->gain = s->target_gain;
    }
  }
  AudioBuffer& out = mixer->GetMixBuffer();
  out.Resize(oc, frames);
  mixer->ProcessBuses(out.Data(), oc, frames);
  if (output) {
    // The sum goes through the limiter in every format: it stays inside the range the device
    // takes, so the conversions below never have to cut it.
    const size_t n = size_t(oc) * size_t(frames);
    const float* src = out.Data();
    const int bytes = Audio_FormatBytesPerSample(device->format);
    if (bytes == 2) {
      auto* dst = static_cast<int16_t*>(output);
      for (size_t i = 0; i < n; ++i) dst[i] = static_cast<int16_t>(bw::Audio_MixerLimit(src[i]) * 32768.0f);
    } else if (bytes == 4) {
      auto* dst = static_cast<float*>(output);
      for (size_t i = 0; i < n; ++i) dst[i] = bw::Audio_MixerLimit(src[i]);
    } else if (bytes == 1) {
      auto* dst = static_cast<uint8_t*>(output);
      for (size_t i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(bw::Audio_MixerLimit(src[i]) * 128.0f + 128.0f);
    }
  }
  const int64_t now = Clock_NowNs();
  bw::Audio_SoundMixerSetLastMixNs(now);
  MixClock_SetBase(now, frames, device->frequency);
}

// The second pass, context lock only: each playing source moves on by the frames it mixed,
// wrapping at its loop, stepping a streaming source onto its next buffer (the played one
// released), and stopping at the end of its data; a fade that has reached 0 stops. The ids
// stopped in the block then go to the stopped-source handler.
void bw::SoundMixer_UpdateSources(ALCdevice_struct* device, int frames) {
  ALCcontext* context = Audio_VxalcGetCurrentContext();
  if (!context || !device) return;
  bw::AudioLock lock(context->mutex);
  ALsource* next = nullptr;
  for (ALsource* s = context->first_playing; s; s = next) {
    next = s->playing_next;
    if (s->state == AL_PLAYING && s->current_buffer) {
      const uint64_t step = bw::Audio_SoundMixerStep(*s, *s->current_buffer, *device);
      // A source that began inside the block moves by the frames it mixed, not the whole block.
      const uint64_t n = s->frames_mixed > 0 ? uint64_t(s->frames_mixed) : uint64_t(frames);
      const uint64_t total = n * step + s->offset_fraction;
      uint64_t old = s->sample_offset;
      uint64_t pos = old + (total >> 14);
      s->offset_fraction = static_cast<uint32_t>(total & kFractionMask);
      for (;;) {
        ALbuffer* b = s->current_buffer;
        if (s->looping && old < b->loop_end && b->loop_end <= pos && b->loop_end > b->loop_start) {
          pos = (pos - b->loop_end) % (b->loop_end - b->loop_start) + b->loop_start;
          old = pos;
          continue;
        }
        if (pos < b->length) {
          s->sample_offset = static_cast<uint32_t>(pos);
          break;
        }
        if (s->source_type == AL_STREAMING && b->queue_next) {
          pos -= b->length;
          old = 0;
          s->current_buffer = b->queue_next;
          ++s->buffers_processed;
          s->ReleaseProcessedBuffers();
          continue;
        }
        bw::Audio_ALStopSource(context, s);
        break;
      }
    } else if (s->state == AL_STOPPING && s->gain == 0.0f) {
      bw::Audio_ALStopSource(context, s);
    }
  }
  if (!context->stopped_ids.empty()) {
    if (auto handler = g_stopped_handler.load())
      handler(context->stopped_ids.data(), static_cast<int>(context->stopped_ids.size()));
    context->stopped_ids.clear();
  }
}

void bw::Mixer_MixToDevice(ALCdevice_struct* device, void* output, int frames, bool write) {
  SoundMixer_Mix(device, write ? output : nullptr, frames, true);
  if (write && device != nullptr) {
    bw::Audio_MixerCaptureRecord(0, output, frames, device->channel_count, Audio_FormatBytesPerSample(device->format));
  }
}
