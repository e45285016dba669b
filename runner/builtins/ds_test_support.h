/*
 * Gives container tests a known start and a way to read console output. SetUp saves the two
 * console hooks and replaces them with lambdas that append to global strings, and TearDown puts
 * the saved hooks back. The free functions build a reference value, take its index out again and
 * turn a string value into text for comparison.
 */
#pragma once
// Test support for the containers: a fixture that starts and ends each test with empty tables,
// the ds precision at its start value and the consoles captured.

#include <gtest/gtest.h>

#include <string>

#include "runner/builtins/ds_builtins.h"
#include "runner/ds/ds_grid_checks.h"
#include "runner/ds/ds_store.h"
#include "runner/ds/ds_tables.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/runtime_hooks.h"

namespace bw::ds_testing {

using testing_io::Call;
using testing_io::Invoke;
using testing_io::Num;
using testing_io::Str;
using testing_io::Undef;

inline std::string g_mainConsole;
inline std::string g_debugConsole;

class DsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ds_FreeAll();
    Ds_SetPrecision(1e-8);
    DsGrid_SelectAccessors(true);
    savedMain_ = Runtime_Hooks().mainConsoleWrite;
    savedDebug_ = Runtime_Hooks().debugConsoleWrite;
    g_mainConsole.clear();
    g_debugConsole.clear();
    // The hook is a plain function pointer, so the lambda can't capture the fixture and writes to
    // a global instead.
    Runtime_Hooks().mainConsoleWrite = [](const char* t) { g_mainConsole += t; };
    Runtime_Hooks().debugConsoleWrite = [](const char* t) { g_debugConsole += t; };
  }
  void TearDown() override {
    Ds_FreeAll();
    Ds_SetPrecision(1e-8);
    Runtime_Hooks().mainConsoleWrite = savedMain_;
    Runtime_Hooks().debugConsoleWrite = savedDebug_;
  }

 private:
  void (*savedMain_)(const char*) = nullptr;
  void (*savedDebug_)(const char*) = nullptr;
};

inline RValue Ref(uint32_t code, int32_t index) {
  RValue r;
  r.flags = 0;
  InitRef(&r, code, index);
  return r;
}

// The index is the low half of the 64-bit value. The cast restores the sign, so 0xffffffff reads
// as -1.
inline int32_t IndexOf(const RValue& ref) { return static_cast<int32_t>(ref.i64 & 0xffffffff); }

inline std::string Text(const RValue& v) {
  const char* t = StringText(&v);
  // The placeholder makes a value of another kind fail a comparison instead of building a string
  // from null.
  return t != nullptr ? t : "<not a string>";
}

}  // namespace bw::ds_testing
