#include "runner/value/objects/error_objects.h"

#include "runner/value/objects/struct_making.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/vx_object.h"

void bw::ErrorObject_Create(const char* typeName, VxObjectBase* prototype, RValue* out, int argc,
                                 RValue* args) {
  const std::string message = argc > 0 ? bw::Value_Text(args[0]) : std::string();
  RValue_InitNewObject(out);
  VxObjectBase* error = out->obj;
  error->prototype = prototype;
  if (prototype != nullptr) bw::GC_WriteBarrier(error, prototype);
  error->flags |= VXOBJ_EXTENSIBLE;
  error->className = "Error";
  const uint32_t attributes = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
  error->SetString("message", message.c_str(), attributes);
  error->SetString("name", typeName, attributes);
  error->SetString("callstack", "", attributes);

  RValue holder;
  bw::RValue_InitNewStruct(&holder);
  VxObjectBase* constructorHolder = holder.obj;
  constructorHolder->SetObject("constructor", error, PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
  constructorHolder->prototype = ObjectPrototype_Create();
  bw::GC_WriteBarrier(constructorHolder, constructorHolder->prototype);
  RValue* first = error->GetOwnSlot(0);
  bw::RValue_ReleaseIfRef(first);
  first->obj = constructorHolder;
  first->flags = PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
  first->kind = KIND_OBJECT;
  bw::GC_WriteBarrier(error, constructorHolder);
}
