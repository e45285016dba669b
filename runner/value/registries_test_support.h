#pragma once
// Test support for the variable tables: a small world (a room, object types, instances) and a
// way to run code that reports a runtime error and capture the report's text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/value/builtin_variable_state.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/globals.h"
#include "runner/value/script_array.h"
#include "runner/instance/instance.h"
#include "runner/value/seams_registries.h"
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

// A world of object types and instances in one current room. Every test starts from a freshly
// registered variable table.
class World : public ::testing::Test {
 protected:
  void SetUp() override {
    VariableTable_Init();
    Variable_Global_Init();
    Variable_InitNameTables(0, 0);
    room_ = std::make_unique<CRoom>();
    g_currentRoom = room_.get();
    ArrayIndexError.raised = false;
    VariableTargetNotFound = false;
  }
  void TearDown() override {
    for (CInstance* i : instances_) delete i;
    instances_.clear();
    ObjectTable_Clear();
    InstanceIdMap_TakeAll();
    g_pendingLists.changed.clear();
    g_pendingLists.activation.clear();
    g_depthChangeList.clear();
    g_currentRoom = nullptr;
    SetErrorReportingSuppressed(false);
    BuiltinVariable_ClearTable();
  }

  ObjectAsset* AddObject(int32_t index, const char* name, ObjectAsset* parent = nullptr) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    ObjectAsset* o = objects_.back().get();
    o->index = index;
    o->name = name;
    o->parent = parent;
    o->parentIndex = parent ? parent->index : -1;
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

  int32_t Id(const char* name) { return BuiltinVariable_Find(name); }

  std::unique_ptr<CRoom> room_;
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<CInstance*> instances_;
};

}  // namespace bw::registries_test
