#pragma once
// CDS_Priority: values with priorities, unordered; the largest and smallest priorities are found
// by a linear scan and a deleted entry's place is taken by the last entry.

#include <cstdint>

#include "runner/ds/ds_store.h"

class CDS_Priority {
 public:
  CDS_Priority() = default;
  virtual ~CDS_Priority();
  CDS_Priority(const CDS_Priority&) = delete;
  CDS_Priority& operator=(const CDS_Priority&) = delete;

  void Add(const RValue* value, const RValue* priority);
  void ChangePriority(const RValue* value, const RValue* priority);
  void DeleteValue(const RValue* value);
  // result becomes the real 0, then the removed value.
  void DeleteMax(RValue* result) { DeleteBest(result, true); }
  void DeleteMin(RValue* result) { DeleteBest(result, false); }
  RValue* FindMax() const;
  RValue* FindMin() const;
  RValue* FindPriority(const RValue* value) const;
  int32_t Size() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  void Copy(const CDS_Priority* source);
  void Clear();

  char* WriteToText() const;
  bool ReadFromText(const char* text, bool legacy);
  void GCMarkValues(VxObjectBase* by) const;
  DS_GCProxy* Proxy() const { return proxy_; }
  const RValue* ValueAt(int32_t i) const { return &values_[i]; }
  const RValue* PriorityAt(int32_t i) const { return &priorities_[i]; }
  // Replaces the value (not the priority) of entry i by the store protocol; false outside 0 to
  // count - 1.
  bool StoreValueAt(int32_t i, const RValue* value);

 private:
  int32_t Best(bool max) const;
  int32_t IndexOf(const RValue* value) const;
  void RemoveAt(int32_t i);
  void DeleteBest(RValue* result, bool max);

  int32_t count_ = 0;
  int32_t capacity_ = 0;
  RValue* values_ = nullptr;
  RValue* priorities_ = nullptr;
  DS_GCProxy* proxy_ = nullptr;
};
