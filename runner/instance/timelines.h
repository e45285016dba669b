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
void Instance_TimelinesInitTables();
}  // namespace bw

class CTimeLine {
 public:
  CTimeLine() = default;
  virtual ~CTimeLine();
  CTimeLine(const CTimeLine&) = delete;
  CTimeLine& operator=(const CTimeLine&) = delete;

  // The checks the load makes of a record (its moment table, each moment's action list),
  // throwing GameDataError on damage; nothing is kept.
  static void CheckFileRecord(const bw::ChunkView& c, uint32_t record);
  // A record CheckFileRecord passed, read where it lies in the image, with the moments' code
  // bound as bindsCode says (whether code units were in use at the load).
  void TakeFileRecord(const uint8_t* image, uint64_t imageSize, uint32_t record, bool bindsCode);
  void Clear();
  int GetMomentCount() const;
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
  size_t Count() const;
  int32_t TimeAt(size_t i) const;
  // The event of the file's moment at that place, made (and bound to its code) the first time.
  CEvent* FileEvent(size_t place) const;
  // Takes the file's moments into the tables below before they are changed.
  void Edit();

  // A timeline read from the file keeps reading its moments where they lie in the file until a
  // moment is added, changed or deleted: a game may hold thousands it never runs.
  bool edited_ = true;
  const uint8_t* fileMoments_ = nullptr;  // {i32 time, u32 action list} per moment
  uint32_t fileCount_ = 0;
  const uint8_t* image_ = nullptr;
  uint64_t imageSize_ = 0;
  bool bindsCode_ = false;  // code units were in use when the file was read
  // Once edited: CEvent* (into fileEvents_), a tagged script index (2 * script + 1), or a file
  // moment whose event is not made yet (4 * its place in the file + 2).
  std::vector<uintptr_t> actions_;
  std::vector<int32_t> times_;
  // The events of the file's moments, by place in the file, made in one block when the first is
  // asked for; a released one is emptied in place.
  mutable std::unique_ptr<CEvent[]> fileEvents_;
  mutable std::unique_ptr<bool[]> fileMade_;
};

namespace bw {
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
}  // namespace bw
