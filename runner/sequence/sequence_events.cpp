#include "runner/sequence/sequence_events.h"

#include <cmath>
#include <vector>

#include "runner/ds/ds_services.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/sequence/track_links.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

struct QueuedKeyframe {
  KeyframeBase* keyframe;
  CSequenceInstance* instance;  // moments
  int32_t value;                // messages: element or owner id
};

// The queues keep their capacity from frame to frame, so queueing allocates only while growing.
std::vector<QueuedKeyframe> g_moments, g_messages, g_spriteMessages;

const char* MemberName(int32_t type, int32_t subtype) {
  switch (type) {
    case 0: return "event_create";
    case 1: return "event_destroy";
    case 12: return "event_clean_up";
    case 3:
      return subtype == 0 ? "event_step" : subtype == 1 ? "event_step_begin" : subtype == 2 ? "event_step_end" : nullptr;
    case 7:
      return subtype == 75 ? "event_async_system" : subtype == 76 ? "event_broadcast_message" : nullptr;
    default: return nullptr;
  }
}

// Calls the method a slot holds, unbound, with `self` as self; anything else is ignored.
void CallMethodSlot(RValue* slot, VxObjectBase* self) {
  if (slot == nullptr || !bw::Value_IsMethodValue(slot)) return;
  RValue method;
  method.kind = KIND_UNDEFINED;
  method.flags = 0;
  RValue_Assign(&method, slot);  // held while the call may replace the member
  auto* ref = static_cast<CScriptRef*>(method.obj);
  RValue_ReleaseIfRef(&ref->boundSelf);
  ref->boundSelf.kind = KIND_UNDEFINED;
  RValue result;
  result.kind = KIND_UNDEFINED;
  result.flags = 0;
  Method_Invoke(self, &result, &method, 0, nullptr);
  RValue_ReleaseIfRef(&result);
  RValue_ReleaseIfRef(&method);
}

// The member by its variable id (-1: no member of that name exists anywhere).
void RunMember(CSequenceInstance* instance, int32_t memberId) {
  CSequence* sequence = instance != nullptr ? Sequence_Get(instance->sequence) : nullptr;
  if (sequence == nullptr || memberId < 0) return;
  CallMethodSlot(sequence->FindMapSlot(memberId), instance);
}
int32_t MemberId(const char* member) { return member != nullptr ? Variable_FindId(member) : -1; }

// Whether one step of the head passed the frame s: every frame is passed once however the head
// moves, so a keyframe longer than a step still fires once. Moving forwards the step covers
// [from, to), backwards (to, from]; a wrap or bounce splits it at the ends, and a play-once head
// that stops at an end covers that end too.
bool Passed(float s, float from, float to, float direction, bool wrapped, int32_t mode, float length) {
  const auto in = [s](float a, bool withA, float b, bool withB) {
    return (s > a || (withA && s == a)) && (s < b || (withB && s == b));
  };
  if (!wrapped) {
    if (to > from) return in(from, true, to, false);
    if (to < from) return in(to, false, from, true);
    return false;
  }
  switch (mode) {
    case 0: return to >= length ? in(from, true, length, true) : in(0, true, from, true);
    case 1:
      return direction > 0 ? in(from, true, length, false) || in(0, true, to, false)
                           : in(0, true, from, true) || in(to, false, length, false);
    case 2:
      return direction < 0 ? in(from, true, length, false) || in(to, false, length, true)
                           : in(0, false, from, true) || in(0, true, to, false);
    default: return false;
  }
}

// speed: the sequence's frames per game frame times the multiplier (when not 0).
void Queue(std::vector<QueuedKeyframe>* queue, const IKeyframeStore* store, const CSequence* sequence, float speed,
           float direction, float from, float to, bool inclusiveEnds, bool wrapped, CSequenceInstance* instance,
           int32_t value) {
  if (store == nullptr || store->GetKeyframeCount() == 0) return;
  if (speed < 0) speed = -speed, direction = -direction;
  int32_t first[2], last[2];
  if (!Sequence_KeyframeStoreFindKeyframesInRange(store, sequence->loopmode, speed != 0 ? 1 / speed : 0, sequence->length,
                                          from, to, direction, first, last, inclusiveEnds, wrapped))
    return;
  for (int32_t r = 0; r < 2; ++r) {
    if (first[r] == -1) continue;
    const int32_t step = first[r] <= last[r] ? 1 : -1;
    for (int32_t i = first[r];; i += step) {
      KeyframeBase* k = Sequence_KeyframeStoreAt(store, i);
      if (k != nullptr && Passed(k->frame, from, to, direction, wrapped, sequence->loopmode, sequence->length))
        queue->push_back(QueuedKeyframe{k, instance, value});
      if (i == last[r]) break;
    }
  }
}

float Speed(const CSequence* s, float fps, float multiplier) {
  float speed = s->playbackSpeed;
  if (s->playbackSpeedType == 0 && fps > 0) speed /= fps;
  if (multiplier != 0) speed *= multiplier;
  return speed;
}

void Dispatch(const std::vector<QueuedKeyframe>& queue, const char* eventType) {
  // The queue may grow while its events run (a script playing a sequence): walk by index.
  for (size_t i = 0; i < queue.size(); ++i) {
    const auto* key = Base_TrackKeyAs<const CMessageEventKey>(Sequence_KeyframeFirstKey(queue[i].keyframe), 15);
    if (key == nullptr) continue;
    const double id = queue[i].value;
    for (size_t m = 0; m < key->messages.size(); ++m) {
      const std::string text = key->messages[m];  // the key may change while the events run
      const int32_t map = DsMap_CreateFromTriples(3, "event_type", 0.0, eventType, "element_id", id, nullptr,
                                                  "message", 0.0, text.c_str());
      g_gameVars.asyncLoadMap = map;
      Sequences_PerformRoomEvent(bw::g_currentRoom, 7, 76);
      if (Value_RuntimeHooks().asyncDispatchToInstances != nullptr) Value_RuntimeHooks().asyncDispatchToInstances(76);
      DsMap_Destroy(map);
      g_gameVars.asyncLoadMap = -1;
    }
  }
}

}  // namespace
}  // namespace bw

void bw::SequenceInstance_PerformEvent(CSequenceInstance* instance, int32_t type, int32_t subtype) {
  if (type == 7) return;  // the asynchronous ones run for the room only
  bw::RunMember(instance, bw::MemberId(bw::MemberName(type, subtype)));
}

void bw::Sequences_PerformRoomEvent(CRoom* room, int32_t type, int32_t subtype) {
  const char* member = bw::MemberName(type, subtype);
  if (room == nullptr || member == nullptr || type == 0 || type == 1 || type == 12) return;
  // Found once for the whole room: each instance then reads its sequence's member by id.
  const int32_t memberId = bw::MemberId(member);
  if (memberId < 0) return;
  // Scripts may add or remove elements: the list is read afresh at each step.
  for (size_t i = 0; i < room->sequenceElementIds.size(); ++i) {
    LayerElement* e = RoomLayers_FindElement(room, static_cast<int32_t>(room->sequenceElementIds[i]), nullptr);
    if (e == nullptr || e->kind != kElementSequence) continue;
    CSequenceInstance* instance = bw::SequenceInstance_Get(static_cast<SequenceElement*>(e)->instance);
    if (instance == nullptr || instance->paused || instance->finished) continue;
    bw::RunMember(instance, memberId);
  }
}

void bw::SequenceInstance_QueueMessageKeyframes(CSequenceInstance* instance, const CSequence* sequence,
                                            int32_t elementId, float fps) {
  if (instance == nullptr || sequence == nullptr) return;
  bw::Queue(&bw::g_messages, sequence->messageEventKeyframes, sequence, bw::Speed(sequence, fps, instance->speedScale),
             instance->headDirection, instance->previousHeadPosition, instance->headPosition, true,
             instance->wrappedThisStep, nullptr, elementId);
}

void bw::SequenceInstance_QueueMomentKeyframes(CSequenceInstance* instance, const CSequence* sequence, float fps) {
  if (instance == nullptr || sequence == nullptr) return;
  bw::Queue(&bw::g_moments, sequence->momentKeyframes, sequence, bw::Speed(sequence, fps, instance->speedScale),
             instance->headDirection, instance->previousHeadPosition, instance->headPosition, true,
             instance->wrappedThisStep, instance, 0);
}

namespace bw {
void Sequence_QueueBroadcastMessages(const CSequence* sequence, int32_t ownerId, float fps, float speedMultiplier,
                                     float direction, float previousPosition, float position) {
  if (sequence == nullptr) return;
  bw::Queue(&bw::g_spriteMessages, sequence->messageEventKeyframes, sequence,
             bw::Speed(sequence, fps, speedMultiplier), direction, previousPosition, position, true, false, nullptr,
             ownerId);
}
}  // namespace bw

void bw::Sequence_RunMomentsFor(const CSequence* sequence, VxObjectBase* self, float fps, float speedMultiplier,
                            float direction, float previousPosition, float position, bool wrapped) {
  if (sequence == nullptr || self == nullptr) return;
  // Found here rather than queued: the instance's own animation step runs them at once. The list
  // is local because a moment's method may step another instance's animation.
  std::vector<bw::QueuedKeyframe> passed;
  bw::Queue(&passed, sequence->momentKeyframes, sequence, bw::Speed(sequence, fps, speedMultiplier), direction,
             previousPosition, position, true, wrapped, nullptr, 0);
  if (passed.empty()) return;
  const int32_t eventId = bw::MemberId("event");
  if (eventId < 0) return;
  for (const bw::QueuedKeyframe& q : passed) {
    CTrackKeyBase* key = bw::Sequence_KeyframeFirstKey(q.keyframe);
    if (key != nullptr) bw::CallMethodSlot(key->FindMapSlot(eventId), self);
  }
}

void bw::Sequence_EventsClearQueues() {
  bw::g_moments.clear();
  bw::g_messages.clear();
}

void bw::SequenceMessages_Dispatch() { bw::Dispatch(bw::g_messages, "sequence event"); }
void bw::SpriteMessages_Dispatch() { bw::Dispatch(bw::g_spriteMessages, "sprite event"); }
void bw::SpriteMessages_Clear() { bw::g_spriteMessages.clear(); }

void bw::Sequence_MomentsRun() {
  if (bw::g_moments.empty()) return;
  // Found once for the queue: each key then reads its method by id.
  const int32_t eventId = bw::MemberId("event");
  if (eventId < 0) return;
  for (size_t i = 0; i < bw::g_moments.size(); ++i) {
    const bw::QueuedKeyframe q = bw::g_moments[i];
    CTrackKeyBase* key = bw::Sequence_KeyframeFirstKey(q.keyframe);
    if (key == nullptr || q.instance == nullptr) continue;
    bw::CallMethodSlot(key->FindMapSlot(eventId), q.instance);
  }
}

bool bw::Sequences_BindEventScripts() {
  static constexpr const char* kMembers[] = {"event_create",     "event_destroy",    "event_clean_up",
                                             "event_step",       "event_step_begin", "event_step_end",
                                             "event_async_system"};
  for (int32_t i = 0; i < bw::Sequence_TableCapacity(); ++i) {
    CSequence* s = Sequence_Get(i);
    if (s == nullptr) continue;
    for (int32_t slot = 0; slot < s->eventScripts.Capacity(); ++slot) {
      int64_t event = 0;
      int32_t function = -1;
      if (!s->eventScripts.SlotAt(slot, &event, &function) || event < 0 || event > 6) continue;
      RValue method;
      method.flags = 0;
      method.kind = KIND_UNDEFINED;
      Value_MakeUnboundMethod(&method, function);
      if (bw::Value_IsMethodValue(&method)) s->SetObject(kMembers[event], method.obj, 0);
      bw::RValue_ReleaseIfRef(&method);
    }
    // A moment key is bound once: its function's name goes whether or not it was found.
    const IKeyframeStore* moments = s->momentKeyframes;
    for (int32_t k = 0; moments != nullptr && k < moments->GetKeyframeCount(); ++k) {
      auto* key = bw::Base_TrackKeyAs<CMomentEventKey>(bw::Sequence_KeyframeFirstKey(moments->At(k)), 16);
      if (key == nullptr || key->eventName.empty()) continue;
      int32_t function = -1;
      if (Function_Find(key->eventName.c_str(), &function)) {
        RValue method;
        method.flags = 0;
        method.kind = KIND_UNDEFINED;
        Value_MakeUnboundMethod(&method, function);
        if (bw::Value_IsMethodValue(&method)) key->SetObject("event", method.obj, 0);
        bw::RValue_ReleaseIfRef(&method);
      }
      key->eventName.clear();
      key->eventName.shrink_to_fit();
    }
  }
  return true;
}
