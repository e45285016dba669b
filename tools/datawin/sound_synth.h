#pragma once
// Sounds synthesised at build time: a short effect per family (a hit, a swing, a pickup, a door,
// stairs, a menu move and select, an explosion, a splash, a refusal, a chime, a jingle), an
// ambient loop (rain, running water) long enough not to be heard as a loop, and, for music, a
// tune of its own: bars in sections whose chords and melody change from one bar to the next,
// every note fading to silence by its end so that the tune loops cleanly. The samples depend only
// on the family, the seed and the length, so two builds give the same bytes.
//
// Levels: effects are made loud and tunes soft (their peak at about half of full scale), so that an
// effect stands above the music it plays over, as a player expects. No sound peaks above -1 dBFS:
// the headroom keeps a lone sound clear of the mixer's limiter and of a converter's overshoot.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin::art {

// The families before Tune are the plain effects that unnamed sounds take in turn.
enum class SoundFamily : uint8_t {
  Hit, Swing, Pickup, Door, Stairs, MenuMove, MenuSelect, Explosion, Splash, Tune,
  Ambient, Refuse, Chime, Jingle, Count
};
const char* SoundFamilyName(SoundFamily family);

// The family of a sound from its name's words ("sndSwordSwing", "sndDoorOpen", "sndRainLoop",
// ...); music is always a tune; a sound whose name says nothing takes the effect families in turn
// by index.
SoundFamily FamilyOfSound(const std::string& name, bool music, int32_t index);

constexpr uint32_t kSynthRate = 22050;
// The peaks the families are made to: an effect's and a tune's, as a fraction of full scale. The
// loudest, an effect's, lies 1.4 dB below full scale.
constexpr double kEffectPeak = 0.85, kTunePeak = 0.45, kAmbientPeak = 0.6;

// Mono 16-bit samples at kSynthRate, `seconds` long (at least one sample).
std::vector<int16_t> SynthSound(SoundFamily family, uint32_t seed, double seconds);

// How a tune of `seconds` is laid out: its tempo's bar length in samples, its bar count, and the
// section letter of every bar ("AAAABBBB..."): what a listener hears as its form.
struct TuneForm {
  uint32_t barSamples = 0;
  std::vector<char> sections;
};
TuneForm TuneFormOf(uint32_t seed, double seconds);

// A mono 16-bit WAV file image of the samples.
std::vector<uint8_t> SamplesWav(const std::vector<int16_t>& samples);

// An Ogg Vorbis image of the samples (the same in both channels: the encoder takes two), at
// kSynthRate; empty when the media library cannot encode them. The same samples give the same
// bytes.
std::vector<uint8_t> SamplesOgg(const std::vector<int16_t>& samples);

}  // namespace bw::datawin::art
