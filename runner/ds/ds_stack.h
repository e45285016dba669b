#pragma once
// CDS_Stack: last in, first out; item 0 is the bottom.

#include <cstdint>

#include "runner/ds/ds_store.h"

class CDS_Stack {
 public:
  CDS_Stack() = default;
  virtual ~CDS_Stack();
  CDS_Stack(const CDS_Stack&) = delete;
  CDS_Stack& operator=(const CDS_Stack&) = delete;

  void Push(const RValue* value);
  // Hands the top item (with its reference) to *out; false when empty.
  bool Pop(RValue* out);
  RValue* Top() const { return count_ > 0 ? &items_[count_ - 1] : nullptr; }
  // Item i counted from the bottom; null outside 0 to count - 1.
  const RValue* Item(int32_t i) const { return i >= 0 && i < count_ ? &items_[i] : nullptr; }
  // Replaces item i (from the bottom) by the store protocol; false outside 0 to count - 1.
  bool StoreAt(int32_t i, const RValue* value);
  int32_t Size() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  void Copy(const CDS_Stack* source);
  void Clear();

  char* WriteToText() const;
  bool ReadFromText(const char* text, bool legacy);
  void GCMarkValues(VxObjectBase* by) const;
  DS_GCProxy* Proxy() const { return proxy_; }

 private:
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  RValue* items_ = nullptr;
  DS_GCProxy* proxy_ = nullptr;
};
