#pragma once
// The listener through which the rollback back ends and the frame synchroniser reach the game:
// saving, loading, logging and comparing game states, state blocks, running a frame again and
// reporting events. BwSessionListener is the one implementation, a process-wide object.
//
// Invariants: every call comes on the main thread from within the rollback frame (a back end's
// Poll, AdvanceFrame or SynchronizeInput, or Sync). A block handed out (SaveState, CompressState,
// DecompressState, AllocateBlock) is malloc'd and belongs to the caller, who frees it with
// FreeBlock, also after a false return (a failed save may have handed out its id list).

#include <cstdint>

// An event a back end reports (ids 1000 to 1016), with its payload. The ids are the values scripts
// compare rollback_event_id with, so they never change. first is the player id where an event
// names one; 1001 (synchronising) gives the step and the step count in second and third, 1005
// (wait for the others) the frames to wait in first, 1006 (interrupted) the timeout in second,
// 1009 (connected to the server) the player count in second and, for a late join, its frame in
// third (-1 otherwise), 1013 (chat) the recipient in second (-1 for everyone).
struct RollbackEvent {
  int32_t id = 0;
  int32_t first = 0, second = 0, third = 0;
  char text[128] = {};        // chat text (1013) or error text (1011, 1012)
  int32_t dataSize = 0;       // preferences (1014)
  uint8_t data[800] = {};
};

class SessionListener {
 public:
  virtual ~SessionListener() = default;
  // The whole game state as one block and the list of the instances it holds (ids, with a leading
  // count: rollback_state.h); the lengths are in bytes. Costs one walk of every managed instance.
  virtual bool SaveState(uint8_t** bytes, int32_t* length, int32_t** idList, int32_t* idListLength) = 0;
  virtual bool CompressState(const uint8_t* bytes, int32_t length, uint8_t** out, int32_t* outLength) = 0;
  // Makes the game what the block says. The bytes are outside data: a block that does not read
  // back whole ends the session (event 1012) and gives false. idList null: a full load, which
  // first switches to the state's room and removes its managed instances.
  virtual bool LoadState(const uint8_t* bytes, int32_t length, const int32_t* idList,
                         int32_t idListLength) = 0;
  virtual bool DecompressState(const uint8_t* bytes, int32_t length, uint8_t** out,
                               int32_t* outLength) = 0;
  // The sync test's report of a mismatch: the state's summary and bytes, then the field diff.
  virtual bool LogState(const char* fileName, const uint8_t* bytes, int32_t length) = 0;
  virtual bool CompareStates(const uint8_t* first, int32_t firstLength, const uint8_t* second,
                             int32_t secondLength) = 0;
  virtual void* AllocateBlock(int32_t size) = 0;
  virtual void FreeBlock(void* block) = 0;
  // Simulates one frame again (Rollback_RunFrame); reentrant: it is called from within the update
  // of the frame the hook is walking.
  virtual bool AdvanceFrame() = 0;
  // Handles the event, then posts it to the game as the rollback event (other event 78) with its
  // parameters struct, except 1003 (running) and 1005 (wait), which the runner keeps to itself.
  virtual bool OnEvent(const RollbackEvent& event) = 0;
  // True once the game runs, or when every player with an object slot has an avatar sprite that is
  // not 1 by 1 (a sprite that size counts as one still being loaded).
  virtual bool PlayersReady() = 0;
};

namespace bw::rollback {

class BwSessionListener : public SessionListener {
 public:
  bool SaveState(uint8_t** bytes, int32_t* length, int32_t** idList, int32_t* idListLength) override;
  bool CompressState(const uint8_t* bytes, int32_t length, uint8_t** out, int32_t* outLength) override;
  bool LoadState(const uint8_t* bytes, int32_t length, const int32_t* idList,
                 int32_t idListLength) override;
  bool DecompressState(const uint8_t* bytes, int32_t length, uint8_t** out, int32_t* outLength) override;
  bool LogState(const char* fileName, const uint8_t* bytes, int32_t length) override;
  bool CompareStates(const uint8_t* first, int32_t firstLength, const uint8_t* second,
                     int32_t secondLength) override;
  void* AllocateBlock(int32_t size) override;
  void FreeBlock(void* block) override;
  bool AdvanceFrame() override;
  bool OnEvent(const RollbackEvent& event) override;
  bool PlayersReady() override;
};

BwSessionListener& SessionListenerInstance();

}  // namespace bw::rollback

namespace bw {
// Writes the summary of a saved state (frame, room, instances, input bytes, random state).
void Rollback_LogStateSummary(const uint8_t* bytes, int32_t length);
}  // namespace bw
