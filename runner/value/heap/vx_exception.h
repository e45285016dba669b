#pragma once
// VxBWSException: the C++ exception that carries a thrown script value or a runtime error to script
// try/catch and to the frame. It holds one RValue (with its reference): a runtime error throws a
// struct of class "VxBWSException" whose members include "longMessage" and "stacktrace"; the script
// `throw` carries whatever value was thrown.

#include "runner/value/heap/rvalue.h"

class VxBWSException {
 public:
  // Takes a reference to `thrown`.
  explicit VxBWSException(const RValue& thrown);
  VxBWSException(const VxBWSException& other);
  VxBWSException& operator=(const VxBWSException& other);
  ~VxBWSException();

  const RValue& Value() const { return value_; }

 private:
  RValue value_;
};
