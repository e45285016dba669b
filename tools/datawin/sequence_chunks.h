#pragma once
// The animation curves chunk ("ACRV") and the sequences chunk ("SEQN"): curve records with their
// channels and points, and sequence records with their broadcast-message keyframes, nested tracks
// (tags, owned curves, typed keyframes), event scripts and moment keyframes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw::datawin {

class ChunkWriter;
class Writer;

struct CurvePointDesc {
  float x = 0, value = 0;
  float inX = 0, inY = 0, outX = 0, outY = 0;  // handle offsets from the point
};
struct CurveChannelDesc {
  std::string name;  // empty: no name
  int32_t type = 0;  // 0 linear, 1 catmull-rom, 2 bezier
  int32_t iterations = 16;
  std::vector<CurvePointDesc> points;
};
struct CurveDesc {
  std::string name;       // empty: no name (an embedded body has none)
  uint32_t unread = 0;    // the record's word that the reader passes over
  std::vector<CurveChannelDesc> channels;
};

// One word of a key's channel entry after its channel number.
struct KeyWord {
  enum Kind { Int, Real, Text } kind = Int;
  int32_t i = 0;
  float f = 0;
  std::string text;  // empty: offset 0
  static KeyWord I(int32_t v) { return {Int, v, 0, {}}; }
  static KeyWord F(float v) { return {Real, 0, v, {}}; }
  static KeyWord T(std::string v) { return {Text, 0, 0, std::move(v)}; }
};
// A channel entry: the channel, its words, then an embedded curve body when given (real,
// colour and audio-effect keys whose embedded-curve word is non-zero).
struct KeyDesc {
  int32_t channel = 0;
  std::vector<KeyWord> words;
  std::optional<CurveDesc> curve;
};
struct KeyframeDesc {
  float frame = 0, length = 1;
  bool stretch = false, disabled = false;
  std::vector<KeyDesc> keys;
};
struct TrackTagDesc {
  int32_t kind = 0;  // 0 link (with the linked id), 1 invisible, 2 disabled, others unknown
  int32_t linkedId = 0;
};
struct TrackDesc {
  std::string kind;  // the model name after its prefix: "GraphicTrack", "RealTrack", ...
  std::string name;
  int32_t subType = 0, traits = 0;
  bool creationOnly = false;
  std::vector<TrackTagDesc> tags;
  std::vector<CurveDesc> curves;             // owned resources of type "BwAnimCurve"
  std::vector<std::string> otherResources;   // owned resources of another type name
  std::vector<TrackDesc> children;
  int32_t interpolation = 0;  // real, colour and audio-effect tracks
  std::vector<KeyframeDesc> keyframes;
};
struct EventScriptDesc {
  int32_t event = 0;  // -1 for none
  std::string function;
};
struct SequenceDesc {
  std::string name;
  int32_t playbackMode = 0;
  float playbackSpeed = 30.0f;
  int32_t playbackSpeedType = 0;
  float length = 0;
  int32_t xOrigin = 0, yOrigin = 0;
  float volume = 1.0f;
  std::vector<KeyframeDesc> messages;  // keys: words {n, n texts}
  std::vector<TrackDesc> tracks;
  std::vector<EventScriptDesc> scripts;
  std::vector<KeyframeDesc> moments;  // keys: words {n, the function name when n > 0}
};

// A message channel entry's words and a moment's.
KeyDesc MessageKey(int32_t channel, const std::vector<std::string>& messages);
KeyDesc MomentKey(int32_t channel, const std::string& function);

// The embedded curve body (no name) and a whole sequence record, at the writer's position.
void WriteCurveBody(ChunkWriter& c, const CurveDesc& curve);
void WriteSequenceRecord(ChunkWriter& c, const SequenceDesc& sequence);

void WriteAnimCurveChunk(Writer& w, const std::vector<CurveDesc>& curves,
                         const std::vector<bool>& emptySlots = {});
void WriteSequenceChunk(Writer& w, const std::vector<SequenceDesc>& sequences,
                        const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
