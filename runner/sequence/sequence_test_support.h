/*
 * Gives sequence tests a fixture that begins and ends with the curve and sequence tables reset and
 * gathers console output in two static strings. SetUp saves the console hooks before it replaces
 * them and TearDown puts them back. The property helpers look a name up through Slot, then read or
 * write inside ReportedError, so a script error comes back as text to compare.
 */
#pragma once
// Test support for the sequence objects: property access as compiled code does it (through the
// accessor in the object's prototype, or an own member), the reported error, arrays of values,
// and the lines written to the main console.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/array_access.h"
#include "runner/value/gc.h"
#include "runner/value/code_test_fixture.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/script_array.h"
#include "runner/value/variable_names.h"

namespace bw::sequence_test {

class SequenceTest : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    AnimCurve_DestroyAll();
    SequenceTable_Reset();
    // The strings are static and outlive a test, so text left by the one before is dropped before
    // the hooks start to append.
    Console().clear();
    DebugConsole().clear();
    savedConsole_ = Runtime_Hooks().mainConsoleWrite;
    // The hook is a plain function pointer, so the lambda can capture nothing and has to reach its
    // text through the static Console().
    Runtime_Hooks().mainConsoleWrite = [](const char* text) { Console() += text; };
    savedDebug_ = Runtime_Hooks().debugConsoleWrite;
    Runtime_Hooks().debugConsoleWrite = [](const char* text) { DebugConsole() += text; };
  }
  void TearDown() override {
    Runtime_Hooks().mainConsoleWrite = savedConsole_;
    Runtime_Hooks().debugConsoleWrite = savedDebug_;
    AnimCurve_DestroyAll();
    SequenceTable_Reset();
    CodeTest::TearDown();
  }
  static std::string& Console() {
    static std::string text;
    return text;
  }
  static std::string& DebugConsole() {
    static std::string text;
    return text;
  }

  // An own member hides a prototype accessor of the same name. Null means that neither the object
  // nor its direct prototype has the name.
  static RValue* Slot(VxObjectBase* o, const char* name) {
    const int32_t id = Variable_GetOrAddId(name);
    if (RValue* own = o->FindMapSlot(id)) return own;
    return o->prototype != nullptr ? o->prototype->FindMapSlot(id) : nullptr;
  }
  // Reads the property (index ARRAY_INDEX_NONE for the whole); the error text goes to *error.
  static RValue Get(VxObjectBase* o, const char* name, int32_t index = ARRAY_INDEX_NONE,
                    std::string* error = nullptr) {
    RValue out = Undefined();
    RValue* slot = Slot(o, name);
    EXPECT_NE(slot, nullptr) << name;
    const std::string e = code_test::ReportedError([&] { RValue_CopyOrGetProperty(&out, slot, o, index); });
    if (error != nullptr) *error = e;
    return out;
  }
  // Writes the property; gives the reported error ("<none>").
  static std::string Set(VxObjectBase* o, const char* name, const RValue& value,
                         int32_t index = ARRAY_INDEX_NONE) {
    RValue* slot = Slot(o, name);
    EXPECT_NE(slot, nullptr) << name;
    return code_test::ReportedError([&] { RValue_AssignOrSetProperty(slot, &value, o, index); });
  }
  // The value read is released here because the caller gets only the text.
  static std::string GetError(VxObjectBase* o, const char* name, int32_t index) {
    std::string e;
    RValue v = Get(o, name, index, &e);
    RValue_ReleaseIfRef(&v);
    return e;
  }
  static double Number(VxObjectBase* o, const char* name) {
    RValue v = Get(o, name);
    EXPECT_TRUE(v.Kind() == KIND_REAL) << name;
    return v.real;
  }
  static RValue Object(VxObjectBase* o) {
    RValue v = Undefined();
    v.obj = o;
    v.kind = KIND_OBJECT;
    return v;
  }
  static RValue ArrayOf(const std::vector<RValue>& items) {
    RValue v = Undefined();
    v.arr = ScriptArray_Create();
    v.kind = KIND_ARRAY;
    ScriptArrayResize(v.arr, static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
      RValue_CopyInit(&v.arr->elements[i], &items[i]);
      // The array now refers to the object, so the collector is told of the new link from the
      // array's owner.
      if (items[i].Kind() == KIND_OBJECT) GC_WriteBarrier(v.arr->owner, items[i].obj);
    }
    return v;
  }
  // The objects of an array value, in order.
  static std::vector<VxObjectBase*> Objects(const RValue& v) {
    // A value that is no array gives an empty list. The elements must be objects, since obj is
    // read without a look at their kind.
    std::vector<VxObjectBase*> out;
    if (v.Kind() != KIND_ARRAY) return out;
    for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].obj);
    return out;
  }

 private:
  void (*savedConsole_)(const char*) = nullptr;
  void (*savedDebug_)(const char*) = nullptr;
};

}  // namespace bw::sequence_test
