#include "runner/value/heap/vx_exception.h"

#include "runner/value/heap/rvalue_copy.h"

VxBWSException::VxBWSException(const RValue& thrown) { bw::Value_CopyInit(&value_, &thrown); }

VxBWSException::VxBWSException(const VxBWSException& other) { bw::Value_CopyInit(&value_, &other.value_); }

VxBWSException& VxBWSException::operator=(const VxBWSException& other) {
  bw::Value_Assign(&value_, &other.value_);
  return *this;
}

VxBWSException::~VxBWSException() { bw::Value_ReleaseIfRefNoThrow(&value_); }
