/*
 * Puts a new global object in place around each test and takes it away afterwards, with short
 * helpers that read and write one global through GlobalVariable_Get and GlobalVariable_Set.
 */
#pragma once
// Test support for the global variables: a global object with three slots, with
// writers and readers of single globals.

#include <gtest/gtest.h>

#include "runner/value/function_registry.h"
#include "runner/value/globals.h"
#include "runner/value/registries_test_support.h"

namespace bw::globals_test {

using bw::registries_test::Unset;

class GlobalsWorld : public bw::registries_test::Registries {
 protected:
  void SetUp() override {
    Registries::SetUp();
    global_ = new VxObjectBase(3, KIND_UNSET);
    bw::g_globalObject = global_;
  }
  void TearDown() override {
    // The shared pointer is cleared before the delete, so nothing can reach the object through it
    // once destruction starts.
    bw::g_globalObject = nullptr;
    delete global_;
    Function_Clear();
    Registries::TearDown();
  }
  static RValue Text(const char* t) {
    RValue v;
    v.flags = 0;
    v.kind = KIND_UNDEFINED;
    RValue_AssignString(&v, t);
    return v;
  }
  RValue Read(int32_t id) {
    RValue out = Unset();
    GlobalVariable_Get(id, ARRAY_INDEX_NONE, &out, false, false);
    return out;
  }
  // The value is released after the set, so a caller hands over its reference and must not use the
  // value again.
  void Write(int32_t id, RValue v, int32_t index = ARRAY_INDEX_NONE) {
    GlobalVariable_Set(id, index, &v);
    RValue_ReleaseIfRef(&v);
  }

  VxObjectBase* global_ = nullptr;
};

}  // namespace bw::globals_test
