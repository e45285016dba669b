#include "tools/datawin/sound_synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "runner/audio/mixer/ogg_vorbis_writer.h"
#include "runner/audio/mixer/wav_writer.h"

namespace bw::datawin::art {

const char* SoundFamilyName(SoundFamily family) {
  static const char* const kNames[] = {"hit",    "swing",  "pickup", "door",  "stairs", "menu move",
                                       "menu select", "explosion", "splash", "tune", "ambient", "refuse",
                                       "chime",  "jingle"};
  return static_cast<size_t>(family) < std::size(kNames) ? kNames[static_cast<size_t>(family)] : "?";
}

SoundFamily FamilyOfSound(const std::string& name, bool music, int32_t index) {
  if (music) return SoundFamily::Tune;
  std::string l;
  for (char c : name) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // First match wins: the loops and the compound words before the plain words they hold.
  static const struct {
    const char* word;
    SoundFamily family;
  } kWords[] = {{"rain", SoundFamily::Ambient},     {"ambient", SoundFamily::Ambient}, {"loop", SoundFamily::Ambient},
                {"refuse", SoundFamily::Refuse},    {"error", SoundFamily::Refuse},    {"chime", SoundFamily::Chime},
                {"sparkle", SoundFamily::Chime},    {"magic", SoundFamily::Chime},     {"crystal", SoundFamily::Chime},
                {"fairy", SoundFamily::Chime},      {"alert", SoundFamily::Chime},     {"fanfare", SoundFamily::Jingle},
                {"jingle", SoundFamily::Jingle},    {"treasure", SoundFamily::Jingle}, {"secret", SoundFamily::Jingle},
                {"explo", SoundFamily::Explosion},  {"bomb", SoundFamily::Explosion},  {"crash", SoundFamily::Explosion},
                {"splash", SoundFamily::Splash},    {"water", SoundFamily::Splash},    {"swing", SoundFamily::Swing},
                {"sword", SoundFamily::Swing},      {"slash", SoundFamily::Swing},     {"throw", SoundFamily::Swing},
                {"poof", SoundFamily::Swing},       {"shot", SoundFamily::Swing},      {"drop", SoundFamily::Swing},
                {"fall", SoundFamily::Swing},       {"death", SoundFamily::Hit},       {"hit", SoundFamily::Hit},         {"hurt", SoundFamily::Hit},
                {"damage", SoundFamily::Hit},       {"door", SoundFamily::Door},       {"stair", SoundFamily::Stairs},
                {"select", SoundFamily::MenuSelect}, {"confirm", SoundFamily::MenuSelect}, {"cursor", SoundFamily::MenuMove},
                {"menu", SoundFamily::MenuMove},    {"move", SoundFamily::MenuMove},   {"pickup", SoundFamily::Pickup},
                {"get", SoundFamily::Pickup},       {"coin", SoundFamily::Pickup},     {"rupee", SoundFamily::Pickup},
                {"music", SoundFamily::Tune},       {"song", SoundFamily::Tune}};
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
  uint32_t Below(uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return n == 0 ? 0 : (state >> 8) % n;
  }
};

uint32_t Mix32(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

double Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }
double Triangle(double phase) {
  const double f = std::fmod(phase, 1.0);
  return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

double NoteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Scales the samples so that their loudest one reaches `peak`.
void Normalise(std::vector<double>& v, double peak) {
  double top = 0;
  for (double s : v) top = std::max(top, std::abs(s));
  if (top <= 1e-9) return;
  for (double& s : v) s *= peak / top;
}

// ---- Tunes ----

constexpr int32_t kSteps = 16;  // sixteenth notes in a bar of four beats

const int32_t kModes[5][7] = {{0, 2, 4, 5, 7, 9, 11},   // major
                              {0, 2, 3, 5, 7, 8, 10},   // minor
                              {0, 2, 3, 5, 7, 9, 10},   // dorian
                              {0, 2, 4, 5, 7, 9, 10},   // mixolydian
                              {0, 2, 3, 5, 7, 8, 11}};  // harmonic minor

// Chord progressions of a four-bar phrase, as scale degrees (0 the tonic).
const int32_t kProgressions[8][4] = {{0, 5, 3, 4}, {0, 3, 4, 0}, {5, 3, 0, 4}, {0, 4, 5, 3},
                                     {3, 4, 2, 5}, {0, 2, 3, 4}, {5, 4, 3, 4}, {1, 4, 0, 4}};

// Rhythms of a bar: note lengths in sixteenths, adding up to a bar.
const int32_t kRhythms[10][9] = {{4, 4, 4, 4},       {2, 2, 4, 2, 2, 4}, {6, 2, 4, 4},    {3, 3, 2, 4, 4},
                                 {2, 2, 2, 2, 4, 4}, {8, 4, 4},          {4, 2, 2, 8},    {2, 1, 1, 4, 2, 2, 4},
                                 {4, 4, 2, 2, 4},    {3, 3, 3, 3, 4}};

// The form of phrases: the letter of phrase p.
const char kForm[] = "ABACBDCA";

struct Key {
  const int32_t* scale;
  int32_t root;  // semitones from A4 of the tonic in the melody's register
};

// Semitones from A4 of scale degree d (any integer: degrees past 6 go up an octave).
double DegreeSemis(const Key& key, int32_t d) {
  const int32_t octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
  const int32_t k = d - octave * 7;
  return key.root + key.scale[k] + 12 * octave;
}

// A note added to the buffer: a short attack, a fall to its sustain, and a release that reaches
// silence at its end, so no note leaves a click where the next begins or where the tune loops.
enum class Wave : uint8_t { Pulse25, Pulse50, Triangle, Sine, Saw };

void AddNote(std::vector<double>& v, uint32_t from, uint32_t length, double hz, double amp, Wave wave,
             double vibrato = 0) {
  if (length < 8) return;
  const uint32_t to = std::min<uint32_t>(static_cast<uint32_t>(v.size()), from + length);
  const double attack = 0.004 * kSynthRate;
  const double release = std::min(0.04 * kSynthRate, length / 3.0);
  // The decay toward the sustain, and the vibrato's slow sine, stepped by multiplication and
  // rotation rather than computed afresh for every sample.
  const double fall = std::exp(-1.0 / (0.09 * kSynthRate));
  const double turn = 2 * M_PI * 5.5 / kSynthRate, c = std::cos(turn), sn = std::sin(turn);
  double decay = 1.0, vs = 0.0, vc = 1.0, phase = 0;
  const double step = hz / kSynthRate;
  for (uint32_t i = from; i < to; ++i) {
    const double k = i - from, left = to - i;
    double env;
    if (k < attack) {
      env = k / attack;
    } else {
      env = 0.72 + 0.28 * decay;
      decay *= fall;
    }
    if (left < release) env *= left / release;
    double rate = step;
    if (vibrato != 0) {
      const double nvs = vs * c + vc * sn;
      vc = vc * c - vs * sn;
      vs = nvs;
      rate *= 1.0 + vibrato * vs * std::min(1.0, k / (kSynthRate / 3.0));
    }
    phase += rate;
    if (phase >= 1.0) phase -= 1.0;
    double w = 0;
    switch (wave) {
      case Wave::Pulse25: w = phase < 0.25 ? 1.0 : -1.0; break;
      case Wave::Pulse50: w = phase < 0.5 ? 1.0 : -1.0; break;
      case Wave::Triangle: w = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
      case Wave::Sine: w = std::sin(2 * M_PI * phase); break;
      case Wave::Saw: w = 2 * phase - 1; break;
    }
    v[i] += amp * env * w;
  }
}

void AddKick(std::vector<double>& v, uint32_t at, double amp) {
  const uint32_t len = std::min<uint32_t>(static_cast<uint32_t>(0.16 * kSynthRate), static_cast<uint32_t>(v.size()) - at);
  const double sweepFall = std::exp(-30.0 / kSynthRate), ampFall = std::exp(-22.0 / kSynthRate);
  double phase = 0, sweep = 1.0, body = 1.0;
  for (uint32_t k = 0; k < len; ++k) {
    phase += (45.0 + 80.0 * sweep) / kSynthRate;
    if (phase >= 1.0) phase -= 1.0;
    v[at + k] += amp * std::sin(2 * M_PI * phase) * body * (1.0 - static_cast<double>(k) / len);
    sweep *= sweepFall;
    body *= ampFall;
  }
}

void AddNoiseHit(std::vector<double>& v, uint32_t at, double amp, double seconds, double bright, Noise& noise) {
  const uint32_t len =
      std::min<uint32_t>(static_cast<uint32_t>(seconds * kSynthRate), static_cast<uint32_t>(v.size()) - at);
  if (len == 0) return;
  const double fall = std::exp(-6.0 / len);
  double low = 0, env = 1.0;
  for (uint32_t k = 0; k < len; ++k) {
    const double r = noise.Next();
    low += (r - low) * 0.35;
    const double s = bright * (r - low) + (1 - bright) * low;
    v[at + k] += amp * s * env * (1.0 - static_cast<double>(k) / len);
    env *= fall;
  }
}

struct TuneShape {
  uint32_t bars = 1, barSamples = 1;
  std::vector<char> sections;     // letter per bar
  std::vector<int32_t> occurrence;  // how many times the bar's phrase letter came before
};

TuneShape ShapeOf(uint32_t seed, uint32_t n) {
  TuneShape s;
  const uint32_t h = Mix32(seed, 0x51u);
  const double bpm = 88.0 + static_cast<double>(h % 9) * 6.0;
  const double nominalBar = 4 * 60.0 / bpm * kSynthRate;
  s.bars = std::max<uint32_t>(1, static_cast<uint32_t>(std::lround(n / nominalBar)));
  s.barSamples = std::max<uint32_t>(1, n / s.bars);
  const uint32_t phraseBars = s.bars >= 8 ? 4 : s.bars >= 4 ? 2 : 1;
  int32_t seen[26] = {};
  for (uint32_t b = 0; b < s.bars; ++b) {
    const uint32_t phrase = b / phraseBars;
    const char letter = s.bars < 2 * phraseBars ? 'A' : kForm[phrase % (std::size(kForm) - 1)];
    s.sections.push_back(letter);
    s.occurrence.push_back(seen[letter - 'A']);
    if ((b + 1) % phraseBars == 0 || b + 1 == s.bars) ++seen[letter - 'A'];
  }
  return s;
}

void SynthTune(std::vector<double>& v, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(v.size());
  const TuneShape shape = ShapeOf(seed, n);
  const Key key{kModes[Mix32(seed, 0x11u) % 5], static_cast<int32_t>(Mix32(seed, 0x22u) % 12) - 9};
  const uint32_t barLen = shape.barSamples, step = std::max<uint32_t>(1, barLen / kSteps);
  // Each section letter its own progression, melody voice and accompaniment.
  int32_t progression[4];
  {
    const uint32_t first = Mix32(seed, 0x33u) % 8;
    for (int32_t k = 0; k < 4; ++k) progression[k] = static_cast<int32_t>((first + static_cast<uint32_t>(k) * 3) % 8);
  }
  const uint32_t phraseBars = shape.bars >= 8 ? 4 : shape.bars >= 4 ? 2 : 1;
  Noise drums{Mix32(seed, 0x44u)};
  int32_t degree = 4;  // the melody starts on the tonic's upper fifth
  for (uint32_t b = 0; b < shape.bars; ++b) {
    const char letter = shape.sections[b];
    const int32_t L = letter - 'A', occ = shape.occurrence[b];
    const uint32_t inPhrase = b % phraseBars;
    const bool last = b + 1 == shape.bars;
    int32_t chord = kProgressions[progression[L & 3]][(inPhrase * 4 / phraseBars) % 4];
    if (last) chord = 0;  // the tune comes home before it loops to its start
    const uint32_t barFrom = b * barLen, barTo = last ? n : barFrom + barLen;
    // The theme of this bar of the section, varied on each later occurrence.
    Noise theme{Mix32(Mix32(seed, static_cast<uint32_t>(L) + 100u), inPhrase)};
    Noise vary{Mix32(Mix32(seed, static_cast<uint32_t>(L) + 200u), inPhrase * 31u + static_cast<uint32_t>(occ))};
    uint32_t rhythm = theme.Below(std::size(kRhythms));
    if (occ > 0 && (inPhrase % 2 == 1 || vary.Below(3) == 0)) rhythm = (rhythm + 1 + vary.Below(std::size(kRhythms) - 1)) % std::size(kRhythms);
    const Wave lead = (L + occ) % 3 == 0 ? Wave::Pulse25 : (L + occ) % 3 == 1 ? Wave::Pulse50 : Wave::Triangle;
    const double leadAmp = lead == Wave::Triangle ? 0.34 : 0.22;
    const int32_t lift = (occ % 2 == 1 && L != 0) ? 7 : 0;  // a later pass an octave up
    int32_t at = 0;
    for (size_t k = 0; k < std::size(kRhythms[rhythm]) && kRhythms[rhythm][k] > 0; ++k) {
      const int32_t len = kRhythms[rhythm][k];
      int32_t move = static_cast<int32_t>(theme.Below(5)) - 2;
      if (occ > 0 && vary.Below(3) == 0) move += vary.Below(2) ? 2 : -2;
      degree = std::clamp(degree + move, -2, 11);
      if (at % 4 == 0) {  // on a beat the melody lands on a tone of the chord
        int32_t best = degree, bestDist = 99;
        for (int32_t c = chord - 14; c <= chord + 14; ++c) {
          const int32_t tone = ((c - chord) % 7 + 7) % 7;
          if (tone != 0 && tone != 2 && tone != 4) continue;
          const int32_t d = std::abs(c - degree);
          if (d < bestDist) best = c, bestDist = d;
        }
        degree = std::clamp(best, -2, 11);
      }
      if (last && at + len >= kSteps) degree = 7;  // the last note is the tonic
      const bool rest = !last && at > 0 && theme.Below(8) == 0;
      if (!rest)
        AddNote(v, barFrom + static_cast<uint32_t>(at) * step, static_cast<uint32_t>(len) * step,
                NoteHz(DegreeSemis(key, degree + lift)), leadAmp, lead, 0.004);
      at += len;
    }
    // The bass: the chord's root, on the beats or in eighths by section.
    const double bassHz = NoteHz(DegreeSemis(key, chord) - 24);
    const bool walking = L == 1 || L == 3;
    for (int32_t s = 0; s < kSteps; s += walking ? 2 : 8) {
      const double hz = walking && (s / 2) % 4 == 3 ? NoteHz(DegreeSemis(key, chord + 4) - 24) : bassHz;
      AddNote(v, barFrom + static_cast<uint32_t>(s) * step, static_cast<uint32_t>(walking ? 2 : 8) * step, hz, 0.30,
              Wave::Triangle);
    }
    // Above it: an arpeggio of the chord in sixteenths, or held chord tones.
    if (L == 1 || L == 2 || occ > 0) {
      const int32_t order[4] = {0, 2, 4, 2};
      for (int32_t s = 0; s < kSteps; ++s)
        AddNote(v, barFrom + static_cast<uint32_t>(s) * step, step,
                NoteHz(DegreeSemis(key, chord + order[(s + L) % 4]) - 12), 0.07, Wave::Pulse50);
    } else {
      for (int32_t tone : {0, 2, 4})
        AddNote(v, barFrom, barTo - barFrom, NoteHz(DegreeSemis(key, chord + tone) - 12), 0.05, Wave::Saw);
    }
    // Drums from the second phrase on (a short tune keeps them from its start).
    if (b >= phraseBars || shape.bars < 4) {
      for (int32_t s = 0; s < kSteps; s += 2) {
        const uint32_t t = barFrom + static_cast<uint32_t>(s) * step;
        if (t >= n) break;
        if (s % 8 == 0 || (L == 3 && s == 10)) AddKick(v, t, 0.45);
        if (s % 8 == 4) AddNoiseHit(v, t, 0.22, 0.11, 0.5, drums);
        if (L != 0 || occ > 0) AddNoiseHit(v, t, 0.07, 0.035, 1.0, drums);
      }
    }
  }
  // A few milliseconds in and out, so the join of a looping tune is silent on both sides.
  const uint32_t fadeIn = std::min<uint32_t>(n / 4, kSynthRate / 200), fadeOut = std::min<uint32_t>(n / 4, kSynthRate / 50);
  for (uint32_t i = 0; i < fadeIn; ++i) v[i] *= static_cast<double>(i) / fadeIn;
  for (uint32_t i = 0; i < fadeOut; ++i) v[n - 1 - i] *= static_cast<double>(i) / fadeOut;
}

// ---- Ambient loops ----

// Rain (or running water, by the seed's flavour): hiss over a low rumble, with drops ticking at
// random, its loudness swelling slowly. The tail is cross-faded into the head, so the loop's join
// is as seamless as any other moment of it.
void SynthAmbient(std::vector<double>& v, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(v.size());
  const uint32_t overlap = std::min<uint32_t>(n / 4, kSynthRate / 2);
  std::vector<double> w(n + overlap, 0.0);
  Noise noise{Mix32(seed, 0x66u)};
  const double swell = 2 * M_PI / (3.7 + (seed % 5) * 0.6);
  double low = 0, mid = 0, band = 0;
  for (uint32_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kSynthRate;
    const double r = noise.Next();
    low += (r - low) * 0.02;
    mid += (r - mid) * 0.25;
    band += ((r - mid) - band) * 0.5;
    const double loud = 0.75 + 0.15 * std::sin(swell * t) + 0.1 * std::sin(swell * 0.37 * t + 1.3);
    w[i] = loud * (0.55 * band + 1.8 * low + 0.25 * (mid - low));
  }
  // Drops: short falling ticks, about thirty a second.
  const uint32_t drops = static_cast<uint32_t>(static_cast<double>(w.size()) / kSynthRate * 30);
  for (uint32_t d = 0; d < drops; ++d) {
    const uint32_t at = noise.Below(static_cast<uint32_t>(w.size()));
    const double hz = 1800 + noise.Below(3200), amp = 0.08 + 0.12 * (noise.Next() + 1) / 2;
    const uint32_t len = std::min<uint32_t>(static_cast<uint32_t>(w.size()) - at, kSynthRate / 120);
    for (uint32_t k = 0; k < len; ++k)
      w[at + k] += amp * std::sin(2 * M_PI * hz * (1.0 - 0.3 * k / len) * k / kSynthRate) * (1.0 - static_cast<double>(k) / len);
  }
  for (uint32_t i = 0; i < n; ++i) v[i] = w[i];
  for (uint32_t i = 0; i < overlap; ++i) {
    const double a = static_cast<double>(i) / overlap;
    v[i] = w[n + i] * std::cos(a * M_PI / 2) + w[i] * std::sin(a * M_PI / 2);
  }
}

// ---- Short musical effects ----

void SynthChime(std::vector<double>& v, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(v.size());
  const double base = NoteHz(19 + static_cast<int32_t>(seed % 5));
  const uint32_t second = n / 3;
  for (int32_t note = 0; note < 2; ++note) {
    const uint32_t from = note == 0 ? 0 : second;
    const double hz = base * (note == 0 ? 1.0 : 1.4983);
    for (uint32_t i = from; i < n; ++i) {
      const double t = static_cast<double>(i - from) / kSynthRate, u = static_cast<double>(i - from) / (n - from);
      const double env = std::min(1.0, t * 800) * std::exp(-u * 5) * (1.0 - u);
      v[i] += env * (0.6 * std::sin(2 * M_PI * hz * t) + 0.25 * std::sin(2 * M_PI * hz * 2.76 * t) +
                     0.12 * std::sin(2 * M_PI * hz * 5.4 * t));
    }
  }
}

void SynthJingle(std::vector<double>& v, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(v.size());
  static const int32_t kSteps[5] = {0, 4, 7, 12, 16};
  const int32_t root = 3 + static_cast<int32_t>(seed % 7);
  // Four quick notes up the chord and a long last one.
  const uint32_t quick = n / 8;
  for (int32_t k = 0; k < 5; ++k) {
    const uint32_t from = static_cast<uint32_t>(k) * quick, len = k < 4 ? quick : n - from;
    AddNote(v, from, len, NoteHz(root + kSteps[k]), 0.35, Wave::Pulse25, k == 4 ? 0.006 : 0);
    AddNote(v, from, len, NoteHz(root + kSteps[k] - 12), 0.3, Wave::Triangle);
  }
}

void SynthRefuse(std::vector<double>& v, uint32_t seed) {
  const uint32_t n = static_cast<uint32_t>(v.size());
  const double pitch = std::pow(2.0, static_cast<double>(seed % 3) / 12.0);
  AddNote(v, 0, n / 2, 155 * pitch, 0.5, Wave::Pulse50);
  AddNote(v, n / 2, n - n / 2, 116 * pitch, 0.5, Wave::Pulse50);
  AddNote(v, 0, n, 78 * pitch, 0.3, Wave::Saw);
}

}  // namespace

TuneForm TuneFormOf(uint32_t seed, double seconds) {
  const uint32_t n = static_cast<uint32_t>(std::max(1.0, seconds * kSynthRate));
  const TuneShape s = ShapeOf(seed, n);
  return {s.barSamples, s.sections};
}

std::vector<int16_t> SynthSound(SoundFamily family, uint32_t seed, double seconds) {
  const uint32_t n = static_cast<uint32_t>(std::max(1.0, seconds * kSynthRate));
  std::vector<double> v(n, 0.0);
  Noise noise{seed * 2654435761u + 12345u};
  const double pitch = std::pow(2.0, static_cast<double>(seed % 7) / 12.0);  // sounds of a family differ
  double phase = 0, low = 0;
  double peak = kEffectPeak;
  switch (family) {
    case SoundFamily::Tune: SynthTune(v, seed), peak = kTunePeak; break;
    case SoundFamily::Ambient: SynthAmbient(v, seed), peak = kAmbientPeak; break;
    case SoundFamily::Chime: SynthChime(v, seed); break;
    case SoundFamily::Jingle: SynthJingle(v, seed); break;
    case SoundFamily::Refuse: SynthRefuse(v, seed); break;
    default: break;
  }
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
        // A crack, then a rumble that dies away.
        low += (noise.Next() - low) * (0.25 * fade + 0.02);
        s = low * 1.6 * std::exp(-u * 3) * std::min(1.0, u * 100) + 0.5 * noise.Next() * std::exp(-t * 40);
        break;
      }
      case SoundFamily::Splash: {
        const double r = noise.Next();
        low += (r - low) * 0.5;
        phase += (500.0 + 900.0 * u) * pitch / kSynthRate;
        s = ((r - low) * 0.7 + 0.15 * std::sin(2 * M_PI * phase) * (std::fmod(u * 6, 1.0) < 0.3 ? 1 : 0)) * std::exp(-u * 4);
        break;
      }
      default:
        s = v[i];
        break;
    }
    v[i] = s;
  }
  Normalise(v, peak);
  std::vector<int16_t> out(n);
  for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(std::clamp(v[i], -1.0, 1.0) * 32767.0));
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

// The tunes' encoding quality: below the encoder's default, which keeps a synthesised tune's
// notes and drums in two thirds of the bytes (the game's songs hold some twenty-five minutes).
constexpr int kOggQuality = 4;

std::vector<uint8_t> SamplesOgg(const std::vector<int16_t>& samples) {
  std::vector<float> stereo(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = static_cast<float>(samples[i]) / 32768.0f;
  return Audio_OggVorbisEncode(stereo, 2, static_cast<int>(kSynthRate), kOggQuality);
}

}  // namespace bw::datawin::art
