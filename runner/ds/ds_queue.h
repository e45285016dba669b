#pragma once
// CDS_Queue: first in, first out over slots head to tail - 1; the dead slots before head are
// reclaimed by moving the live items down once they outnumber them.

#include <cstdint>

#include "runner/ds/ds_store.h"

class CDS_Queue {
 public:
  CDS_Queue() = default;
  virtual ~CDS_Queue();
  CDS_Queue(const CDS_Queue&) = delete;
  CDS_Queue& operator=(const CDS_Queue&) = delete;

  void Enqueue(const RValue* value);
  // Hands the head item (with its reference) to *out; false when empty.
  bool Dequeue(RValue* out);
  RValue* Head() const { return head_ < tail_ ? &items_[head_] : nullptr; }
  RValue* Tail() const { return head_ < tail_ ? &items_[tail_ - 1] : nullptr; }
  int32_t Size() const { return tail_ - head_; }
  bool IsEmpty() const { return head_ == tail_; }
  void Copy(const CDS_Queue* source);
  void Clear();

  char* WriteToText() const;
  bool ReadFromText(const char* text, bool legacy);
  void GCMarkValues(VxObjectBase* by) const;
  DS_GCProxy* Proxy() const { return proxy_; }
  int32_t HeadIndex() const { return head_; }
  int32_t TailIndex() const { return tail_; }
  int32_t Capacity() const { return capacity_; }
  const RValue* Slot(int32_t i) const { return &items_[i]; }
  // Replaces the item `position` places from the head by the store protocol; false outside the
  // live items.
  bool StoreAt(int32_t position, const RValue* value);

 private:
  int32_t tail_ = 0;
  int32_t head_ = 0;
  int32_t capacity_ = 0;
  int32_t allocated_ = 0;  // slots the array really has (kept by Clear)
  RValue* items_ = nullptr;
  DS_GCProxy* proxy_ = nullptr;
};
