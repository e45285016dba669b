/*
 * Plays the sounds of a sequence's audio tracks and drives their buses and effects. CreateEmitters
 * walks tracks, keyframes, keys and nested sequences, and files one record per audio key in the
 * instance's soundMap, keyed by the evaluation stack at that moment. AudioTrack_Evaluate finds the
 * record again by pushing the same objects in the same order, so both walks must push alike; a key
 * reached by two paths gets two records and two sounds. The parameter evaluation creates buses and
 * effects on the tracks, and SynchroniseBus later arranges them and ties the bus to the sounding
 * emitter.
 */
#include "runner/sequence/audio_tracks.h"

#include <algorithm>

#include "runner/audio/engine/audio_bus_struct.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/sound_play_request.h"
#include "runner/sequence/track_links.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/track_evaluation.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

constexpr int32_t kAudio = 2, kSequence = 7, kAudioEffect = 19;

// The library's effect code for each effect kind from 35.
constexpr int32_t kEffectCodes[] = {0, 11, 1, 2, 8, 3, 9, 4, 7, 5, 6};


// The cast is unchecked, so the track must really be an audio track. The reference lets EnsureBus
// store a new bus through it.
AudioBusStruct*& BusOf(CSequenceBaseTrack* audioTrack) { return static_cast<CSequenceAudioTrack*>(audioTrack)->bus; }
AudioEffectStruct*& EffectOf(CSequenceBaseTrack* effectTrack) {
  return static_cast<CSequenceAudioEffectTrack*>(effectTrack)->effect;
}

// The lookup key is the whole stack, so the frame and key scopes must already be open when this is
// called.
SequenceSoundRecord* RecordAtStack(CSequenceInstance* instance) {
  return instance->soundMap.Find(Sequence_EvalStackItems(), Sequence_EvalStackDepth());
}

// The record keeps its emitter and goes back to sound -1, so a later start reuses the emitter. The
// bus's emitters are cleared here, and the start path sets the emitter's bus again.
void Stop(SequenceSoundRecord* e, CSequenceBaseTrack* track) {
  Audio_SoundStop(e->sound);
  e->sound = -1;
  if (BusOf(track) != nullptr) Audio_BusClearEmitters(BusOf(track));
}

// Creates the bus on first need and can still return null, which callers must check. The write
// barrier tells the collector about the track's new reference.
AudioBusStruct* EnsureBus(CSequenceBaseTrack* track) {
  if (BusOf(track) == nullptr) {
    BusOf(track) = Audio_BusCreate();
    if (BusOf(track) != nullptr) GC_WriteBarrier(track, BusOf(track));
  }
  return BusOf(track);
}

// The bus's slots from 7 down hold the effects of the track's effect sub-tracks in child order;
// the slots below stay empty.
void SynchroniseBus(CSequenceBaseTrack* track, int32_t emitter) {
  int32_t slot = kAudioTrackEffectSlots - 1;
  for (CSequenceBaseTrack* c = track->tracks; c != nullptr; c = c->next) {
    if (c->type != kAudioEffect) continue;
    AudioEffectStruct* effect = EffectOf(c);
    // An effect sub-track whose parameters have not been evaluated yet has no effect and uses up
    // no slot, so later siblings move up into its place.
    if (effect == nullptr) continue;
    AudioBusStruct* bus = EnsureBus(track);
    if (bus == nullptr) break;
    // Tested only when another effect is waiting, so eight effects fit without an error and the
    // ninth reports one.
    if (slot < 0) {
      Runtime_ReportError(
          "Failed to assign effect to bus. Audio tracks cannot hold more than %d audio effect tracks\n",
          kAudioTrackEffectSlots);
      break;
    }
    if (bus->GetEffect(slot) != effect) bus->SetEffect(slot, effect);
    --slot;
  }
  // Here slot is the highest one left unused. With two effects in 7 and 6, slots 5 to 0 are
  // emptied, which drops effects that moved or went away. A bus may exist without effects, made
  // for its own parameters.
  if (BusOf(track) != nullptr) {
    for (; slot >= 0; --slot)
      if (BusOf(track)->GetEffect(slot) != nullptr) BusOf(track)->SetEffect(slot, nullptr);
    if (Audio_EmitterGetBus(emitter) != BusOf(track)) Audio_EmitterSetBus(emitter, BusOf(track));
  }
}

void CreateEmitters(CSequenceInstance* instance, CSequenceBaseTrack* first, int32_t depth) {
  // Going down to child tracks and entering a nested sequence both add one to the depth, so the
  // limit applies to their sum.
  if (depth > 64) return;  // a sequence nested in itself
  for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) {
    bw::SequenceEvalStackScope onTrack(t);
    // A track without a store counts as having no keyframes, but its child tracks are still
    // visited at the end of the loop body.
    const IKeyframeStore* store = t->GetLinkedKeyframeStore();
    const int32_t n = store != nullptr ? store->GetKeyframeCount() : 0;
    if (t->type == kAudio) {
      for (int32_t i = 0; i < n; ++i) {
        KeyframeBase* frame = Sequence_KeyframeStoreAt(store, i);
        bw::SequenceEvalStackScope onFrame(frame);
        for (const auto& [channel, key] : frame->channelMap) {
          const auto* audioKey = Base_TrackKeyAs<const CAudioTrackKey>(key, kAudio);
          // Keys without a sound get no record, and AudioTrack_Evaluate then passes over them.
          if (audioKey == nullptr || audioKey->soundIndex == -1) continue;
          bw::SequenceEvalStackScope onKey(key);
          // A repeated walk keeps the record already there, with its emitter and whatever sound is
          // playing on it.
          if (RecordAtStack(instance) != nullptr) continue;
          const int32_t emitter = Audio_EmitterCreate();
          if (Audio_EmitterExists(emitter))
            instance->soundMap.Insert(Sequence_EvalStackItems(), Sequence_EvalStackDepth(),
                                      SequenceSoundRecord{-1, 1, emitter});
        }
      }
    } else if (t->type == kSequence) {
      for (int32_t i = 0; i < n; ++i) {
        KeyframeBase* frame = Sequence_KeyframeStoreAt(store, i);
        bw::SequenceEvalStackScope onFrame(frame);
        for (const auto& [channel, key] : frame->channelMap) {
          const auto* sequenceKey = Base_TrackKeyAs<const CSequenceTrackKey>(key, kSequence);
          CSequence* nested = sequenceKey != nullptr ? Sequence_Get(sequenceKey->sequence) : nullptr;
          if (nested == nullptr) continue;
          bw::SequenceEvalStackScope onKey(key);
          // The nested sequence goes on the stack after the key that plays it, so its tracks are
          // filed under that particular use of the sequence.
          bw::SequenceEvalStackScope onSequence(nested);
          CreateEmitters(instance, nested->tracks, depth + 1);
        }
      }
    }
    // The scope of t is still open here, which makes the parent track part of each child's path.
    CreateEmitters(instance, t->tracks, depth + 1);
  }
}

}  // namespace
}  // namespace bw


void bw::SequenceInstance_CreateTrackEmitters(CSequenceInstance* instance, CSequenceBaseTrack* first) {
  if (instance != nullptr) CreateEmitters(instance, first, 0);
}

// The caller must already have the track on the stack, since only the frame and the key are pushed
// here. All keyframes are visited, not just the one under the head, because a keyframe the head
// has left may still have a sound to stop.
void bw::AudioTrack_Evaluate(const SequenceEvalContext& ctx, const CSequence* sequence, TrackEvalNode* node,
                         const Matrix4& world, CSequenceBaseTrack* track, float head, float previousHead,
                         float direction) {
  // Reset before the early return, so a node that plays nothing does not show an old sound.
  node->emitterIndex = node->soundIndex = -1;
  CSequenceInstance* instance = ctx.instance;
  const IKeyframeStore* store = track->GetLinkedKeyframeStore();
  if (store == nullptr || instance == nullptr) return;
  const float gain = node->gain * instance->volume * sequence->volume;
  const float x = world.m[12], y = world.m[13];
  int32_t cur = bw::Sequence_KeyframeStoreFindKeyframeAt(store, head, sequence->length);
  // No index equals -1, so a finished or paused instance or a hidden track sends every sounding
  // key through the Stop branch below.
  if (instance->finished || instance->paused || !track->IsVisible()) cur = -1;
  const int32_t n = store->GetKeyframeCount();
  for (int32_t i = 0; i < n; ++i) {
    KeyframeBase* frame = bw::Sequence_KeyframeStoreAt(store, i);
    bw::SequenceEvalStackScope onFrame(frame);
    for (const auto& [channel, keyBase] : frame->channelMap) {
      if (keyBase == nullptr) continue;
      bw::SequenceEvalStackScope onKey(keyBase);
      SequenceSoundRecord* e = RecordAtStack(instance);
      if (e == nullptr) continue;
      if (i != cur) {
        if (e->sound != -1) Stop(e, track);
        continue;
      }
      // The head reversed or stopped: the sound starts again at the matching offset.
      if (e->sound != -1 && (e->direction * direction <= 0 || (head - previousHead) * e->direction <= 0))
        Stop(e, track);
      const auto* key = bw::Base_TrackKeyAs<const CAudioTrackKey>(keyBase, kAudio);
      if (key == nullptr) continue;
      if (e->sound == -1) {
        e->direction = static_cast<int32_t>(direction);
        // The bus is set before playing, so the sound does not start outside it; SynchroniseBus
        // runs only once the sound exists.
        if (BusOf(track) != nullptr) Audio_EmitterSetBus(e->emitter, BusOf(track));
        SoundPlayRequest request;
        request.kind = 2;
        request.sound = key->soundIndex;
        request.priority = 1.0;
        request.loop = key->playbackMode == 1;
        request.emitter = e->emitter;
        e->sound = Audio_SoundPlay(request);
        // Any negative result becomes -1, the one value tested for "no sound". The next update
        // under this keyframe then tries again.
        if (e->sound < 0) e->sound = -1;
        if (e->sound != -1) {
          // For a keyframe at 100 with length 40, head 111 going forwards gives 11 frames, and
          // head 130 going backwards gives 100 + 40 - 1 - 130 = 9. At head 139.5 the backwards
          // result would be -0.5 and is raised to 0.
          float frames = e->direction > 0 ? head - frame->frame
                                           : std::max(0.0f, frame->frame + frame->length - 1 - head);
          // Dividing by frames per second turns the offset into seconds: 11 frames at a rate of 60
          // are about 0.18. The test avoids dividing by zero.
          const float rate = instance->speedScale * sequence->playbackSpeed;
          if (rate > 0) frames /= rate;
          Audio_SoundSetPlaybackPosition(e->sound, frames);
        }
      }
      // Runs on every update while the sound lives, so changes to the node's gain, pitch and
      // position are followed.
      if (e->sound != -1 && Audio_EmitterExists(e->emitter)) {
        Audio_EmitterSetGain(e->emitter, gain);
        Audio_EmitterSetPitch(e->emitter, node->pitch);
        Audio_EmitterSetFalloff(e->emitter, node->falloffRef, node->falloffMax, node->falloffFactor);
        Audio_EmitterSetPosition(e->emitter, x, y, 0);
        SynchroniseBus(track, e->emitter);
      }
      // The node holds one emitter and one sound, so with several channels in the keyframe the
      // last one visited is shown.
      node->emitterIndex = e->emitter;
      node->soundIndex = e->sound;
    }
  }
}

void bw::Sequence_AudioEffectParametersEvaluate(CSequenceBaseTrack* audioTrack, CSequenceParameterTrack* p, int32_t kind,
                                    float head, float length, bool held) {
  if (audioTrack == nullptr || audioTrack->type != kAudio || p == nullptr) return;
  if (kind == kParamAudioBus) {
    AudioBusStruct* bus = EnsureBus(audioTrack);
    if (bus == nullptr) return;
    const auto count = static_cast<int32_t>(AudioBus_GetParamDescriptors().size());
    for (int32_t i = 0; i < count && i < 2; ++i) {
      // Starts from the bus's present value; when held, that value is written back without
      // evaluating the keyframes.
      float v = static_cast<float>(bus->GetValues()[i]);
      if (!held) p->EvaluateValue(i, head, length, &v);
      bus->SetParam(i, v);
    }
    return;
  }
  // Also guards the table lookup below: kinds 35 to 45 give indices 0 to 10, matching the eleven
  // entries of kEffectCodes.
  if (kind < kParamAudioEffectFirst || kind > kParamAudioEffectLast) return;
  if (EffectOf(p) == nullptr) {
    EffectOf(p) = Audio_EffectStructCreate(kEffectCodes[kind - kParamAudioEffectFirst], nullptr);
    if (EffectOf(p) == nullptr) return;
    bw::GC_WriteBarrier(p, EffectOf(p));
  }
  if (AudioBusStruct* bus = EnsureBus(audioTrack)) {
    // An effect already on the bus keeps its slot; a second copy would run it twice.
    bool placed = false;
    // A new effect takes the highest empty slot: with 7 in use it goes to 6. SynchroniseBus later
    // puts the effects in child order. If the bus is full the error is reported, but the
    // parameters below are still updated.
    for (int32_t s = 0; s < kAudioTrackEffectSlots; ++s) placed |= bus->GetEffect(s) == EffectOf(p);
    int32_t slot = kAudioTrackEffectSlots - 1;
    while (!placed && slot >= 0 && bus->GetEffect(slot) != nullptr) --slot;
    if (!placed && slot < 0)
      Runtime_ReportError(
          "Failed to push effect to bus. Audio tracks cannot hold more than %d audio effect tracks\n",
          kAudioTrackEffectSlots);
    else if (!placed)
      bus->SetEffect(slot, EffectOf(p));
  }
  std::vector<double>& values = EffectOf(p)->GetValues();
  for (int32_t i = 0; i < static_cast<int32_t>(values.size()); ++i) {
    float v = static_cast<float>(values[i]);
    if (!held) p->EvaluateValue(i, head, length, &v);
    EffectOf(p)->SetParam(i, v);
  }
}
