// Native classes: objects of other subsystems (nine-slice data, filter hosts, sequences, audio
// buses and effects) share one script-visible prototype per class, built on first use, whose
// members are native accessors.
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/struct_making.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

// Sets up an object as an instance of a native class and links it to the prototype that all
// objects given the same holder share. The first call with an empty holder builds that prototype,
// gives it one accessor member per table entry and stores it in the holder; later calls skip the
// build and only link. A null holder leaves the object with hooks and a class name but its
// prototype untouched.
void VxObjectBase::InitNativeClass(VxObjectBase** prototypeHolder, const char* classNameArg,
                                   const char* prototypeName, const NativeAccessorEntry* accessors,
                                   int accessorCount) {
  flags |= VXOBJ_EXTENSIBLE;
  getOwnHook = bw::Object_GetOwnDefault;
  putHook = bw::Object_DefineOwnProperty;
  className = classNameArg;
  if (!prototypeHolder) return;
  if (!*prototypeHolder) {
    RValue holder;
    bw::RValue_InitNewStruct(&holder);
    VxObjectBase* proto = holder.obj;
    proto->flags |= VXOBJ_EXTENSIBLE;
    proto->prototype = bw::ObjectPrototype_Create();
    bw::GC_WriteBarrier(proto, proto->prototype);
    proto->className = prototypeName;
    proto->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;
    proto->getOwnHook = bw::Object_GetOwnDefault;
    for (int i = 0; i < accessorCount; ++i) {
      // A name known as a builtin variable keeps its builtin id; other names get an ordinary
      // variable id.
      int32_t id = bw::BuiltinVariable_Find(accessors[i].name);
      if (id < 0) id = bw::Variable_GetOrAddId(accessors[i].name);
      RValue* slot = proto->GetOwnSlot(id);
      slot->i64 = 0;
      slot->flags = 0;
      slot->kind = KIND_UNDEFINED;
      // If no accessor is created, the member stays in place as undefined.
      if (VxObjectBase* accessor = bw::Accessor_Create(nullptr, accessors[i].getter, accessors[i].setter)) {
        slot->obj = accessor;
        slot->kind = KIND_OBJECT;
        bw::GC_WriteBarrier(proto, accessor);
      }
    }
    bw::GlobalObjectContainer_Add(proto);
    *prototypeHolder = proto;
  }
  prototype = *prototypeHolder;
  bw::GC_WriteBarrier(this, prototype);
}
