#include "runner/value/heap/rvalue_copy_shared.h"

#include "runner/value/heap/rvalue_copy.h"

void bw::RValue_CopyShared(RValue* result, const RValue* value) {
  if (result == value) return;
  // value may live inside what result holds: keep it until the copy holds its own reference.
  RValue keep;
  bw::RValue_CopyInit(&keep, value);
  bw::RValue_ReleaseIfRef(result);
  *result = keep;
}
