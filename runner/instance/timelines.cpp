#include "runner/instance/timelines.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "runner/base/cevent.h"
#include "runner/base/game_data_state.h"
#include "runner/base/game_data_view.h"

namespace bw {
namespace {
std::vector<std::unique_ptr<CTimeLine>> g_timelines;
// The file's timelines are made the first time they are asked for: a game may hold thousands it
// never runs, and made at the load each was a heap block of its own (5,000 of them 720 KB in
// 5,000 allocations, the fresh pages of a growing heap). Until then an entry holds its checked
// record's offset in the image the chunk was read from; 0 where the timeline is made or absent.
std::vector<uint32_t> g_unmadeRecords;
struct UnmadeImage {
  const uint8_t* image = nullptr;
  uint64_t size = 0;
  bool bindsCode = false;  // code units were in use when the chunk was read
};
UnmadeImage g_unmadeImage;
// Names of file timelines point into the image; run-time names are owned here.
std::vector<const char*> g_timelineNames;
std::vector<std::unique_ptr<std::string>> g_ownedNames;
bool IsTagged(uintptr_t slot) { return slot & 1; }
bool IsUnmade(uintptr_t slot) { return (slot & 3) == 2; }

bool Present(size_t i) { return g_timelines[i] != nullptr || g_unmadeRecords[i] != 0; }

CTimeLine* Make(size_t i) {
  auto t = std::make_unique<CTimeLine>();
  t->TakeFileRecord(g_unmadeImage.image, g_unmadeImage.size, g_unmadeRecords[i], g_unmadeImage.bindsCode);
  g_unmadeRecords[i] = 0;
  g_timelines[i] = std::move(t);
  return g_timelines[i].get();
}

void FreeName(size_t i) {
  const char* n = g_timelineNames[i];
  for (auto& owned : g_ownedNames) {
    if (owned && owned->c_str() == n) owned.reset();
  }
  g_timelineNames[i] = nullptr;
}
}  // namespace
}  // namespace bw

CTimeLine::~CTimeLine() { Clear(); }

void CTimeLine::ReleaseSlot(uintptr_t slot) {
  using bw::IsTagged;
  using bw::IsUnmade;
  if (slot != 0 && !IsTagged(slot) && !IsUnmade(slot)) {
    CEvent* event = reinterpret_cast<CEvent*>(slot);
    event->~CEvent();
    ::new (event) CEvent();
  }
}

void CTimeLine::Clear() {
  // The block's events go together, last first, as the moments did one by one.
  fileEvents_.reset();
  fileMade_.reset();
  actions_.clear();
  times_.clear();
  edited_ = true;
  fileMoments_ = nullptr;
  fileCount_ = 0;
}

void CTimeLine::CheckFileRecord(const bw::ChunkView& c, uint32_t record) {
  const uint32_t m = c.U32(uint64_t{record} + 4);
  c.NeedList(uint64_t{record} + 8, uint64_t{m} * 8, "a timeline's moments");
  // The moment table was checked whole above: its words are read as they lie.
  const uint8_t* moment = c.Image() + record + 8;
  for (uint32_t i = 0; i < m; ++i) {
    uint32_t actionList;
    std::memcpy(&actionList, moment + 8 * size_t{i} + 4, 4);
    c.Record(actionList, 4);
  }
}

void CTimeLine::TakeFileRecord(const uint8_t* image, uint64_t imageSize, uint32_t record, bool bindsCode) {
  Clear();
  uint32_t m;
  std::memcpy(&m, image + record + 4, 4);
  edited_ = false;
  fileMoments_ = image + record + 8;
  fileCount_ = m;
  image_ = image;
  imageSize_ = imageSize;
  bindsCode_ = bindsCode;
}

size_t CTimeLine::Count() const { return edited_ ? times_.size() : fileCount_; }

int32_t CTimeLine::TimeAt(size_t i) const {
  if (edited_) return times_[i];
  int32_t time;
  std::memcpy(&time, fileMoments_ + 8 * i, 4);
  return time;
}

CEvent* CTimeLine::FileEvent(size_t place) const {
  if (fileEvents_ == nullptr) {
    fileEvents_.reset(new CEvent[fileCount_]);
    fileMade_.reset(new bool[fileCount_]());
  }
  CEvent* event = &fileEvents_[place];
  if (!fileMade_[place]) {
    fileMade_[place] = true;
    uint32_t actionList;
    std::memcpy(&actionList, fileMoments_ + 8 * place + 4, 4);
    if (bindsCode_) event->BindCodeIndex(CEvent::CodeIndexOf(actionList, image_, imageSize_));
  }
  return event;
}

void CTimeLine::Edit() {
  if (edited_) return;
  times_.resize(fileCount_);
  actions_.resize(fileCount_);
  for (size_t i = 0; i < fileCount_; ++i) {
    times_[i] = TimeAt(i);
    actions_[i] = fileMade_ != nullptr && fileMade_[i] ? reinterpret_cast<uintptr_t>(&fileEvents_[i])
                                                       : uintptr_t{i} * 4 + 2;
  }
  edited_ = true;
}

int CTimeLine::GetMomentCount() const { return static_cast<int>(Count()); }

int CTimeLine::GetMomentTime(int i) const {
  return i >= 0 && static_cast<size_t>(i) < Count() ? TimeAt(static_cast<size_t>(i)) : 0;
}
uintptr_t CTimeLine::GetAction(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= Count()) return 0;
  if (!edited_) return reinterpret_cast<uintptr_t>(FileEvent(static_cast<size_t>(i)));
  const uintptr_t slot = actions_[i];
  if (bw::IsUnmade(slot)) return reinterpret_cast<uintptr_t>(FileEvent(slot >> 2));
  return slot;
}
int CTimeLine::FindMoment(int time) const {
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) {
    if (TimeAt(i) == time) return static_cast<int>(i);
  }
  return -1;
}
int CTimeLine::FirstMomentAtOrAfter(double position) const {
  const int n = static_cast<int>(Count());
  for (int i = 0; i < n; ++i) {
    if (TimeAt(static_cast<size_t>(i)) >= position) return i;
  }
  return n;
}
int CTimeLine::LastMomentAtOrBefore(double position) const {
  for (int i = static_cast<int>(Count()); i-- > 0;) {
    if (TimeAt(static_cast<size_t>(i)) <= position) return i;
  }
  return -1;
}

void CTimeLine::InsertMoment(int time, int script) {
  Edit();
  const int r = LastMomentAtOrBefore(time);
  if (r >= 0 && times_[r] == time) return;
  times_.insert(times_.begin() + (r + 1), time);
  actions_.insert(actions_.begin() + (r + 1), static_cast<uintptr_t>(2 * script + 1));
}

void CTimeLine::SetMomentScript(int time, int script) {
  // The moment holds one action: the script replaces it.
  Edit();
  const int i = FindMoment(time);
  if (i < 0) return;
  ReleaseSlot(actions_[i]);
  actions_[i] = static_cast<uintptr_t>(2 * script + 1);
}

void CTimeLine::DeleteMoment(int time) {
  Edit();
  if (times_.empty()) return;
  int d = FirstMomentAtOrAfter(time);
  if (d >= static_cast<int>(times_.size())) d = static_cast<int>(times_.size()) - 1;
  if (times_[d] != time) return;
  ReleaseSlot(actions_[d]);
  for (size_t i = d; i + 1 < actions_.size(); ++i) {
    actions_[i] = actions_[i + 1];
    times_[i] = times_[i + 1];
  }
  actions_.back() = 0;
}

namespace bw {

void Instance_TimelinesInitTables() {
  g_timelines.clear();
  g_unmadeRecords.clear();
  g_unmadeImage = {};
  g_timelineNames.clear();
  g_ownedNames.clear();
}

void Timelines_LoadChunk(const ChunkView& c) {
  const uint32_t n = c.ListCount();
  // Entries an earlier chunk left unmade are made from its image first, which this chunk's takes
  // the place of (a damaged chunk leaves the entries it does not reach as they were).
  for (size_t i = 0; i < g_unmadeRecords.size(); ++i)
    if (g_unmadeRecords[i] != 0) Make(i);
  g_timelines.resize(n);
  g_unmadeRecords.resize(n, 0);
  g_timelineNames.resize(n, nullptr);
  g_unmadeImage = {c.Image(), c.ImageSize(), CEvent::CodeUnitsInUse()};
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t record = c.Record(c.ListEntry(i), 8);
    g_timelineNames[i] = nullptr;
    g_timelines[i].reset();
    g_unmadeRecords[i] = 0;
    if (record == 0) continue;
    CTimeLine::CheckFileRecord(c, record);
    g_timelineNames[i] = c.String(c.U32(record));
    g_unmadeRecords[i] = record;
  }
  // Every entry now holds the file's timeline, so no run-time name is in use any more: they go
  // together here rather than each looked for as its entry is replaced. A damaged chunk stops
  // the loop first and leaves them, still named by the entries it did not reach.
  g_ownedNames.clear();
}

}  // namespace bw

bool bw::Timelines_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image) {
  bw::Timelines_LoadChunk(
      bw::ChunkView(image, g_GameData.size, static_cast<uint32_t>(body - image), length, "TMLN"));
  return true;
}
void bw::Timelines_Init() { bw::Instance_TimelinesInitTables(); }
void bw::Timelines_Free() { bw::Instance_TimelinesInitTables(); }
bool bw::Timelines_Prepare() { return true; }

CTimeLine* bw::Timeline_Get(int i) {
  auto& t = bw::g_timelines;
  if (i < 0 || static_cast<size_t>(i) >= t.size()) return nullptr;
  if (t[i] == nullptr && bw::g_unmadeRecords[i] != 0) return bw::Make(static_cast<size_t>(i));
  return t[i].get();
}
bool bw::Timeline_Exists(int i) {
  return i >= 0 && static_cast<size_t>(i) < bw::g_timelines.size() && bw::Present(static_cast<size_t>(i));
}
int bw::Timeline_Count() { return static_cast<int>(bw::g_timelines.size()); }
const char* bw::Timeline_GetName(int i) {
  auto& names = bw::g_timelineNames;
  if (i < 0 || static_cast<size_t>(i) >= names.size() || names[i] == nullptr) return "<undefined>";
  return names[i];
}
int bw::Timeline_FindByName(const char* name) {
  auto& names = bw::g_timelineNames;
  for (size_t i = 0; i < names.size(); ++i) {
    if (Timeline_Exists(static_cast<int>(i)) && names[i] && std::strcmp(names[i], name) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}
int bw::Timelines_CountLive() {
  int n = 0;
  for (size_t i = 0; i < bw::g_timelines.size(); ++i) n += bw::Present(i);
  return n;
}
void bw::Timelines_CollectIndices(std::vector<int>& out) {
  for (size_t i = 0; i < bw::g_timelines.size(); ++i) {
    if (bw::Present(i)) out.push_back(static_cast<int>(i));
  }
}
int bw::Timelines_Add() {
  using bw::g_ownedNames;
  using bw::g_timelineNames;
  using bw::g_timelines;
  const int index = static_cast<int>(g_timelines.size());
  char name[64];
  std::snprintf(name, sizeof name, "__newtimeline%d", index);
  g_ownedNames.push_back(std::make_unique<std::string>(name));
  g_timelineNames.push_back(g_ownedNames.back()->c_str());
  g_timelines.push_back(std::make_unique<CTimeLine>());
  bw::g_unmadeRecords.push_back(0);
  return index;
}
bool bw::Timelines_Delete(int index) {
  using bw::FreeName;
  using bw::g_timelineNames;
  using bw::g_timelines;
  if (!Timeline_Exists(index)) return false;
  auto& unmade = bw::g_unmadeRecords;
  FreeName(static_cast<size_t>(index));
  g_timelines[index].reset();
  for (size_t i = index; i + 1 < g_timelines.size(); ++i) {
    g_timelines[i] = std::move(g_timelines[i + 1]);
    unmade[i] = unmade[i + 1];
    g_timelineNames[i] = g_timelineNames[i + 1];
  }
  g_timelines.back().reset();
  unmade.back() = 0;
  g_timelineNames.back() = nullptr;
  return true;
}
