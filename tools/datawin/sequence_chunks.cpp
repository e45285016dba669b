/*
 * Writes curves and sequences depth first, with each count ahead of the elements it covers.
 * WriteCurveBody serves curve records, curves owned by tracks and curves embedded in keys; any
 * name or type text is written by its caller. Track calls itself for child tracks, and Keyframes
 * serves tracks as well as a sequence's messages and moments. The order of the calls is the record
 * layout, so moving one changes the format.
 */
#include "tools/datawin/sequence_chunks.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {
namespace {

void Text(ChunkWriter& c, const std::string& text) {
  if (text.empty()) c.NullRef();
  else c.String(text);
}

void Channels(ChunkWriter& c, const CurveDesc& curve) {
  c.I32(static_cast<int32_t>(curve.channels.size()));
  for (const CurveChannelDesc& ch : curve.channels) {
    Text(c, ch.name);
    c.I32(ch.type);
    c.I32(ch.iterations);
    c.I32(static_cast<int32_t>(ch.points.size()));
    for (const CurvePointDesc& p : ch.points) {
      for (float v : {p.x, p.value, p.inX, p.inY, p.outX, p.outY}) c.F32(v);
    }
  }
}

void Keyframes(ChunkWriter& c, const std::vector<KeyframeDesc>& keyframes) {
  c.I32(static_cast<int32_t>(keyframes.size()));
  for (const KeyframeDesc& k : keyframes) {
    c.F32(k.frame);
    c.F32(k.length);
    c.Bool(k.stretch);
    c.Bool(k.disabled);
    c.I32(static_cast<int32_t>(k.keys.size()));
    for (const KeyDesc& key : k.keys) {
      c.I32(key.channel);
      // The words go out as given, with no check against the track's kind, so whoever builds the
      // key must supply the right number and kinds.
      for (const KeyWord& w : key.words) {
        if (w.kind == KeyWord::Int) c.I32(w.i);
        else if (w.kind == KeyWord::Real) c.F32(w.f);
        else Text(c, w.text);
      }
      if (key.curve) WriteCurveBody(c, *key.curve);
    }
  }
}

// Names the kinds without keyframes, so a kind not known here is written with them.
bool HasKeyframes(const std::string& kind) {
  return kind != "ClipMaskTrack" && kind != "ClipMask_Mask" && kind != "ClipMask_Subject" &&
         kind != "GroupTrack";
}
bool HasInterpolation(const std::string& kind) {
  return kind == "RealTrack" || kind == "ColourTrack" || kind == "AudioEffectTrack";
}

void Track(ChunkWriter& c, const TrackDesc& t) {
  c.String("Bw" + t.kind);
  Text(c, t.name);
  c.I32(t.subType);
  c.I32(t.traits);
  c.Bool(t.creationOnly);
  c.I32(static_cast<int32_t>(t.tags.size()));
  // One count covers both lists: two curves and one other resource give 3, so both loops must
  // follow with nothing in between.
  c.I32(static_cast<int32_t>(t.curves.size() + t.otherResources.size()));
  c.I32(static_cast<int32_t>(t.children.size()));
  for (const TrackTagDesc& tag : t.tags) {
    c.I32(tag.kind);
    // A link tag takes a second word; for other kinds linkedId is not written.
    if (tag.kind == 0) c.I32(tag.linkedId);
  }
  for (const CurveDesc& curve : t.curves) {
    c.String("BwAnimCurve");
    WriteCurveBody(c, curve);
  }
  for (const std::string& other : t.otherResources) Text(c, other);
  for (const TrackDesc& child : t.children) Track(c, child);
  // The children are already out by now, so a group track ends here, with neither alignment nor a
  // keyframe count.
  if (!HasKeyframes(t.kind)) return;
  c.Align(4);
  if (HasInterpolation(t.kind)) c.I32(t.interpolation);
  Keyframes(c, t.keyframes);
}

}  // namespace

KeyDesc MessageKey(int32_t channel, const std::vector<std::string>& messages) {
  KeyDesc k;
  k.channel = channel;
  // The count leads the texts: two messages make three words, 2 and then the texts.
  k.words.push_back(KeyWord::I(static_cast<int32_t>(messages.size())));
  for (const std::string& m : messages) k.words.push_back(KeyWord::T(m));
  return k;
}

KeyDesc MomentKey(int32_t channel, const std::string& function) {
  KeyDesc k;
  k.channel = channel;
  // The count is 1 even for an empty function name, which is then written as a null reference.
  k.words = {KeyWord::I(1), KeyWord::T(function)};
  return k;
}

void WriteCurveBody(ChunkWriter& c, const CurveDesc& curve) {
  // curve.name is not used here, since an embedded curve has no name to write.
  c.U32(curve.unread);
  Channels(c, curve);
}

void WriteSequenceRecord(ChunkWriter& c, const SequenceDesc& s) {
  Text(c, s.name);
  c.I32(s.playbackMode);
  c.F32(s.playbackSpeed);
  c.I32(s.playbackSpeedType);
  c.F32(s.length);
  c.I32(s.xOrigin);
  c.I32(s.yOrigin);
  c.F32(s.volume);
  Keyframes(c, s.messages);
  c.I32(static_cast<int32_t>(s.tracks.size()));
  for (const TrackDesc& t : s.tracks) Track(c, t);
  c.I32(static_cast<int32_t>(s.scripts.size()));
  for (const EventScriptDesc& e : s.scripts) {
    c.I32(e.event);
    c.String(e.function);
  }
  Keyframes(c, s.moments);
}

void WriteAnimCurveChunk(Writer& w, const std::vector<CurveDesc>& curves,
                         const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("ACRV");
  c.U32(1);  // not read
  const uint32_t list = c.List(static_cast<uint32_t>(curves.size()));
  for (size_t i = 0; i < curves.size(); ++i) {
    // An empty slot writes no record but still counts in the list size, so later curves keep their
    // index.
    if (EmptySlot(emptySlots, i)) continue;
    c.BeginRecord(list, static_cast<uint32_t>(i));
    Text(c, curves[i].name);
    WriteCurveBody(c, curves[i]);
  }
}

void WriteSequenceChunk(Writer& w, const std::vector<SequenceDesc>& sequences,
                        const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("SEQN");
  c.U32(1);  // not read
  const uint32_t list = c.List(static_cast<uint32_t>(sequences.size()));
  for (size_t i = 0; i < sequences.size(); ++i) {
    // Records are begun by slot index, so a skipped sequence does not move the ones after it.
    if (EmptySlot(emptySlots, i)) continue;
    c.BeginRecord(list, static_cast<uint32_t>(i));
    WriteSequenceRecord(c, sequences[i]);
  }
}

}  // namespace bw::datawin
