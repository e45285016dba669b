/*
 * Turns the keyframes under the head into effects on an evaluation node and on the objects its
 * track drives. The evaluators look up keyframes on a track's linked store, so a linked track
 * plays another track's keys. Driven instances live in the sequence instance's instanceMap, keyed
 * by the path on the evaluation stack: CreateInstances and KeyInstances fill the map, and
 * InstanceTrack_Evaluate later finds an entry only if its own stack holds the same path.
 * SequenceTrack_Evaluate closes the recursion by handing a nested sequence's tracks back to
 * SequenceTracks_Evaluate.
 */
#include "runner/sequence/track_handlers.h"

#include <algorithm>
#include <cmath>

#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/instance/instance_motion.h"
#include "runner/base/layers.h"
#include "runner/sequence/track_links.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_playback_mode.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/sequence/track_evaluation.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/gc.h"

namespace bw {
namespace {

// Type numbers compared with both a track's type and a key's type.
constexpr int32_t kTrackHandlersSequence = 7, kSpriteFrames = 13, kTrackHandlersInstance = 14;
constexpr int32_t kMaxEvalDepth = 256;
// Set together on an instance each time InstanceTrack_Evaluate finds it in the map.
constexpr uint32_t kTrackHandlersDriven = bw::INSTANCE_SEQUENCE_OWNED | bw::INSTANCE_SEQUENCE_FLAG;

// The keyframe covering the head on the track's linked store, and its index.
KeyframeBase* Covering(const CSequenceBaseTrack* track, float head, float length, int32_t* index = nullptr) {
  // A null track gives a null store, which the link helpers turn into index -1 and a null
  // keyframe, so callers need only test the result.
  const IKeyframeStore* store = track != nullptr ? track->GetLinkedKeyframeStore() : nullptr;
  const int32_t i = Sequence_KeyframeStoreFindKeyframeAt(store, head, length);
  if (index != nullptr) *index = i;
  return Sequence_KeyframeStoreAt(store, i);
}

// The sprite-frames value of the sprite sequence's first track at its time t, -1 for none.
float SpriteSequenceImage(const CSequence* q, float t) {
  // Only the first track of the list is looked at; a sprite-frames track further along does not
  // count.
  const CSequenceBaseTrack* first = q->tracks;
  if (first == nullptr || first->type != kSpriteFrames) return -1;
  const auto* key = Base_TrackKeyAs<const CSpriteFramesTrackKey>(Sequence_KeyframeFirstKey(Covering(first, t, q->length)), kSpriteFrames);
  return key != nullptr ? static_cast<float>(key->imageIndex) : -1;
}

void CreateInstances(CSequenceInstance* instance, CSequenceBaseTrack* first, int32_t filter, int32_t replacement,
                     int32_t layerId, int32_t depth);

// The new instance becomes reachable from the sequence instance, hence the write barrier. Null
// comes back when nothing was made, and callers must cope with it.
CInstance* MakeDriven(CSequenceInstance* instance, int32_t object, int32_t layerId) {
  CInstance* made = layerId == -1 ? Instance_CreateAtDepth(object, 0, 0, 0, instance, nullptr)
                                  : Instance_CreateOnLayerId(object, 0, 0, layerId, instance, nullptr);
  if (made != nullptr) GC_WriteBarrier(instance, made);
  return made;
}

// Handles one key on the current path in one of three ways: a matching filter replaces the map
// entry, an entry that only names an object gets its instance made, and a path without an entry
// gets a fresh instance of the key's object.
void KeyInstances(CSequenceInstance* instance, CInstanceTrackKey* key, int32_t filter, int32_t replacement,
                  int32_t layerId) {
  const int32_t object = key->objectIndex;
  if (object == -1) return;
  // The caller must already have pushed the track, keyframe and key, because the whole stack is
  // the map key.
  VxObjectBase* const* path = Sequence_EvalStackItems();
  const int32_t depth = Sequence_EvalStackDepth();
  const int32_t slot = instance->instanceMap.FindSlot(path, depth);
  SequenceDrivenInstance* e = slot >= 0 ? &instance->instanceMap.At(slot).record : nullptr;
  if (filter == -3 || filter == object) {
    if (e != nullptr) {
      // Only an instance this code made is destroyed; one handed in by id has created false and is
      // merely let go. The id is read before the erase, as e points into the map.
      CInstance* old = e->created ? Instance_FindById(e->instanceId) : nullptr;
      // Erased before the destroy events run, while the slot is still valid and so that those
      // events no longer find the old entry.
      instance->instanceMap.EraseAt(slot);
      if (old != nullptr) Instance_RunDestroyEvents(old);
    }
    // An object replacement is only noted here, and a later call whose filter does not match makes
    // it. Replacement 12 stores object 12 with instance -1, while 100005 stores instance 100005
    // with no object. Replacement -1 stores neither, so the path stays occupied and nothing is
    // made for it.
    SequenceDrivenInstance r{key, replacement, -1, true};
    if (replacement > 9999) r = SequenceDrivenInstance{key, -1, replacement, false};
    instance->instanceMap.Insert(path, depth, r);
    return;
  }
  if (e != nullptr) {
    // True only for a noted object not yet made. Once instanceId is filled in, later calls leave
    // the entry alone; if making fails it stays -1 and the next call tries again.
    if (e->objectIndex != -1 && e->instanceId == -1) {
      const int32_t make = e->objectIndex;
      CInstance* made = MakeDriven(instance, make, layerId);
      // Making it ran its events, which may have changed the map: look the entry up again.
      if (SequenceDrivenInstance* again = instance->instanceMap.Find(path, depth); again != nullptr && made != nullptr)
        again->instanceId = made->id;
    }
    return;
  }
  CInstance* made = MakeDriven(instance, object, layerId);
  // The entry is stored even when making failed, with -1 for both object and instance, so later
  // calls see the path as handled and do not retry.
  instance->instanceMap.Insert(path, depth, SequenceDrivenInstance{key, -1, made != nullptr ? made->id : -1, true});
}

// Walks a track list depth first. Child tracks and nested sequences both add one to depth, so the
// limit applies to the two kinds of nesting together.
void CreateInstances(CSequenceInstance* instance, CSequenceBaseTrack* first, int32_t filter, int32_t replacement,
                     int32_t layerId, int32_t depth) {
  if (depth > 64) return;  // a sequence nested in itself
  for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next) {
    // The scopes push here and pop at the end of their block, even on continue. The order of
    // track, keyframe, key, nested sequence must stay in step with the evaluators, or the paths
    // stored here would not be found again.
    bw::SequenceEvalStackScope onTrack(t);
    // The keys come from the linked store but the path holds t itself, so two tracks sharing one
    // set of keys get separate entries and separate instances.
    const IKeyframeStore* store = t->GetLinkedKeyframeStore();
    const int32_t n = store != nullptr ? store->GetKeyframeCount() : 0;
    if (t->type == kTrackHandlersInstance || t->type == kTrackHandlersSequence) {
      for (int32_t i = 0; i < n; ++i) {
        KeyframeBase* frame = Sequence_KeyframeStoreAt(store, i);
        bw::SequenceEvalStackScope onFrame(frame);
        // By position, as making an instance runs scripts that may edit the keyframe.
        for (int32_t c = 0; c < frame->channelMap.Count(); ++c) {
          CTrackKeyBase* key = frame->channelMap.NthInSlotOrder(c);
          if (key == nullptr) continue;
          bw::SequenceEvalStackScope onKey(key);
          if (t->type == kTrackHandlersInstance) {
            // A channel may hold a key of another type than its track, since scripts can write any
            // key there; such a key is skipped.
            if (auto* instanceKey = Base_TrackKeyAs<CInstanceTrackKey>(key, kTrackHandlersInstance))
              KeyInstances(instance, instanceKey, filter, replacement, layerId);
          } else if (auto* sequenceKey = Base_TrackKeyAs<CSequenceTrackKey>(key, kTrackHandlersSequence)) {
            CSequence* nested = Sequence_Get(sequenceKey->sequence);
            if (nested == nullptr) continue;
            bw::SequenceEvalStackScope onSequence(nested);
            CreateInstances(instance, nested->tracks, filter, replacement, layerId, depth + 1);
          }
        }
      }
    }
    // Done for every track type, and inside onTrack's scope, so the parent track is part of its
    // children's paths.
    CreateInstances(instance, t->tracks, filter, replacement, layerId, depth + 1);
  }
}

// Moves, turns, scales, colours and animates a driven instance from the node and the world matrix.
void DriveInstance(const SequenceEvalContext& ctx, const CSequence* sequence, const TrackEvalNode* node,
                   CInstance* inst, float x, float y, float angle, float xscale, float yscale) {
  // Without an element nothing counts as changed, and the blend is white with alpha 1.
  const SequenceElement* element = ctx.element;
  const uint64_t changed = element != nullptr ? element->changeFlags : 0;
  const uint64_t flags = node->setFlags;
  // A layer with an offset forces the position write even when neither the node nor the element
  // marks position.
  const bool layerOffset = ctx.layer != nullptr && (ctx.layer->xoffset != 0 || ctx.layer->yoffset != 0);
  if (((flags | changed) & Sequence_ParamBit(kParamPosition)) || layerOffset)
    bw::Instance_SetPosition(inst, x, y);
  // Rotation and scale are written only when marked; otherwise the instance keeps its own values.
  if ((flags | changed) & Sequence_ParamBit(kParamRotation)) bw::Instance_SetImageAngle(inst, angle);
  if ((flags | changed) & Sequence_ParamBit(kParamScale)) {
    bw::Instance_SetImageXScale(inst, xscale);
    bw::Instance_SetImageYScale(inst, yscale);
  }
  const uint32_t blend = element != nullptr ? (element->blend & 0xFFFFFFu) : 0xFFFFFFu;
  const float alpha = element != nullptr ? element->alpha : 1.0f;
  // With no colour track, a white element and alpha 1, the instance's own blend and alpha are left
  // untouched.
  if ((flags & Sequence_ParamBit(kParamBlendMultiply)) || blend != 0xFFFFFFu || alpha != 1) {
    uint32_t packed = 0;
    for (int32_t i = 0; i < 3; ++i) {
      float c = node->colormultiply[i];
      if (blend != 0xFFFFFFu) c *= static_cast<float>((blend >> (8 * i)) & 0xFF) / 255.0f;
      // The clamp keeps a channel within its byte: a multiplier of 1.2 gives 306, cut to 255,
      // which cannot spill into the next channel. The cast truncates, so 0.5 gives 127.
      packed |= static_cast<uint32_t>(std::clamp(c * 255.0f, 0.0f, 255.0f)) << (8 * i);
    }
    inst->blend = packed;
    inst->alpha = alpha * node->colormultiply[3];
    // Comes after both writes, so that it works from the new blend and alpha.
    inst->UpdatePlainDrawFlag();
  }
  if (flags & Sequence_ParamBit(kParamImageSpeed)) inst->imageSpeed = node->imagespeed;
  // An image index set on the node wins. Otherwise the image follows the sprite's own sequence,
  // timed by the node's imageTime.
  if (!(flags & Sequence_ParamBit(kParamImageIndex))) {
    const CSprite* sprite = Sprite_Get(inst->spriteIndex);
    const CSequence* q = sprite != nullptr ? sprite->sequence : nullptr;
    // A negative imageTime leaves the image alone, and a sequence speed of 0 is excluded because
    // it is divided by below.
    if (q != nullptr && node->imageTime >= 0 && sequence->playbackSpeed != 0) {
      // Converts sequence time to sprite-sequence time. With speed type 0, a sprite speed of 15 in
      // a sequence of speed 60 gives 0.25, so imageTime 40 becomes 10. With another type, speed 1
      // at 60 fps in a sequence of speed 30 gives 2.
      const float g = q->playbackSpeedType != 0 ? q->playbackSpeed * (ctx.fps / sequence->playbackSpeed)
                                                : q->playbackSpeed / sequence->playbackSpeed;
      const CSequenceBaseTrack* qFirst = q->tracks;
      if (qFirst != nullptr && qFirst->type == kSpriteFrames) inst->imageIndex = SpriteSequenceImage(q, Sequence_FoldHead(q, node->imageTime * g));
    }
  } else {
    inst->imageIndex = node->imageindex;
  }
}

}  // namespace
}  // namespace bw

void bw::GraphicTrack_Evaluate(const SequenceEvalContext& ctx, TrackEvalNode* node, CSequenceBaseTrack* track,
                           const CSequence* sequence, float head, float previousHead, float, bool addOrigin) {
  // Cleared first, so each early return below leaves the node without a sprite.
  node->spriteIndex = -1;
  int32_t index = -1;
  const KeyframeBase* frame = bw::Covering(track, head, sequence->length, &index);
  const auto* key = bw::Base_TrackKeyAs<const CGraphicTrackKey>(bw::Sequence_KeyframeFirstKey(frame), 1);
  if (key == nullptr || !Sprite_Exists(key->spriteIndex)) return;
  const CSprite* sprite = Sprite_Get(key->spriteIndex);
  node->spriteIndex = key->spriteIndex;
  // Adding is right only on a freshly reset origin; on one kept from before, the sprite's offset
  // would pile up with each evaluation. A pinned axis keeps its value, independently of the other.
  if (addOrigin && !(node->valueFlags & kNodeXOriginPinned)) node->xorigin += static_cast<float>(sprite->xOrigin);
  if (addOrigin && !(node->valueFlags & kNodeYOriginPinned)) node->yorigin += static_cast<float>(sprite->yOrigin);
  // A sprite made from a sequence relays the messages its own sequence crosses.
  const CSequence* own = sprite->sequence;
  // Nothing is relayed when the image index is set explicitly or the sprite has fewer than two
  // frames.
  if (own == nullptr || (node->valueFlags & kNodeImageIndexSet) || sprite->frameCount < 2) return;
  const IKeyframeStore* store = track->GetLinkedKeyframeStore();
  const float span = bw::Sequence_KeyframeStoreGetKeyframeLength(store, index, own->length);
  // Position within the keyframe, held to its ends. For a keyframe at 10 with span 20, head 5
  // gives 0, 18 gives 8 and 40 gives 20.
  const auto local = [&](float h) { return std::clamp(h, frame->frame, frame->frame + span) - frame->frame; };
  float t = local(head), t0 = local(previousHead);
  // With an image speed set, the node's own image clock replaces the head as the current position.
  if ((node->valueFlags & kNodeImageSpeedSet) && node->imageTime >= 0) t = node->imageTime;
  // Speed type 0 is divided by the frame rate, so 15 at 60 fps advances 0.25 per unit of local
  // time; the fps test avoids dividing by zero.
  const float speed = own->playbackSpeedType == 0 && ctx.fps > 0 ? own->playbackSpeed / ctx.fps : own->playbackSpeed;
  t = bw::Sequence_FoldHead(own, t * speed);
  t0 = bw::Sequence_FoldHead(own, t0 * speed);
  if (own->tracks != nullptr && own->tracks->type == bw::kSpriteFrames && ctx.instance != nullptr)
    Sequence_QueueBroadcastMessages(own, ctx.instance->index, ctx.fps, 1, t >= t0 ? 1.0f : -1.0f, t0, t);
}

// Binary search for the key, then a straight-line blend; the result can be fractional.
float bw::Sequence_TrackEvaluateSpriteFrame(const CSequenceBaseTrack* track, float x) {
  const IKeyframeStore* store = track->GetLinkedKeyframeStore();
  const int32_t n = store != nullptr ? store->GetKeyframeCount() : 0;
  if (n == 0) return -1;
  // The last keyframe starting at or before x, kept even when x lies past its end.
  int32_t low = 0, high = n, mid = n / 2;
  // Stops when low and high are neighbours, with mid equal to low. For keyframes at 0, 10, 20, 30
  // and x = 25, mid goes 2, 3, 2 and the keyframe at 20 is chosen. The search relies on keyframes
  // being sorted by start.
  while (mid != low) {
    if (bw::Sequence_KeyframeStoreAt(store, mid)->frame <= x) low = mid;
    else high = mid;
    mid = (low + high) / 2;
  }
  const KeyframeBase* k = bw::Sequence_KeyframeStoreAt(store, mid);
  // Index 0 is never compared in the loop, so an x before the first keyframe is caught here.
  if (k->frame > x) return -1;
  // Null after the last keyframe, which leads to the length-based case below.
  const KeyframeBase* next = bw::Sequence_KeyframeStoreAt(store, mid + 1);
  const auto* kk = bw::Base_TrackKeyAs<const CSpriteFramesTrackKey>(bw::Sequence_KeyframeFirstKey(k), bw::kSpriteFrames);
  const auto* nk = bw::Base_TrackKeyAs<const CSpriteFramesTrackKey>(bw::Sequence_KeyframeFirstKey(next), bw::kSpriteFrames);
  // Image 2 at 10 and image 6 at 20 give 4 at x = 15. Keyframes with the same start are kept out,
  // as their distance is the divisor.
  if (kk != nullptr && nk != nullptr && next->frame != k->frame)
    return static_cast<float>(kk->imageIndex) +
           (x - k->frame) / (next->frame - k->frame) * static_cast<float>(nk->imageIndex - kk->imageIndex);
  // Without a usable next key the image advances by one over the keyframe's length. Image 3 at 10
  // with length 4 gives 3.5 at x = 12, and 5 at x = 18, past the end. A length of 0 counts as 1 to
  // avoid dividing by zero.
  if (kk != nullptr) {
    const float end = k->length == 0 ? k->frame + 1 : k->frame + k->length;
    return static_cast<float>(kk->imageIndex) + (x - k->frame) / (end - k->frame);
  }
  return nk != nullptr ? static_cast<float>(nk->imageIndex) : -1;
}

void bw::SequenceTrack_Evaluate(const SequenceEvalContext& ctx, CSequence* parent, TrackEvalNode* node,
                            const Matrix4& world, CSequenceBaseTrack* track, float head, float previousHead,
                            float direction, bool secondPass, bool force) {
  // Reset on both passes and filled in only on the second, so between the two the node names no
  // nested sequence.
  node->sequence = nullptr;
  node->sequenceID = -1;
  // A sequence that holds itself, directly or further down, would nest without end: past this
  // depth of the evaluation path the nested sequence is left out.
  if (bw::Sequence_EvalStackDepth() > bw::kMaxEvalDepth) return;
  const IKeyframeStore* store = track->GetLinkedKeyframeStore();
  int32_t first[2], last[2];
  // The speed's sign is folded into the direction, since the range search below receives only its
  // absolute value.
  const float d = parent->playbackSpeed < 0 ? -direction : direction;
  if (!bw::Sequence_KeyframeStoreFindKeyframesInRange(store, parent->loopmode, std::fabs(parent->playbackSpeed), parent->length,
                                          previousHead, head, d, first, last, false, false))
    return;
  // Coverage is tested on the truncated head. A keyframe at 10.5 is not yet covered at 10.8 but is
  // at 11, and one spanning 10 to 14.5 is still covered at 14.6.
  const float whole = std::trunc(head);
  for (int32_t r = 0; r < 2; ++r) {
    // Up to two inclusive index ranges come back; an unused one stays at -1.
    if (first[r] < 0 || first[r] > last[r]) continue;
    for (int32_t i = first[r]; i <= last[r]; ++i) {
      KeyframeBase* frame = bw::Sequence_KeyframeStoreAt(store, i);
      auto* key = bw::Base_TrackKeyAs<CSequenceTrackKey>(bw::Sequence_KeyframeFirstKey(frame), bw::kTrackHandlersSequence);
      CSequence* nested = key != nullptr ? Sequence_Get(key->sequence) : nullptr;
      if (nested == nullptr) continue;
      // Same push order as in CreateInstances, so instance tracks inside the nested sequence find
      // their entries.
      bw::SequenceEvalStackScope onFrame(frame);
      bw::SequenceEvalStackScope onKey(key);
      bw::SequenceEvalStackScope onSequence(nested);
      const float start = frame->frame;
      float span = frame->length;
      // A stretched keyframe ignores its length and runs to the next keyframe, or to the parent's
      // end for the last one.
      if (frame->stretch) {
        const KeyframeBase* next = bw::Sequence_KeyframeStoreAt(store, i + 1);
        span = (next != nullptr ? next->frame : parent->length) - start;
      }
      // The ranges cover the whole step, so they may include keyframes the head has already left.
      if (!(start <= whole && whole < start + span)) continue;
      if (!secondPass) {
        if (!(node->valueFlags & kNodeXOriginPinned)) node->xorigin += nested->xorigin;
        if (!(node->valueFlags & kNodeYOriginPinned)) node->yorigin += nested->yorigin;
        continue;
      }
      node->sequence = nested;
      bw::GC_WriteBarrier(node, nested);
      node->sequenceID = nested->index;
      float f = 1;
      // Scales parent time to nested time. A nested speed of 30 under a parent speed of 60 with
      // type 0 gives 0.5, so head 30 in a keyframe at 10 lands on nested position 10. A parent
      // speed of 0 keeps the factor at 1.
      if (parent->playbackSpeed != 0) {
        f = nested->playbackSpeed;
        if (parent->playbackSpeedType == 0) f /= parent->playbackSpeed;
      }
      float t = (std::clamp(head, start, start + span) - start) * f;
      // Clamping makes a step that entered the keyframe from before its start begin at nested
      // position 0.
      const float t0 = (std::clamp(previousHead, start, start + span) - start) * f;
      float localDirection = head < previousHead ? -1.0f : 1.0f;
      bool finished = false, wrapped = false;
      // May change both t and localDirection, so it has to run before they are passed on.
      Sequence_ApplyPlaybackMode(nested, &t, &localDirection, &finished, &wrapped);
      bw::SequenceTracks_Evaluate(ctx, nested, &node->firstChild, node, world, track, nested->tracks, t, t0,
                              localDirection, force);
    }
  }
}

// Visits every keyframe rather than just the covering one, because instances of the others must be
// hidden.
void bw::InstanceTrack_Evaluate(const SequenceEvalContext& ctx, const CSequence* sequence, TrackEvalNode* node,
                            const Matrix4& world, CSequenceBaseTrack* track, float head) {
  // Stays -4 unless the covering keyframe has a live instance.
  node->instanceID = -4;
  CSequenceInstance* instance = ctx.instance;
  const IKeyframeStore* store = track->GetLinkedKeyframeStore();
  if (instance == nullptr || store == nullptr) return;
  const int32_t cur = bw::Sequence_KeyframeStoreFindKeyframeAt(store, head, sequence->length);
  const float* m = world.m;
  // Recovers angle in degrees and scale from the world matrix. With m[0] = 0 and m[1] = -2, the
  // angle is 90 and xscale is 2.
  float angle = -57.295776f * std::atan2(m[1], m[0]);
  float xscale = std::sqrt(m[0] * m[0] + m[1] * m[1]);
  float yscale = std::sqrt(m[4] * m[4] + m[5] * m[5]);
  // A negative determinant means a mirrored matrix, which the lengths above cannot show. If the
  // angle agrees with the node's rotation the flip goes to y, otherwise to x with a half turn. For
  // m[0] = -1, m[5] = 1 and rotation 0, angle -180 becomes -360, a full turn, and xscale becomes
  // -1.
  if (m[0] * m[5] - m[4] * m[1] < 0) {
    if (std::fabs(angle - node->rotation) > 0.0001f) angle -= 180, xscale = -xscale;
    else yscale = -yscale;
  }
  const int32_t n = store->GetKeyframeCount();
  for (int32_t i = 0; i < n; ++i) {
    KeyframeBase* frame = bw::Sequence_KeyframeStoreAt(store, i);
    bw::SequenceEvalStackScope onFrame(frame);
    for (const auto& [channel, key] : frame->channelMap) {
      if (key == nullptr) continue;
      bw::SequenceEvalStackScope onKey(key);
      // Looked up by the same kind of path that KeyInstances stored; a key with no entry or no
      // live instance is skipped.
      const SequenceDrivenInstance* e = instance->instanceMap.Find(bw::Sequence_EvalStackItems(), bw::Sequence_EvalStackDepth());
      CInstance* inst = e != nullptr && e->instanceId >= 0 ? Instance_FindById(e->instanceId) : nullptr;
      if (inst == nullptr) continue;
      inst->instanceFlags |= bw::kTrackHandlersDriven;
      if (inst->sequenceInstance != instance) {
        inst->sequenceInstance = instance;
        bw::GC_WriteBarrier(inst, instance);
      }
      // When no keyframe covers the head, cur is -1 and each instance found is hidden.
      if (i != cur) {
        inst->instanceFlags &= ~bw::INSTANCE_VISIBLE;
        continue;
      }
      // With several channels in the keyframe, the last instance driven is the one the node
      // reports.
      node->instanceID = inst->id;
      bw::DriveInstance(ctx, sequence, node, inst, m[12], m[13], angle, xscale, yscale);
      inst->instanceFlags |= bw::INSTANCE_VISIBLE;
    }
  }
}

void bw::ParticleTrack_Evaluate(const SequenceEvalContext& ctx, const CSequence* sequence, TrackEvalNode*,
                            const Matrix4& world, CSequenceBaseTrack* track, float head) {
  // Outside its keyframes the system is neither moved nor stepped, so it stands still until the
  // head returns.
  if (ctx.instance == nullptr || bw::Sequence_KeyframeFirstKey(bw::Covering(track, head, sequence->length)) == nullptr) return;
  const int32_t system = bw::Sequence_TrackParticleMapGet(ctx.instance->particleMap, track->id);
  PartSystem* s = Draw_PartSystemGet(system);
  if (s == nullptr) return;
  PartSystem_SetMatrix(system, world.m);
  // When the sequence wrapped in this step, burst emitters start over.
  if (ctx.instance->wrappedThisStep) {
    for (int32_t i = 0; i < static_cast<int32_t>(s->emitters.size()); ++i) {
      PartEmitter* e = s->emitters[i];
      if (e == nullptr) continue;
      // Must come before the countdown test, which reads the newly rolled delay; an emitter with
      // delay left does not burst here.
      PartEmitter_RerollDelay(*e);
      if (e->enabled && e->exists && e->mode == kEmitBurst && e->delayCountdown <= 0)
        PartEmitter_Burst(system, i, e->type, e->number);
    }
  }
  // Last, so the matrix and any new bursts are in place when the system steps.
  PartSystem_Update(system);
}

void bw::TextTrack_Evaluate(TrackEvalNode* node, CSequenceBaseTrack* track, float head, float length) {
  // With no covering keyframe the node's effect record is left as it was.
  if (bw::Covering(track, head, length) == nullptr) return;
  TextEffectRecord& te = node->textEffects;
  te.enabled = false;
  const uint64_t f = node->setFlags;
  const auto set = [f](int32_t kind) { return (f & bw::Sequence_ParamBit(kind)) != 0; };
  // The loop relies on the text parameter kinds being numbered consecutively from thickness to
  // shadow colour.
  uint64_t textKinds = 0;
  for (int32_t k = kParamTextThickness; k <= kParamTextShadowColour; ++k) textKinds |= bw::Sequence_ParamBit(k);
  // Only enabled has been cleared at this point; the glow, outline and shadow flags keep their old
  // values, so enabled must be checked first.
  if (!(f & textKinds)) return;
  // A parameter counts only when it is set and its value has a visible effect, so a glow keyed at
  // 0 stays off.
  te.glowEnabled = (set(kParamTextGlowStart) && te.glowStart != 0) || (set(kParamTextGlowEnd) && te.glowEnd != 0);
  te.outlineEnabled = set(kParamTextOutlineDist) && te.outlineDist != 0;
  te.dropShadowEnabled = (set(kParamTextShadowSoftness) && te.shadowSoftness != 0) ||
                         (set(kParamTextShadowOffset) && (te.shadowOffsetX != 0 || te.shadowOffsetY != 0));
  // A white core colour at alpha 1 is the neutral case and does not enable the effects.
  te.enabled = te.glowEnabled || te.outlineEnabled || te.dropShadowEnabled ||
               (set(kParamTextThickness) && te.thickness != 0) ||
               (set(kParamTextCoreColour) && ((te.coreColour & 0xFFFFFFu) != 0xFFFFFFu || te.coreAlpha != 1));
}

// Whatever is already on the evaluation stack becomes part of the stored paths, so it must match
// what lies there during evaluation.
void bw::SequenceInstance_CreateTrackInstances(CSequenceInstance* instance, CSequenceBaseTrack* first, int32_t filter,
                                           int32_t replacement, int32_t layerId) {
  if (instance != nullptr) bw::CreateInstances(instance, first, filter, replacement, layerId, 0);
}
