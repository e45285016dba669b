/*
 * Makes structs, methods and locals objects, and hands out the static struct of a script.
 * Script_GetStatics creates that struct through Prototype_Create on the first request, stores it
 * on the script record or code unit, and remembers it by script number, so Value_StaticsForgetAll
 * must run when the records go. A method made from a compiled routine is also given the statics of
 * the script that routine belongs to.
 */
#include "runner/value/objects/struct_making.h"

#include <unordered_map>

#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/scripts.h"

namespace bw {
namespace {

// Script number -> static struct; a miss (null included) is remembered.
std::unordered_map<int32_t, VxObjectBase*> g_statics;

// The slot count new structs start with, the one every instance records.
uint32_t InstanceVariableCount() { return bw::g_instanceVariableCount; }

}  // namespace

void Value_StaticsForgetAll() { g_statics.clear(); }

// The first unit of the global list with that index.
CCode* Value_CodeListFindByIndex(int32_t index) {
  for (CCode* unit = Value_CodeListHead(); unit != nullptr; unit = unit->next)
    if (unit->index == index) return unit;
  return nullptr;
}
}  // namespace bw

// Id 100007 becomes number 7, tried as a script slot first and then as a code unit's index; an id
// below 100000 has no statics.
VxObjectBase* bw::Script_GetStatics(int functionId) {
  using bw::g_statics;
  if (functionId < 100000) return nullptr;
  const int32_t number = functionId - 100000;
  auto it = g_statics.find(number);
  if (it != g_statics.end()) return it->second;
  VxObjectBase* statics = nullptr;
  if (CScript* s = Script_Get(number)) {
    // The record keeps the struct, so after the cache is cleared a surviving record still answers
    // with the same one.
    if (s->statics == nullptr) s->statics = Prototype_Create();
    statics = s->statics;
  } else if (CCode* unit = bw::Value_CodeListFindByIndex(number)) {
    VxObjectBase*& unitStatics = unit->statics;
    if (unitStatics == nullptr) unitStatics = Prototype_Create();
    statics = unitStatics;
  }
  g_statics.emplace(number, statics);
  return statics;
}

VxObjectBase* bw::Prototype_Create() {
  VxObjectBase* objectPrototype = ObjectPrototype_Create();
  RValue v;
  bw::RValue_InitNewStruct(&v);
  VxObjectBase* p = v.obj;
  p->flags |= VXOBJ_EXTENSIBLE;
  p->className = "[[Method]]";
  p->prototype = objectPrototype;
  // The collector has to be told of the reference just stored in p.
  bw::GC_WriteBarrier(p, objectPrototype);
  bw::Value_ObjectSetDefaultHooks(p);
  bw::GlobalObjectContainer_Add(p);
  return p;
}

VxObjectBase* bw::Value_NewStructObject() {
  return VxObjectBase_AllocPooled(bw::InstanceVariableCount(), KIND_UNSET, OBJECT_KIND_STRUCT);
}

void bw::RValue_InitNewMethod(RValue* v) {
  v->obj = new CScriptRef(bw::InstanceVariableCount(), KIND_UNSET);
  v->kind = KIND_OBJECT;
}

void bw::Method_CreateFromRoutine(RValue* v, CompiledRoutine routine, VxObjectBase* self) {
  RValue_InitNewMethod(v);
  CScriptRef* method = static_cast<CScriptRef*>(v->obj);
  if (self != nullptr) {
    method->boundSelf.obj = self;
    method->boundSelf.flags = 0;
    method->boundSelf.kind = KIND_OBJECT;
    bw::GC_WriteBarrier(method, self);
  }
  method->compiled = routine;
  CScript* s = Script_FindByRoutine(routine);
  // A routine that belongs to no script still makes a method, only without statics.
  if (s == nullptr) return;
  bw::Value_MethodTakeScriptStatics(method, s);
}

RValue* bw::RValue_InitMethod(RValue* v, CompiledRoutine routine, VxObjectBase* self) {
  Method_CreateFromRoutine(v, routine, self);
  return v;
}

// A call without locals gets null, so callers must test for it before use.
VxObjectBase* bw::Locals_Create(int n) {
  if (n <= 0) return nullptr;
  VxObjectBase* locals = bw::VxObjectBase_AllocPooled(uint32_t(n), KIND_UNSET, OBJECT_KIND_STRUCT);
  locals->className = "Locals";
  locals->prototype = nullptr;
  return locals;
}
