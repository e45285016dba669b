#pragma once
// Sounds synthesised at build time: a short effect per family (a hit, a swing, a pickup, a door,
// stairs, a menu move and select, an explosion, a splash) and, for music, a short tune of its
// own that loops cleanly (a whole number of beats, each note fading to silence by its end). The
// samples depend only on the family, the seed and the length, so two builds give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin::art {

enum class SoundFamily : uint8_t { Hit, Swing, Pickup, Door, Stairs, MenuMove, MenuSelect, Explosion, Splash, Tune, Count };
const char* SoundFamilyName(SoundFamily family);

// The family of a sound from its name's words ("sndSwordSwing", "sndDoorOpen", ...); music is
// always a tune; a sound whose name says nothing takes the effect families in turn by index.
SoundFamily FamilyOfSound(const std::string& name, bool music, int32_t index);

constexpr uint32_t kSynthRate = 22050;
// Mono 16-bit samples at kSynthRate, `seconds` long (at least one sample).
std::vector<int16_t> SynthSound(SoundFamily family, uint32_t seed, double seconds);

// A mono 16-bit WAV file image of the samples.
std::vector<uint8_t> SamplesWav(const std::vector<int16_t>& samples);

// An Ogg Vorbis image of the samples (the same in both channels: the encoder takes two), at
// kSynthRate; empty when the media library cannot encode them. The same samples give the same
// bytes.
std::vector<uint8_t> SamplesOgg(const std::vector<int16_t>& samples);

}  // namespace bw::datawin::art
