/*
 * Runs one frame of a room's sequences. Sequences_UpdateRoom empties the event queues, updates the
 * elements in list order and then runs messages before moments, so queued events wait until the
 * walk is over. Within an element the head position before and after the move links the steps:
 * track evaluation gets both, and the keyframe queues are filled after it.
 */
#include "runner/sequence/sequence_update.h"

#include <cmath>

#include "runner/audio/engine/audio_bus_struct.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/base/frame_timing.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/sequence/audio_tracks.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_playback_mode.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/track_evaluation.h"
#include "runner/sequence/track_handlers.h"

namespace bw {
namespace {

// The element's placement: the sequence's origin, then its scale, angle and position on the layer.
void ElementMatrix(const SequenceElement* e, const RoomLayer* layer, const CSequence* s, Matrix4* m) {
  const float lx = layer != nullptr ? layer->xoffset : 0, ly = layer != nullptr ? layer->yoffset : 0;
  Graphics_MatrixIdentity(m);
  Sequence_TrackEvalNodeBuildLocalMatrix(m, lx + e->x, ly + e->y, e->xscale, e->yscale, e->angle, s->xorigin, s->yorigin);
}

// Walks the raw slots of the sound map, where a hash of 0 marks an empty one. Entries stay in the
// map with their sound set to -1, so a second finish does not stop the same sound again.
void StopSoundsAtFinish(CSequenceInstance* instance) {
  AudioBusStruct* main = AudioBus_GetMainStruct();
  for (int32_t i = 0; i < instance->soundMap.Capacity(); ++i) {
    auto& entry = instance->soundMap.At(i);
    if (entry.hash == 0) continue;
    if (entry.record.sound != -1) Audio_SoundStop(entry.record.sound);
    AudioBusStruct* bus = Audio_EmitterGetBus(entry.record.emitter);
    // The main bus is left alone; only a different bus on the emitter has its emitters cleared.
    if (bus != nullptr && bus != main) Audio_BusClearEmitters(bus);
    entry.record.sound = -1;
  }
}

}  // namespace

void Sequence_UpdateElement(SequenceElement* element, bool evaluateOnly, const RoomLayer* layer) {
  if (element == nullptr) return;
  CSequenceInstance* instance = bw::SequenceInstance_Get(element->instance);
  if (instance == nullptr) return;
  // An instance that is paused but not yet started still gets through once, so its track instances
  // are created. Its head stays put, because advancing below also asks for paused to be false.
  const bool plays = !evaluateOnly && !instance->finished && (!instance->paused || !instance->started);
  if (element->changeFlags == 0 && !plays) return;
  if (layer == nullptr && bw::g_currentRoom != nullptr) {
    RoomLayer* found = nullptr;
    RoomLayers_FindElement(bw::g_currentRoom, element->id, &found);
    layer = found;
  }
  const auto fps = static_cast<float>(bw::Base_FrameTime().rate);
  instance->wrappedThisStep = false;
  CSequence* sequence = Sequence_Get(instance->sequence);
  if (!instance->started) {
    if (sequence != nullptr) {
      bw::SequenceEvalStackScope onStack(sequence);
      bw::SequenceInstance_CreateTrackInstances(instance, sequence->tracks, -1, -1, layer != nullptr ? layer->id : -1);
      bw::SequenceInstance_CreateTrackEmitters(instance, sequence->tracks);
    }
    // Set even when no sequence was found, so the next update does not try the creation again.
    instance->started = true;
  }
  if (sequence == nullptr) return;
  bw::SequenceEvalStackScope onStack(sequence);
  // Taken before the move. When the head does not advance, both positions start out equal.
  instance->previousHeadPosition = instance->headPosition;
  const bool advancing = !evaluateOnly && !instance->paused && !instance->finished;
  if (advancing) {
    float step = sequence->playbackSpeed;
    // A frame rate of 0 (a stopped clock) leaves the speed in frames rather than dividing by it.
    if (sequence->playbackSpeedType == 0 && fps > 0) step /= fps;
    // With a speed of 30, speed type 0 and 60 frames a second, step is 0.5; a scale of 2 and a
    // direction of -1 then move the head back by one frame.
    instance->headPosition += instance->speedScale * instance->headDirection * step;
  }
  bool finished = false, wrapped = false;
  // Runs on updates that do not advance too, so a head set from elsewhere is also folded into the
  // sequence.
  Sequence_ApplyPlaybackMode(sequence, &instance->headPosition, &instance->headDirection, &finished, &wrapped);
  instance->wrappedThisStep = wrapped;

  SequenceEvalContext ctx;
  ctx.element = element;
  ctx.layer = layer;
  ctx.instance = instance;
  ctx.fps = fps;
  Matrix4 world;
  bw::ElementMatrix(element, layer, sequence, &world);
  bw::SequenceTracks_Evaluate(ctx, sequence, &instance->activeTracks, nullptr, world, nullptr, sequence->tracks,
                          instance->headPosition, instance->previousHeadPosition, instance->headDirection, false);
  if (advancing) {
    bw::SequenceInstance_QueueMessageKeyframes(instance, sequence, element->id, fps);
    bw::SequenceInstance_QueueMomentKeyframes(instance, sequence, fps);
  }
  if (finished) {
    bw::SequenceInstance_SetInstancesAttached(instance, false);
    bw::StopSoundsAtFinish(instance);
  }
  // Taken from this update's result rather than kept once true, so an instance whose head no
  // longer ends the sequence can play again.
  instance->finished = finished;
  element->changeFlags = 0;
}
}  // namespace bw

void bw::Sequences_UpdateRoom(CRoom* room) {
  if (room == nullptr) return;
  bw::Sequence_EventsClearQueues();
  // An update may add or remove elements (scripts run from driven instances' events): walk by
  // index over the list as it stands.
  for (size_t i = 0; i < room->sequenceElementIds.size(); ++i) {
    RoomLayer* layer = nullptr;
    LayerElement* e = RoomLayers_FindElement(room, static_cast<int32_t>(room->sequenceElementIds[i]), &layer);
    // The lookup is by id, so an element removed earlier in the walk gives null and is passed
    // over.
    if (e != nullptr && e->kind == kElementSequence)
      Sequence_UpdateElement(static_cast<SequenceElement*>(e), false, layer);
  }
  bw::SequenceMessages_Dispatch();
  bw::Sequence_MomentsRun();
}
