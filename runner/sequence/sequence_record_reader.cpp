#include "runner/sequence/sequence_record_reader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/base/game_data_view.h"
#include "runner/sequence/anim_curve_reader.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/record_cursor.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"

namespace bw {
namespace {
// The header: name, playback mode, speed, speed type, length, x and y origin, volume.
constexpr uint64_t kHeaderSize = 32;
constexpr uint32_t kKeyframeHead = 20;  // frame, length, stretch, disabled, channel count
constexpr uint32_t kTrackHead = 32;     // model, name, sub-type, traits, creation-only, 3 counts
// Deeper nesting than this is no sequence an editor makes: the file is damaged.
constexpr int32_t kMaxDepth = 64;

// A message or moment frame just below the sequence's length is taken as the length itself.
float SnapToLength(float frame, float length) {
  return frame < length && frame > length - 0.0002f ? length : frame;
}

// The broadcast-message (moments = false) or moment keyframes of the record.
void ReadEventKeyframes(RecordCursor& r, CSequence* s, bool moments) {
  IKeyframeStore* store = moments ? s->momentKeyframes : s->messageEventKeyframes;
  const int32_t count = r.Count(kKeyframeHead, "a sequence's event keyframes");
  for (int32_t i = 0; i < count; ++i) {
    const float frame = SnapToLength(r.F32(), s->length);
    r.F32();  // the length is taken as 0
    const bool stretch = r.I32() != 0;
    const bool disabled = r.I32() != 0;
    const int32_t channels = r.Count(8, "an event keyframe's channels");
    ChannelMap map;
    for (int32_t k = 0; k < channels; ++k) {
      const int32_t channel = r.I32();
      const int32_t n = r.I32();
      if (moments) {
        auto* key = new CMomentEventKey();
        key->channel = channel;
        if (n > 0) key->eventName = r.TextOrEmpty();
        map.Insert(channel, key);
      } else {
        auto* key = new CMessageEventKey();
        key->channel = channel;
        if (n > 0) r.c.NeedList(r.at, uint64_t(n) * 4, "a broadcast message list");
        for (int32_t m = 0; m < n; ++m) key->messages.push_back(r.TextOrEmpty());
        map.Insert(channel, key);
      }
    }
    // Kept by the store from here on; a second keyframe at a frame drops its keys with it.
    bw::Sequence_AddKeyframe(store, frame, 0, stretch, disabled, &map);
  }
}

// The store a track's keyframes go into: the last linked track's, else its own. A chain of links
// that comes back on itself is damage.
IKeyframeStore* StoreFor(const RecordCursor& r, CSequenceBaseTrack* track) {
  CSequenceBaseTrack* t = track;
  for (int32_t steps = 0;; ++steps) {
    CSequenceBaseTrack* n = t->GetLinkedTrackStep();
    if (n == nullptr) break;
    if (n == track || steps > kMaxDepth * 1024) r.c.Fail("a track's links form a cycle");
    t = n;
  }
  return t->store;
}

// The words after the channel of one key of the track type, then its curve body when it has one.
CTrackKeyBase* SequenceRecordReaderReadKey(RecordCursor& r, int32_t type) {
  const int32_t channel = r.I32();
  CTrackKeyBase* key = nullptr;
  switch (type) {
    case 1: {
      auto* k = new CGraphicTrackKey();
      k->spriteIndex = r.I32();
      key = k;
      break;
    }
    case 2: {
      auto* k = new CAudioTrackKey();
      k->soundIndex = r.I32();
      k->emitterIndex = r.I32();
      k->playbackMode = r.I32();
      key = k;
      break;
    }
    case 3:
    case 4:
    case 19: {
      CCurveDrivenKey* k = nullptr;
      if (type == 3) {
        auto* real = new CRealTrackKey();
        real->value = r.F32();
        k = real;
      } else if (type == 4) {
        auto* colour = new CColorTrackKey();
        colour->colour = r.U32();
        k = colour;
      } else {
        auto* effect = new CAudioEffectTrackKey();
        effect->value = r.F32();
        k = effect;
      }
      k->hasEmbeddedCurve = r.I32();
      k->curveIndex = r.I32();
      if (k->hasEmbeddedCurve != 0) {
        k->embeddedCurve = AnimCurve_ReadBody(&r, false);
        GC_WriteBarrier(k, k->embeddedCurve);
      }
      key = k;
      break;
    }
    case 5: {
      auto* k = new CBoolTrackKey();
      k->value = (r.U32() & 0xFF) != 0;
      key = k;
      break;
    }
    case 6: {
      auto* k = new CStringTrackKey();
      k->value = r.TextOrEmpty();
      key = k;
      break;
    }
    case 7: {
      auto* k = new CSequenceTrackKey();
      k->sequence = r.I32();
      key = k;
      break;
    }
    case 13: {
      auto* k = new CSpriteFramesTrackKey();
      k->imageIndex = r.I32();
      key = k;
      break;
    }
    case 14: {
      auto* k = new CInstanceTrackKey();
      k->objectIndex = r.I32();
      key = k;
      break;
    }
    case 17: {
      auto* k = new CTextTrackKey();
      k->text = r.TextOrEmpty();
      k->wrap = r.I32() == 1;
      k->alignment = r.I32();
      k->fontIndex = r.I32();
      key = k;
      break;
    }
    case 18: {
      auto* k = new CParticleTrackKey();
      k->particleSystemIndex = r.I32();
      key = k;
      break;
    }
    default:
      return nullptr;
  }
  key->channel = channel;
  return key;
}

void ReadKeyframes(RecordCursor& r, CSequenceBaseTrack* track) {
  r.Align4();
  IKeyframeStore* store = StoreFor(r, track);
  const int32_t type = track->type;
  if (type == 3 || type == 4 || type == 19) static_cast<CSequenceParameterTrack*>(track)->interpolation = r.I32();
  const int32_t count = r.Count(kKeyframeHead, "a track's keyframes");
  for (int32_t i = 0; i < count; ++i) {
    const float frame = r.F32();
    const float length = r.F32();
    const bool stretch = r.I32() != 0;
    const bool disabled = r.I32() != 0;
    const int32_t channels = r.Count(8, "a keyframe's channels");
    ChannelMap map;
    std::vector<CAnimCurve*> named;  // table curves the real keys name
    for (int32_t k = 0; k < channels; ++k) {
      CTrackKeyBase* key = SequenceRecordReaderReadKey(r, type);
      map.Insert(key->channel, key);
      if (type == 3) {
        if (CAnimCurve* c = AnimCurve_Get(static_cast<CCurveDrivenKey*>(key)->curveIndex)) named.push_back(c);
      }
    }
    if (!bw::Sequence_AddKeyframe(store, frame, length, stretch, disabled, &map)) continue;
    for (CAnimCurve* c : named) GC_WriteBarrier(store, c);
  }
}

CSequenceBaseTrack* ReadTrack(RecordCursor& r, int32_t depth) {
  if (depth > kMaxDepth) r.c.Fail("its sequence tracks are nested too deep");
  r.c.Need(r.at, kTrackHead, "a sequence track");
  const char* model = r.Text();
  // The model name chooses the class after its two-character prefix.
  const size_t n = model != nullptr ? std::strlen(model) : 0;
  const int32_t type = n > 2 ? Sequence_TrackTypeOfModelName(model + 2) : 0;
  if (type == 0) r.c.Fail("a sequence track is of no known kind");
  CSequenceBaseTrack* track = Sequence_TrackCreate(type);
  track->name = r.TextOrEmpty();
  track->subType = r.I32();
  track->traits = r.I32();
  track->creationOnly = r.I32() != 0;
  const int32_t tags = r.Count(4, "a track's tags");
  const int32_t resources = r.Count(4, "a track's resources");
  const int32_t children = r.Count(kTrackHead, "a track's sub-tracks");
  for (int32_t i = 0; i < tags; ++i) {
    const int32_t kind = r.I32();
    if (kind == 0) track->SetTag(0, std::make_unique<TagLink>(r.I32()));
    else if (kind == 1 || kind == 2) track->SetTag(kind, std::make_unique<TrackTag>(kind));
  }
  for (int32_t i = 0; i < resources; ++i) {
    const char* kind = r.Text();
    if (kind != nullptr && std::strcmp(kind, "BwAnimCurve") == 0)
      Sequence_TrackAddOwnedCurve(track, AnimCurve_ReadBody(&r, true));
  }
  for (int32_t i = 0; i < children; ++i) {
    CSequenceBaseTrack* child = ReadTrack(r, depth + 1);
    child->parent = track;
    // At the front: the children run in reverse file order.
    child->next = track->tracks;
    child->previous = nullptr;
    if (track->tracks != nullptr) track->tracks->previous = child;
    else track->lastChild = child;
    track->tracks = child;
    GC_WriteBarrier(track, child);
  }
  if (track->store != nullptr) ReadKeyframes(r, track);
  return track;
}

}  // namespace

CSequenceBaseTrack* SequenceTrack_Read(RecordCursor* cursor, int32_t depth) {
  return ReadTrack(*cursor, depth);
}

void Sequence_Read(CSequence* sequence, const uint8_t* record, const bw::ChunkView* context) {
  if (sequence == nullptr || record == nullptr || context == nullptr) return;
  const bw::ChunkView& c = *context;
  // The record is found by its position in the image; one outside the image is refused before
  // anything is read.
  const auto base = reinterpret_cast<uintptr_t>(c.Image());
  const auto at = reinterpret_cast<uintptr_t>(record);
  if (at < base || at - base > c.ImageSize()) c.Fail("a sequence record lies outside the file");
  bw::RecordCursor r{c, at - base};
  c.Need(r.at, bw::kHeaderSize, "a sequence record");
  sequence->name = r.TextOrEmpty();
  sequence->loopmode = r.I32();
  sequence->playbackSpeed = r.F32();
  sequence->playbackSpeedType = r.I32();
  sequence->length = r.F32();
  // The file keeps the origin as whole numbers.
  sequence->xorigin = static_cast<float>(r.I32());
  sequence->yorigin = static_cast<float>(r.I32());
  sequence->volume = r.F32();
  bw::ReadEventKeyframes(r, sequence, false);
  const int32_t tracks = r.Count(bw::kTrackHead, "a sequence's tracks");
  for (int32_t i = 0; i < tracks; ++i) sequence->PushTrackFront(bw::SequenceTrack_Read(&r, 0));
  const int32_t scripts = r.Count(8, "a sequence's event scripts");
  sequence->eventScriptCount = 0;
  for (int32_t i = 0; i < scripts; ++i) {
    const int32_t event = r.I32();
    const char* function = r.Text();
    if (function == nullptr || function[0] == 0) continue;
    ++sequence->eventScriptCount;
    int id = -1;
    if (event != -1 && bw::Function_Find(function, &id)) sequence->eventScripts.Insert(event, id);
  }
  bw::ReadEventKeyframes(r, sequence, true);
}
}  // namespace bw
