#pragma once
// The listener through which the rollback back ends and the frame synchroniser reach the game:
// saving, loading, logging and comparing game states, state blocks, running a frame again and
// reporting events. BwSessionListener is the one implementation, a process-wide object.

#include <cstdint>

// An event a back end reports (ids 1000 to 1016), with its payload.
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
  virtual bool SaveState(uint8_t** bytes, int32_t* length, int32_t** idList, int32_t* idListLength) = 0;
  virtual bool CompressState(const uint8_t* bytes, int32_t length, uint8_t** out, int32_t* outLength) = 0;
  virtual bool LoadState(const uint8_t* bytes, int32_t length, const int32_t* idList,
                         int32_t idListLength) = 0;
  virtual bool DecompressState(const uint8_t* bytes, int32_t length, uint8_t** out,
                               int32_t* outLength) = 0;
  virtual bool LogState(const char* fileName, const uint8_t* bytes, int32_t length) = 0;
  virtual bool CompareStates(const uint8_t* first, int32_t firstLength, const uint8_t* second,
                             int32_t secondLength) = 0;
  virtual void* AllocateBlock(int32_t size) = 0;
  virtual void FreeBlock(void* block) = 0;
  virtual bool AdvanceFrame() = 0;
  virtual bool OnEvent(const RollbackEvent& event) = 0;
  virtual bool PlayersReady() = 0;
};

namespace Rollback {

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

}  // namespace Rollback

// Writes the summary of a saved state (frame, room, instances, input bytes, random state).
void Rollback_LogStateSummary(const uint8_t* bytes, int32_t length);
