#pragma once
// How sequences reach the game's scripts: the event methods a sequence holds as members
// ("event_create", "event_step"...) run for its playing instances; moment keyframes the head
// crossed call their method with the instance as self; broadcast-message keyframes the head
// crossed raise one broadcast-message event per text, for the room's sequences and for every
// instance whose object listens, with an async_load map describing it. Sprites driven by their
// own sequence relay their messages the same way as "sprite event".

#include <cstdint>

struct CRoom;
class CSequence;
class CSequenceInstance;
class VxObjectBase;

namespace bw {

// (0, any) create, (1, any) destroy, (3, 0) step, (3, 1) begin step, (3, 2) end step, (12, any)
// clean up; other pairs run nothing.
void SequenceInstance_PerformEvent(CSequenceInstance* instance, int32_t type, int32_t subtype = 0);
// The event for every playing (neither paused nor finished) sequence instance of the room's
// elements, in list order: (3, 0/1/2), (7, 75) asynchronous system, (7, 76) broadcast message.
void Sequences_PerformRoomEvent(CRoom* room, int32_t type, int32_t subtype);

// Queue the keyframes the instance's last step crossed.
void SequenceInstance_QueueMessageKeyframes(CSequenceInstance* instance, const CSequence* sequence,
                                            int32_t elementId, float fps);
void SequenceInstance_QueueMomentKeyframes(CSequenceInstance* instance, const CSequence* sequence, float fps);
// A sprite's own sequence: the message keyframes crossed between two of its positions.
void Sequence_QueueBroadcastMessages(const CSequence* sequence, int32_t ownerId, float fps, float speedMultiplier,
                                     float direction, float previousPosition, float position);


// A sprite's own sequence moving an object instance's head from one position to another: the
// moment keyframes the move crossed call their method at once with `self` as self.
void Sequence_RunMomentsFor(const CSequence* sequence, VxObjectBase* self, float fps, float speedMultiplier,
                            float direction, float previousPosition, float position, bool wrapped);

void Sequence_EventsClearQueues();  // the moment and sequence message queues
void Sequence_MomentsRun();
void SequenceMessages_Dispatch();
void SpriteMessages_Dispatch();
void SpriteMessages_Clear();
// Binds each sequence's event scripts and moment keys' functions (once, after loading).
bool Sequences_BindEventScripts();
}  // namespace bw
