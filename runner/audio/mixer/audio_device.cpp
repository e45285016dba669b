// The device base (audio_device.h): speaker layouts, the panning table, opening the output
// (the maker's device, else the null device, so the game always has an output that mixes), and
// the device-change flag. Opening and closing run on the main thread.

#include "runner/audio/mixer/audio_device.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/mix_clock.h"
#include "runner/audio/mixer/sound_mixer.h"

namespace bw {
namespace audio_device {
std::atomic<int32_t> g_device_valid{1};
bool g_no_change_seen = true;

struct Speaker {
  int channel;
  float angle;  // radians
};

float Rad(double degrees) { return static_cast<float>(degrees * 3.14159265358979323846 / 180.0); }

enum Family { kMono, kStereo, kQuad, k51, k61, k71, kOther };

Family FamilyOf(int format) {
  switch (format) {
    case AL_FORMAT_MONO8: case AL_FORMAT_MONO16: case AL_FORMAT_MONO_FLOAT32: return kMono;
    case AL_FORMAT_STEREO8: case AL_FORMAT_STEREO16: case AL_FORMAT_STEREO_FLOAT32:
      return kStereo;
    case AL_FORMAT_QUAD8: case AL_FORMAT_QUAD16: case AL_FORMAT_QUAD32: return kQuad;
    case AL_FORMAT_51CHN8: case AL_FORMAT_51CHN16: case AL_FORMAT_51CHN32: return k51;
    case AL_FORMAT_61CHN8: case AL_FORMAT_61CHN16: case AL_FORMAT_61CHN32: return k61;
    case AL_FORMAT_71CHN8: case AL_FORMAT_71CHN16: case AL_FORMAT_71CHN32: return k71;
    default: return kOther;
  }
}
}  // namespace audio_device
}  // namespace bw

using namespace bw::audio_device;

ALCdevice_struct::ALCdevice_struct() {
  std::memset(channel_matrix, 0, sizeof channel_matrix);
  std::memset(channel_order, 0, sizeof channel_order);
  std::memset(panning, 0, sizeof panning);
  channel_order[0] = kFrontLeft;
  channel_order[1] = kFrontRight;
  replaces_earlier_device = !bw::AudioDevice_NoChangeSeen();
}

void ALCdevice_struct::SetOutputChannelOrder() {
  static const int quad[] = {kFrontLeft, kFrontRight, kBackLeft, kBackRight};
  static const int s51[] = {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft,
                            kBackRight};
  static const int s61[] = {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackCenter,
                            kSideLeft, kSideRight};
  static const int s71[] = {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft,
                            kBackRight, kSideLeft, kSideRight};
  const int* order = nullptr;
  int n = 0;
  switch (FamilyOf(format)) {
    case kQuad: order = quad; n = 4; break;
    case k51: order = s51; n = 6; break;
    case k61: order = s61; n = 7; break;
    case k71: order = s71; n = 8; break;
    default: return;
  }
  for (int i = 0; i < n; ++i) channel_order[i] = order[i];
}

// For the output's layout: the matrix that folds channels the layout lacks into the speakers
// beside them (at -3 dB when two share one), and the panning table. Speaker angles are degrees
// from straight ahead, negative to the left (5.1 at 30 and 110, 7.1 at 30, 90 and 150). Each of
// the 512 rows pans between the two speakers around its direction with a constant-power law
// (cos and sin of the way between), so a source moving round the listener keeps its loudness.
void ALCdevice_struct::SetupSpeakers() {
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) channel_matrix[i][j] = i == j ? 1.0f : 0.0f;
  const float h = static_cast<float>(std::sqrt(0.5));
  auto& m = channel_matrix;
  Speaker speakers[9] = {};
  int count = 0;
  auto add = [&](int ch, double deg) { speakers[count++] = {ch, Rad(deg)}; };
  duplicate_stereo = false;
  switch (FamilyOf(format)) {
    case kMono:
      for (int c : {kFrontLeft, kFrontRight, kBackLeft, kBackRight, kSideLeft, kSideRight})
        m[c][kFrontCenter] = h;
      m[kBackCenter][kFrontCenter] = 1.0f;
      channel_count = 1;
      add(kFrontCenter, 0);
      break;
    case kStereo:
      m[kFrontCenter][kFrontLeft] = m[kFrontCenter][kFrontRight] = h;
      m[kBackCenter][kFrontLeft] = m[kBackCenter][kFrontRight] = h;
      m[kBackLeft][kFrontLeft] = m[kBackRight][kFrontRight] = 1.0f;
      m[kSideLeft][kFrontLeft] = m[kSideRight][kFrontRight] = 1.0f;
      channel_count = 2;
      add(kFrontLeft, -90); add(kFrontRight, 90);
      break;
    case kQuad:
      m[kFrontCenter][kFrontLeft] = m[kFrontCenter][kFrontRight] = h;
      m[kSideLeft][kFrontLeft] = m[kSideLeft][kBackLeft] = h;
      m[kSideRight][kFrontRight] = m[kSideRight][kBackRight] = h;
      m[kBackCenter][kBackLeft] = m[kBackCenter][kBackRight] = h;
      channel_count = 4;
      add(kBackLeft, -135); add(kFrontLeft, -45); add(kFrontRight, 45); add(kBackRight, 135);
      break;
    case k51:
      m[kSideLeft][kFrontLeft] = m[kSideLeft][kBackLeft] = h;
      m[kSideRight][kFrontRight] = m[kSideRight][kBackRight] = h;
      m[kBackCenter][kBackLeft] = m[kBackCenter][kBackRight] = h;
      channel_count = 6;
      add(kBackLeft, -110); add(kFrontLeft, -30); add(kFrontCenter, 0); add(kFrontRight, 30);
      add(kBackRight, 110);
      break;
    case k61:
      m[kBackLeft][kBackCenter] = m[kBackLeft][kSideLeft] = h;
      m[kBackRight][kBackCenter] = m[kBackRight][kSideRight] = h;
      channel_count = 7;
      add(kSideLeft, -90); add(kFrontLeft, -30); add(kFrontCenter, 0); add(kFrontRight, 30);
      add(kSideRight, 90); add(kBackCenter, 180);
      break;
    case k71:
      m[kBackCenter][kBackLeft] = m[kBackCenter][kBackRight] = h;
      channel_count = 8;
      add(kBackLeft, -150); add(kSideLeft, -90); add(kFrontLeft, -30); add(kFrontCenter, 0);
      add(kFrontRight, 30); add(kSideRight, 90); add(kBackRight, 150);
      break;
    case kOther: return;
  }
  const double pi = 3.14159265358979323846;
  for (int p = 0; p < 512; ++p) {
    double theta;
    if (p < 128) theta = std::atan(double(p) / (128 - p));
    else if (p < 256) theta = pi / 2 + std::atan(double(p - 128) / (256 - p));
    else if (p < 384) theta = std::atan(double(p - 256) / (384 - p)) - pi;
    else theta = std::atan(double(p - 384) / (512 - p)) - pi / 2;
    float* row = panning[p];
    for (int k = 0; k < 9; ++k) row[k] = 0.0f;
    if (count == 1) {
      row[speakers[0].channel] = 1.0f;
      continue;
    }
    bool done = false;
    for (int s = 0; s + 1 < count; ++s) {
      if (speakers[s].angle <= theta && theta < speakers[s + 1].angle) {
        const double a = (theta - speakers[s].angle) * (pi / 2) /
                         (speakers[s + 1].angle - speakers[s].angle);
        row[speakers[s].channel] = static_cast<float>(std::cos(a));
        row[speakers[s + 1].channel] = static_cast<float>(std::sin(a));
        done = true;
        break;
      }
    }
    if (!done) {
      const Speaker& last = speakers[count - 1];
      const Speaker& first = speakers[0];
      if (theta < first.angle) theta += 2 * pi;
      const double a = (theta - last.angle) * (pi / 2) / (first.angle + 2 * pi - last.angle);
      row[last.channel] = static_cast<float>(std::cos(a));
      row[first.channel] = static_cast<float>(std::sin(a));
    }
  }
  SetOutputChannelOrder();
}

// A device opened to replace a removed one first moves the sources on by the frames that came
// due since the old device's last block, so the sounds go on where they would have been by now
// rather than from where the old device stopped.
int ALCdevice_struct::CatchUpAfterSwitch(int frames) {
  if (!replaces_earlier_device) return frames;
  const int surplus = bw::MixClock_WaitFrames(frames, static_cast<int>(frequency));
  if (surplus > 0) bw::SoundMixer_UpdateSources(this, surplus);
  replaces_earlier_device = false;
  return surplus;
}

bool bw::AudioDevice_NoChangeSeen() { return g_no_change_seen; }

int32_t bw::AudioDevice_SignalChanged() {
  const int32_t previous = g_device_valid.exchange(0);
  g_no_change_seen = false;
  return previous;
}

bool bw::AudioDevice_TakeChanged() { return g_device_valid.exchange(1) == 0; }
