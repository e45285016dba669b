/*
 * Gives each exception object its own reference to the thrown value and drops it without throwing,
 * since the destructor can run during stack unwinding.
 */
#include "runner/value/heap/vx_exception.h"

#include "runner/value/heap/rvalue_copy.h"

VxBWSException::VxBWSException(const RValue& thrown) { bw::RValue_CopyInit(&value_, &thrown); }

VxBWSException::VxBWSException(const VxBWSException& other) { bw::RValue_CopyInit(&value_, &other.value_); }

VxBWSException& VxBWSException::operator=(const VxBWSException& other) {
  bw::RValue_Assign(&value_, &other.value_);
  return *this;
}

VxBWSException::~VxBWSException() { bw::RValue_ReleaseIfRefNoThrow(&value_); }
