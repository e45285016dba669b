#include "tools/datawin/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "runner/audio/mixer/ogg_vorbis_writer.h"
#include "runner/audio/mixer/wav_test_writer.h"

namespace bw::datawin::art {

const char* SoundFamilyName(SoundFamily family) {
  static const char* const kNames[] = {"hit",         "swing",     "pickup", "door", "stairs", "menu move",
                                       "menu select", "explosion", "splash", "tune"};
  return static_cast<size_t>(family) < std::size(kNames) ? kNames[static_cast<size_t>(family)] : "?";
}

SoundFamily FamilyOfSound(const std::string& name, bool music, int32_t index) {
  if (music) return SoundFamily::Tune;
  std::string l;
  for (char c : name) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const struct {
    const char* word;
    SoundFamily family;
  } kWords[] = {{"explo", SoundFamily::Explosion}, {"bomb", SoundFamily::Explosion}, {"splash", SoundFamily::Splash},
                {"water", SoundFamily::Splash},    {"swing", SoundFamily::Swing},    {"sword", SoundFamily::Swing},
                {"slash", SoundFamily::Swing},     {"hit", SoundFamily::Hit},        {"hurt", SoundFamily::Hit},
                {"damage", SoundFamily::Hit},      {"door", SoundFamily::Door},      {"stair", SoundFamily::Stairs},
                {"select", SoundFamily::MenuSelect}, {"confirm", SoundFamily::MenuSelect}, {"cursor", SoundFamily::MenuMove},
                {"menu", SoundFamily::MenuMove},   {"move", SoundFamily::MenuMove},  {"pickup", SoundFamily::Pickup},
                {"get", SoundFamily::Pickup},      {"coin", SoundFamily::Pickup},    {"rupee", SoundFamily::Pickup},
                {"music", SoundFamily::Tune},      {"jingle", SoundFamily::Tune},    {"song", SoundFamily::Tune}};
  for (const auto& w : kWords)
    if (l.find(w.word) != std::string::npos) return w.family;
  const int32_t effects = static_cast<int32_t>(SoundFamily::Tune);
  return static_cast<SoundFamily>(((index % effects) + effects) % effects);
}

namespace {

// A fixed-sequence noise source, the same for the same seed.
struct Noise {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
double Triangle(double phase) {
  const double f = std::fmod(phase, 1.0);
  return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

double NoteHz(int32_t semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

}  // namespace

std::vector<int16_t> SynthSound(SoundFamily family, uint32_t seed, double seconds) {
  const uint32_t n = static_cast<uint32_t>(std::max(1.0, seconds * kSynthRate));
  std::vector<double> v(n, 0.0);
  Noise noise{seed * 2654435761u + 12345u};
  const double pitch = std::pow(2.0, static_cast<double>(seed % 7) / 12.0);  // sounds of a family differ
  double phase = 0, low = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSynthRate, u = static_cast<double>(i) / n, fade = 1.0 - u;
    double s = 0;
    switch (family) {
      case SoundFamily::Hit: {
        low += (noise.Next() - low) * 0.3;
        phase += 90.0 * pitch * (1.0 - 0.5 * u) / kSynthRate;
        s = (0.6 * low + 0.5 * std::sin(2 * M_PI * phase)) * std::exp(-u * 7);
        break;
      }
      case SoundFamily::Swing: {
        const double k = 0.02 + 0.25 * std::sin(M_PI * u);  // a whoosh that opens and closes
        low += (noise.Next() - low) * k;
        s = low * std::sin(M_PI * u) * 1.4;
        break;
      }
      case SoundFamily::Pickup: {
        static const int32_t kSteps[3] = {0, 4, 7};
        const int32_t step = std::min(2, static_cast<int32_t>(u * 3));
        phase += NoteHz(15 + kSteps[step]) * pitch / kSynthRate;
        s = 0.5 * Square(phase) * (1.0 - std::fmod(u * 3, 1.0) * 0.6) * fade;
        break;
      }
      case SoundFamily::Door: {
        phase += (70.0 + 30.0 * std::sin(2 * M_PI * 6 * t)) * pitch / kSynthRate;
        low += (noise.Next() - low) * 0.05;
        s = (0.5 * (std::fmod(phase, 1.0) * 2 - 1) + 0.3 * low) * std::min(1.0, u * 20) * fade;
        break;
      }
      case SoundFamily::Stairs: {
        const double beat = std::fmod(u * 5, 1.0);
        const int32_t k = static_cast<int32_t>(u * 5);
        phase += (220.0 - 25.0 * k) * pitch / kSynthRate;
        s = 0.6 * Triangle(phase) * std::exp(-beat * 9);
        break;
      }
      case SoundFamily::MenuMove:
        phase += 1200.0 * pitch / kSynthRate;
        s = 0.4 * Square(phase) * (u < 0.4 ? 1.0 : std::max(0.0, 1.0 - (u - 0.4) * 2.5));
        break;
      case SoundFamily::MenuSelect:
        phase += (u < 0.5 ? 880.0 : 1320.0) * pitch / kSynthRate;
        s = 0.4 * Square(phase) * (1.0 - std::fmod(u * 2, 1.0) * 0.7);
        break;
      case SoundFamily::Explosion: {
        low += (noise.Next() - low) * (0.25 * fade + 0.02);
        s = low * 1.6 * std::exp(-u * 3) * std::min(1.0, u * 100);
        break;
      }
      case SoundFamily::Splash: {
        const double r = noise.Next();
        low += (r - low) * 0.5;
        phase += (500.0 + 900.0 * u) * pitch / kSynthRate;
        s = ((r - low) * 0.7 + 0.15 * std::sin(2 * M_PI * phase) * (std::fmod(u * 6, 1.0) < 0.3 ? 1 : 0)) * std::exp(-u * 4);
        break;
      }
      case SoundFamily::Tune:
      case SoundFamily::Count:
        break;
    }
    v[i] = s;
  }
  if (family == SoundFamily::Tune) {
    // A melody over a pentatonic scale in a key of the seed, with a bass note on each bar's first
    // beat; four notes a second, a whole number of them, each note silent again at its end.
    static const int32_t kMajor[5] = {0, 2, 4, 7, 9}, kMinor[5] = {0, 3, 5, 7, 10};
    const int32_t* scale = (seed & 1) ? kMinor : kMajor;
    const int32_t root = static_cast<int32_t>(seed % 12) - 9;
    const uint32_t notes = std::max<uint32_t>(2, static_cast<uint32_t>(std::lround(seconds * 4)));
    Noise melody{seed * 7919u + 17u};
    int32_t degree = 0;
    for (uint32_t k = 0; k < notes; ++k) {
      degree = std::clamp(degree + static_cast<int32_t>(melody.Next() * 3.0), -3, 7);
      const int32_t d = ((degree % 5) + 5) % 5, octave = degree < 0 ? -1 : degree / 5;
      const double hz = NoteHz(root + scale[d] + 12 * octave), bass = NoteHz(root - 24 + scale[(k / 4) % 2 ? 3 : 0]);
      const uint32_t from = static_cast<uint32_t>(static_cast<uint64_t>(n) * k / notes),
                     to = static_cast<uint32_t>(static_cast<uint64_t>(n) * (k + 1) / notes);
      for (uint32_t i = from; i < to; ++i) {
        const double local = static_cast<double>(i - from) / std::max<uint32_t>(1, to - from);
        const double env = std::min(1.0, local * 40) * (1.0 - local);
        const double t = static_cast<double>(i - from) / kSynthRate;
        v[i] = 0.35 * Square(hz * t) * env + 0.3 * Triangle(bass * t) * env;
      }
    }
  }
  std::vector<int16_t> out(n);
  for (uint32_t i = 0; i < n; ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(v[i], -1.0, 1.0) * 0.5 * 32767.0));
  return out;
}

std::vector<uint8_t> SamplesWav(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t s : samples) {
    bytes.push_back(static_cast<uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  return WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, kSynthRate, 16)}, {"data", bytes}});
}

std::vector<uint8_t> SamplesOgg(const std::vector<int16_t>& samples) {
  std::vector<float> stereo(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = static_cast<float>(samples[i]) / 32768.0f;
  return OggVorbis_Encode(stereo, 2, static_cast<int>(kSynthRate));
}

}  // namespace bw::datawin::art
