#pragma once
// Test support for the variable tables: a freshly registered table for each test and a way to
// run code that reports a runtime error and capture the report's text. The world of rooms and
// instances is runner/instance/instance_world_test_support.h.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runner/value/builtin_variable_state.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/globals.h"
#include "runner/value/script_array.h"
#include "runner/value/variable_access.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_exception.h"
#include "runner/value/vx_object.h"
#include "runner/value/runtime_error.h"
#include "runner/value/shared_string.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/rvalue_convert.h"

namespace bw::registries_test {

// Runs `body` and returns the text of the runtime error it raised, "" when it raised none.
inline std::string RaisedError(const std::function<void()>& body) {
  try {
    body();
  } catch (const VxBWSException& e) {
    const RValue& v = e.Value();
    if (v.Kind() == KIND_STRING && v.str != nullptr) return v.str->text;
    if (v.Kind() == KIND_OBJECT && v.obj != nullptr) {
      for (const char* member : {"message", "longMessage"}) {
        RValue* slot = VxObjectBase::FindSlotByName(v.obj, member);
        if (slot != nullptr && slot->Kind() == KIND_STRING && slot->str != nullptr)
          return slot->str->text;
      }
    }
    return "<error without text>";
  }
  return "";
}

inline RValue Real(double v) {
  RValue r;
  r.real = v;
  r.flags = 0;
  r.kind = KIND_REAL;
  return r;
}

inline RValue Unset() {
  RValue r;
  r.i64 = 0;
  r.flags = 0;
  r.kind = KIND_UNSET;
  return r;
}

// A freshly registered variable table (built-in variables, globals and names) for every test.
class Registries : public ::testing::Test {
 protected:
  void SetUp() override {
    VariableTable_Init();
    Variable_Global_Init();
    Variable_InitNameTables(0, 0);
    ArrayIndexError.raised = false;
    VariableTargetNotFound = false;
  }
  void TearDown() override {
    SetErrorReportingSuppressed(false);
    BuiltinVariable_ClearTable();
  }

  int32_t Id(const char* name) { return BuiltinVariable_Find(name); }
};

}  // namespace bw::registries_test
