#pragma once
// CDS_List: the growable sequence of script values behind the ds_list built-ins, also built
// directly by engine code. Slots from count to capacity - 1 always hold the real 0; the capacity
// never shrinks while the list lives. Items may carry the nested-container marks.

#include <cstdint>

#include "runner/ds/ds_store.h"
#include "runner/value/heap/rvalue_copy.h"

class CDS_List {
 public:
  CDS_List() = default;
  virtual ~CDS_List();
  CDS_List(const CDS_List&) = delete;
  CDS_List& operator=(const CDS_List&) = delete;

  void Add(const RValue* value) {
    // Numbers and other values without references are plain 16-byte copies.
    if (count_ < capacity_ && !bw::Value_KindNeedsSlowCopy(value->kind)) {
      // Field by field: a value its caller has just written field by field is read back without
      // a stall.
      RValue* slot = &items_[count_++];
      slot->i64 = value->i64;
      slot->flags = value->flags;
      slot->kind = value->kind;
      return;
    }
    AddSlow(value);
  }
  // Ignored for index < 0 or index > count.
  void Insert(int32_t index, const RValue* value);
  // Ignored outside 0 to count - 1.
  void Delete(int32_t index);
  // Extends the list when index >= count; out (may be null) receives the item's previous value.
  // A negative index is a runtime error and gives null.
  RValue* Set(int32_t index, const RValue* value, RValue* out);
  // A runtime error outside 0 to count - 1.
  void Replace(int32_t index, const RValue* value);
  RValue* GetItem(int32_t index) const {
    return index >= 0 && index < count_ ? &items_[index] : nullptr;
  }
  int32_t Size() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  int32_t FindIndex(const RValue* value) const;
  void Sort(bool ascending);
  void Shuffle();
  // Null clears.
  void Copy(const CDS_List* source);
  // Empties the list, destroying the containers its marked items own.
  void Clear();
  // Clear's answer for a list with no tracking whose items hold no reference and no mark, which
  // frees nothing; false, with nothing changed, for any other list.
  bool ClearPlain();
  // An item whose removal frees nothing and reaches no other container.
  static bool ReleasesNothing(const RValue* item) {
    return (item->kind & DS_MARKS) == 0 && !bw::Value_KindIsReleased(item->kind);
  }

  // Text form (the container text format).
  char* WriteToText() const;
  bool ReadFromText(const char* text, bool legacy);

  void GCMarkValues(VxObjectBase* by) const;
  int32_t Capacity() const { return capacity_; }
  DS_GCProxy* Proxy() const { return proxy_; }

  int32_t deletionStamp = 0;
  bool clearing = false;  // a Clear or destruction is under way

 private:
  void AddSlow(const RValue* value);
  void GrowTo(int32_t capacity);

  int32_t count_ = 0;
  int32_t capacity_ = 0;
  RValue* items_ = nullptr;
  DS_GCProxy* proxy_ = nullptr;
};
