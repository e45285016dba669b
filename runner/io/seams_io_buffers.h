#pragma once
// Stand-ins for routines other branches own, until their real definitions arrive. Each entry
// names its owner; delete it when the owner's definition lands (duplicate symbol at link time).

#include <cstdint>
#include <vector>

#include "runner/value/rvalue.h"

// --- owner: value (argument readers and conversions: declared there, not yet defined) ---
#include "runner/value/arg_readers.h"
#include "runner/value/rvalue_convert.h"

namespace bw {

// --- owner: graphics (surfaces and vertex buffers; stand-in tables in seams_graphics_tables) ---
// Depth values are 32-bit floats whatever the colour format.
constexpr int32_t kSurfaceDepthBytesPerPixel = 4;
struct SurfacePixels {
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 6;  // surface_rgba8unorm
};
// True when the surface exists and has a ready texture; fills its size and format.
bool Surface_Describe(int32_t surface, SurfacePixels& out);
// Reads back the whole colour texture (width*height*bpp bytes) or depth texture
// (width*height*kSurfaceDepthBytesPerPixel bytes) into dst; false unless size is exactly that.
bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);

struct VertexBufferView {
  const uint8_t* bytes = nullptr;
  int32_t vertexCount = 0;
  int32_t stride = 0;  // 0 when the buffer has no vertex format
  bool frozen = false;
};
bool VertexBuffer_Describe(int32_t index, VertexBufferView& out);

}  // namespace bw

// owner: graphics. True when the id names a live surface record, its texture ready or not.
bool Surface_Exists(int32_t id);

#include "runner/io/base64.h"
#include "runner/io/crc32.h"

// --- owner: core built-ins (data structures): the ds_map and ds_list tables. Every async_load
// map and every JSON map tree is built in them. Maps are keyed by value (texts by their bytes,
// numbers by their value); a nested map or list is held as a real index whose kind word carries
// bit 31 (ds_map) or bit 30 (ds_list). Destroying a container destroys the containers marked
// inside it. All table access happens under "DsMutex". ---
constexpr uint32_t DS_MARK_MAP = 0x80000000u;
constexpr uint32_t DS_MARK_LIST = 0x40000000u;

class CDS_Dictionary {
 public:
  struct Entry {
    RValue key;
    RValue value;
  };
  CDS_Dictionary();  // empty, 256 buckets
  ~CDS_Dictionary();
  CDS_Dictionary(const CDS_Dictionary&) = delete;
  CDS_Dictionary& operator=(const CDS_Dictionary&) = delete;

  // Copies of key and value; false when the key is present (the first value stays).
  bool Add(const RValue* key, const RValue* value);
  // key -> the text when one is given, else key -> the real; nothing when the key is present.
  bool AddKeyValue(const char* key, double real, const char* text);
  void Clear();
  const RValue* Find(const RValue* key) const;
  const RValue* FindText(const char* key) const;
  // Walk in bucket order: the first entry, then the one after the entry with `key`.
  const Entry* FirstEntry() const;
  const Entry* NextEntry(const RValue* key) const;
  int32_t Size() const { return size_; }

 private:
  std::vector<Entry>* buckets_;
  int32_t size_ = 0;
};

class CDS_List {
 public:
  CDS_List() = default;
  ~CDS_List();
  CDS_List(const CDS_List&) = delete;
  CDS_List& operator=(const CDS_List&) = delete;
  void Add(const RValue* value);  // appends a copy
  void Clear();
  int32_t Size() const { return static_cast<int32_t>(values_.size()); }
  const RValue* At(int32_t i) const;

 private:
  std::vector<RValue> values_;
};

// Scoped hold of "DsMutex" (made on first use).
class DsMutexGuard {
 public:
  DsMutexGuard();
  ~DsMutexGuard();
  DsMutexGuard(const DsMutexGuard&) = delete;
  DsMutexGuard& operator=(const DsMutexGuard&) = delete;
};

// The first free slot of the table (grown by 16 slots when none is free); the slot stays free
// until something is put in it.
int32_t DsMap_AllocIndex();
int32_t DsList_AllocIndex();
CDS_Dictionary* DsMap_Get(int32_t index);
CDS_List* DsList_Get(int32_t index);
// count triples {const char* key, double real, const char* text-or-null}.
int32_t DsMap_CreateFromTriples(int32_t count, ...);
void DsMap_Destroy(int32_t index);
void DsList_Destroy(int32_t index);
bool DsMap_AddBool(int32_t map, const char* key, bool value);
bool DsMap_AddInt64(int32_t map, const char* key, int64_t value);
bool DsMap_AddReal(int32_t map, const char* key, double value);
bool DsMap_AddString(int32_t map, const char* key, const char* value);
void DsMap_AddRealSafe(int32_t map, const char* key, double value);
// Destroys every data structure.
void Ds_FreeAll();
namespace bw {
// A new empty map or list in the first free slot; its index.
int32_t DsMap_Create();
int32_t DsList_Create();
// Test support: live maps and one key's value.
int32_t SeamDsMap_LiveCount();
bool SeamDsMap_Find(int32_t index, const char* key, double* real, const char** text);
}  // namespace bw

// --- owner: HTTP requests (runner/io): collects finished worker threads, starts waiting ones ---
void Http_PollThreads();

// --- owner: sequences: the current room's sequences receive the event first ---
namespace bw {
void Async_DispatchToRoomSequences(int32_t subtype);
}  // namespace bw
