#pragma once
// Timelines: moments (step numbers, ascending) with an action each. A moment read from the file
// holds its bound event; one added by a script holds the tagged script index 2 * script + 1.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEvent;
namespace bw {
class ChunkView;
void Timelines_LoadChunk(const ChunkView& c);
void Timelines_InitTables();
}  // namespace bw

class CTimeLine {
 public:
  CTimeLine() = default;
  virtual ~CTimeLine();
  CTimeLine(const CTimeLine&) = delete;
  CTimeLine& operator=(const CTimeLine&) = delete;

  void LoadFromFile(const bw::ChunkView& c, uint32_t record);
  void Clear();
  int GetMomentCount() const { return static_cast<int>(actions_.size()); }
  int GetMomentTime(int index) const;
  uintptr_t GetAction(int index) const;
  int FindMoment(int time) const;
  int FirstMomentAtOrAfter(double position) const;
  int LastMomentAtOrBefore(double position) const;
  void InsertMoment(int time, int script);
  void SetMomentScript(int time, int script);
  void DeleteMoment(int time);

 private:
  void ReleaseSlot(uintptr_t slot);
  // CEvent* (into fileEvents_), a tagged script index (2 * script + 1), or a file moment whose
  // event is not made yet (4 * its place in the file + 2).
  mutable std::vector<uintptr_t> actions_;
  std::vector<int32_t> times_;
  // The code index each file moment's action names (-1: none), by its place in the file. A
  // timeline holds many moments that a game may never reach: their events and code units are
  // made the first time a moment is asked for, all in one block of the file's moment count; a
  // released one is emptied in place.
  std::vector<int32_t> fileCodes_;
  mutable std::unique_ptr<CEvent[]> fileEvents_;
};

bool Timelines_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
void Timelines_Init();
void Timelines_Free();
bool Timelines_Prepare();
CTimeLine* Timeline_Get(int index);
bool Timeline_Exists(int index);
int Timeline_Count();
const char* Timeline_GetName(int index);
int Timeline_FindByName(const char* name);
int Timelines_CountLive();
void Timelines_CollectIndices(std::vector<int>& out);
int Timelines_Add();
bool Timelines_Delete(int index);
