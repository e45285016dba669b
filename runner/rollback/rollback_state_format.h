#pragma once
// The byte form of rollback game states: instances with their built-in fields and variables, and
// script values as a depth-first walk of the value graph in which every struct, method and array
// is written in full the first time it is met and by its number (RefID) afterwards, so sharing
// and cycles survive a round trip. Little-endian and packed.
//
// The writer and the reader each live for one state (their tables are per state). The reader
// takes its bytes from outside the process: every count, length, number and kind in them is
// checked before use, and a truncated record fails instead of reading past the end.
//
// A value record is its 32-bit kind word (the value's kind and flag bits), then: a double for
// reals and booleans; a NUL-ended text for strings (the byte 4 alone for an absent text); 64 bits
// for pointers and int64; 32 bits for int32 and for an instance reference (the instance's position
// in the state's id list when mapping is on, else its id); nothing for undefined and null; a
// ReferenceKind byte and the contents for arrays and objects. An object's variables follow as a
// count, then name text and value record each, in ascending variable id, so equal states give
// equal bytes whatever order members were added in. Main thread only: the values written are live
// script values, and the reader makes new ones.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runner/value/heap/rvalue.h"

class CInstance;
class IBuffer;
class VxObjectBase;

// Opens every object or array record that is not an instance.
enum class ReferenceKind : uint8_t {
  kFirst = 0,    // contents follow, after the new RefID
  kSeen = 1,     // the RefID of the first occurrence follows
  kRoot = 2,     // the root instance itself
  kNoRefId = 3,  // a new object with no RefID (an absent array)
};

// Writes one state; allocates through the buffer (which grows by doubling), its identity table
// and its member lists (kept between objects). Writing is a hot path of the sync test (once a
// frame, twice when checking), measured in bench/rollback_state_bench.cpp.
class RollbackStateWriter {
 public:
  // References to the listed instances are written as their positions in the list; an empty
  // list turns instance mapping off (a lone value).
  explicit RollbackStateWriter(const std::vector<CInstance*>& instances);

  bool WriteInstance(IBuffer* buffer, CInstance* instance);
  // root: the instance whose record is being written, or null.
  bool WriteValue(IBuffer* buffer, CInstance* root, const RValue& value);

 private:
  // False when the object was met before (its reference is written and nothing more follows).
  bool WriteReference(IBuffer* buffer, const void* identity, CInstance* root);
  bool WriteObject(IBuffer* buffer, CInstance* root, const RValue& value);
  bool WriteVariables(IBuffer* buffer, CInstance* root, VxObjectBase* object);

  // The position of an instance id in the writer's list, -1 when it is not listed.
  int32_t InstancePosition(int32_t id) const;

  int32_t nextRefId_ = 0;
  // Object or array holder already written -> its RefID.
  std::unordered_map<const void*, int32_t> identity_;
  // (instance id, position), sorted by id.
  std::vector<std::pair<int32_t, int32_t>> instanceIndex_;
  // Member lists of the objects being written, one per nesting level, kept between objects.
  std::vector<std::vector<std::pair<int32_t, const RValue*>>> members_;
  size_t depth_ = 0;
};

class RollbackStateReader {
 public:
  // The id list maps positions to instance ids; empty turns instance mapping off.
  explicit RollbackStateReader(std::vector<int32_t> idList);
  ~RollbackStateReader();
  RollbackStateReader(const RollbackStateReader&) = delete;
  RollbackStateReader& operator=(const RollbackStateReader&) = delete;

  // Reads one instance record into an existing instance; creating is true when the instance was
  // made for this record (its object index is then applied).
  bool ReadInstance(IBuffer* buffer, CInstance* instance, bool creating);
  // Reads one value record into out (released first). container: the object whose member,
  // element or bound self is being read, or null.
  bool ReadValue(IBuffer* buffer, CInstance* root, VxObjectBase* container, RValue* out);
  // Settles references to instances that did not exist when they were read.
  void ResolvePendingInstances();

 private:
  struct Pending {
    VxObjectBase* holder;  // the object or array holder that owns the slot
    int32_t variableId;    // the member holding the reference, or -1 for an array element
    int32_t element;       // the element index when variableId is -1
    int32_t instanceId;
    int32_t objectIndex;
  };
  bool ReadObject(IBuffer* buffer, CInstance* root, VxObjectBase* container, RValue* out, uint32_t kindWord);
  bool ReadArray(IBuffer* buffer, CInstance* root, VxObjectBase* container, RValue* out);
  // Variables into object; with a null object they are read and dropped.
  bool ReadVariables(IBuffer* buffer, CInstance* root, VxObjectBase* object);
  void NotePending(VxObjectBase* container, int32_t instanceId, int32_t objectIndex);

  std::vector<int32_t> idList_;
  // RefID -> the object made for it; not owned (the values that hold the objects keep them alive).
  std::unordered_map<int32_t, VxObjectBase*> refIds_;
  std::vector<Pending> pending_;
  // Where the value being read will be stored, for a pending instance reference.
  int32_t slotVariable_ = -1;
  int32_t slotElement_ = -1;
  int32_t depth_ = 0;  // value records open now; kMaxDepth in the .cpp caps it
};

namespace bw {

// Little-endian scalars on a buffer at its position (a grow buffer doubles as it fills, so a
// whole state costs a few reallocations). Reads fail at the end of the bytes.
void Rollback_Put(IBuffer* buffer, const void* bytes, int32_t count);
bool Rollback_Get(IBuffer* buffer, void* bytes, int32_t count);
template <typename T>
inline void Rollback_RollbackPutScalar(IBuffer* buffer, T value) {
  Rollback_Put(buffer, &value, static_cast<int32_t>(sizeof value));
}
template <typename T>
inline bool Rollback_RollbackGetScalar(IBuffer* buffer, T* value) {
  return Rollback_Get(buffer, value, static_cast<int32_t>(sizeof *value));
}

// The length of an instance record up to and including its variable count, with no path: the
// fixed fields WriteInstance writes (flags, object, sprite, 9 image floats, blend, mask, depth, 17
// motion floats, persistence, the alarms, the path flag, the pointer-over word, the skeleton frame
// count) and the count. A reader divides the bytes left by it to refuse a count of instances that
// cannot fit; it must change with the record.
constexpr int32_t kRollbackInstanceHeadBytes = 194;
// The path and timeline block that follows a path flag of 1.
constexpr int32_t kRollbackPathBytes = 52;

}  // namespace bw
