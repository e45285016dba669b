#pragma once
// Test support for the miscellaneous group: a world of rooms, objects and instances over fresh
// variable tables, with the group registered, and calls by name through the built-in table as
// compiled code makes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/builtins/misc_group_register.h"
#include <memory>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/runtime_error.h"
#include "runner/value/script_array.h"
#include "runner/value/variable_access.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/entry_points.h"
#include "runner/value/function_registry.h"
#include "runner/value/globals.h"
#include "runner/value/object_convert.h"
#include "runner/value/runtime_hooks.h"

namespace bw::misc_test {

using testing_io::CallResult;
using testing_io::Num;
using testing_io::Str;
using testing_io::Undef;

inline std::vector<std::string>& MainLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline std::string& DebugText() {
  static std::string text;
  return text;
}

// The id a name has in the built-in table.
inline int IdOf(const char* name) {
  int id = -1;
  Function_Find(name, &id);
  return id;
}

// Calls a built-in by its table id with the arguments (released afterwards); the result and the
// text of a reported runtime error.
inline CallResult CallNamed(const char* name, std::vector<RValue> args, CInstance* self = nullptr,
                            CInstance* other = nullptr) {
  CallResult out;
  out.value.flags = 0;
  InitUndefined(&out.value);
  const int id = IdOf(name);
  EXPECT_GE(id, 0) << name;
  std::vector<RValue*> pointers;
  for (RValue& a : args) pointers.push_back(&a);
  try {
    Builtin_Call(self, other, out.value, static_cast<int>(args.size()), id, pointers.data());
  } catch (const VxBWSException& e) {
    out.error = testing_io::ThrownMessage(e.Value());
  }
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  return out;
}

// A value that owns a reference for the length of a test.
struct Held {
  RValue v;
  explicit Held(CallResult r) : v(r.value) {}
  explicit Held(RValue r) : v(r) {}
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { RValue_ReleaseIfRef(&v); }
  RValue Copy() const {
    RValue c;
    RValue_CopyInit(&c, &v);
    return c;
  }
};

inline RValue NewStruct() {
  RValue v;
  v.flags = 0;
  InitUndefined(&v);
  RValue_InitNewObject(&v);
  return v;
}

inline RValue ObjectValue(VxObjectBase* o) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = o;
  return v;
}

inline std::string TextOf(const RValue& v) {
  const char* t = StringText(&v);
  return t != nullptr ? t : "<not a string>";
}

// The miscellaneous group registered over a world of one current room, its object types and
// instances, with fresh built-in variable tables and a global object; the consoles captured.
// The variable names stay those of the whole run: the shared prototypes made by earlier tests
// keep members under the ids of their names.
class MiscWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    VariableTable_Init();
    Variable_Global_Init();
    ArrayIndexError.raised = false;
    VariableTargetNotFound = false;
    room_ = std::make_unique<CRoom>();
    g_currentRoom = room_.get();
    savedGlobal_ = g_globalObject;
    global_ = new VxObjectBase(3, KIND_UNSET);
    g_globalObject = global_;
    Function_Clear();
    MiscFunctions_Register();
    savedMain_ = Runtime_Hooks().mainConsoleWrite;
    savedDebug_ = Runtime_Hooks().debugConsoleWrite;
    MainLines().clear();
    DebugText().clear();
    Runtime_Hooks().mainConsoleWrite = [](const char* t) { MainLines().push_back(t); };
    Runtime_Hooks().debugConsoleWrite = [](const char* t) { DebugText() += t; };
  }
  void TearDown() override {
    Runtime_Hooks().mainConsoleWrite = savedMain_;
    Runtime_Hooks().debugConsoleWrite = savedDebug_;
    Function_Clear();
    g_globalObject = savedGlobal_;
    delete global_;
    // The room lets go of the instances before they go.
    room_->firstActive = room_->lastActive = nullptr;
    room_->instanceCount = 0;
    for (CInstance* i : instances_) delete i;
    instances_.clear();
    ObjectTable_Clear();
    InstanceIdMap_TakeAll();
    g_currentRoom = nullptr;
    SetErrorReportingSuppressed(false);
    BuiltinVariable_ClearTable();
  }

  ObjectAsset* AddObject(int32_t index, const char* name) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    ObjectAsset* o = objects_.back().get();
    o->index = index;
    o->name = name;
    ObjectTable_Put(o);
    return o;
  }
  // A live instance of `object` at the end of the room list.
  CInstance* AddInstance(ObjectAsset* object, int32_t id) {
    auto* inst = new CInstance(0, 0, id, object->index, true);
    instances_.push_back(inst);
    InstanceIdMap_Add(id, inst);
    CInstance** tail = &room_->firstActive;
    while (*tail != nullptr) tail = &(*tail)->roomNext;
    *tail = inst;
    ++room_->instanceCount;
    return inst;
  }

  std::unique_ptr<CRoom> room_;
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<CInstance*> instances_;

 private:
  VxObjectBase* global_ = nullptr;
  VxObjectBase* savedGlobal_ = nullptr;
  void (*savedMain_)(const char*) = nullptr;
  void (*savedDebug_)(const char*) = nullptr;
};

}  // namespace bw::misc_test
