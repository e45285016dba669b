#pragma once
// Shared fixture of the entry-point, script and object-protocol tests: a global object and the
// global object container the way the loader makes them, a built-in table the test fills, and the
// text of a reported runtime error.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runner/value/entry_points.h"
#include "runner/value/exception_struct.h"
#include "runner/value/function_registry.h"
#include "runner/value/method.h"
#include "runner/value/object_container.h"
#include "runner/value/object_convert.h"
#include "runner/value/script_calls.h"
#include "runner/value/runtime_error.h"
#include "runner/value/globals.h"
#include "runner/value/object_pool.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_exception.h"

namespace bw::code_test {

class CodeTest : public ::testing::Test {
 protected:
  // Every test gets its own global object, container and shared prototypes. None of them is a
  // collector root, so whatever a test leaves behind is reclaimed by the next full collection;
  // the pointers to them are therefore dropped when the test ends.
  void SetUp() override {
    savedGlobal_ = g_globalObject;
    savedContainer_ = g_globalObjectContainer;
    ForgetShared();
    g_globalObjectContainer = new GCObjectContainer();
    g_globalObject = VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
    GlobalObjectContainer_Add(g_globalObject);
    Function_Clear();
    g_pendingNewCount = 0;
    SetErrorReportingSuppressed(false);
  }
  void TearDown() override {
    Function_Clear();
    SetErrorReportingSuppressed(false);
    ForgetShared();
    g_globalObject = savedGlobal_;
    g_globalObjectContainer = savedContainer_;
  }
  static void ForgetShared() {
    MethodPrototype_Forget();
    ObjectPrototype_Forget();
    Statics_ForgetAll();
    ExceptionPrototype_Forget();
    InitUndefined(&g_unhandledExceptionHandler);
  }

  static VxObjectBase* NewStruct() {
    RValue v;
    RValue_InitNewObject(&v);
    return v.obj;
  }
  static RValue Real(double d) {
    RValue v;
    RValue_InitReal(&v, d);
    v.flags = 0;
    return v;
  }
  static RValue Undefined() {
    RValue v;
    InitUndefined(&v);
    v.flags = 0;
    return v;
  }
  static RValue Object(VxObjectBase* obj) {
    RValue v;
    v.obj = obj;
    v.flags = 0;
    v.kind = KIND_OBJECT;
    return v;
  }
  static RValue String(const char* text) {
    RValue v;
    v.flags = 0;
    RValue_InitString(&v, text);
    return v;
  }
  static std::string Text(const RValue& v) { return ValueText(v); }

 private:
  VxObjectBase* savedGlobal_ = nullptr;
  GCObjectContainer* savedContainer_ = nullptr;
};

// Runs fn, expecting a runtime error report; returns its text ("<none>" when nothing was raised).
inline std::string ReportedError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const VxBWSException& e) {
    const RValue& v = e.Value();
    if (const char* t = StringText(&v)) return t;
    if ((v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr) {
      RValue m;
      JS_Get(v.obj, &m, "message");
      return ValueText(m);
    }
    return "<reported>";
  }
  return "<none>";
}

}  // namespace bw::code_test
