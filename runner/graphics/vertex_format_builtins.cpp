// The vertex format built-ins: begin, the element adds, end, delete and the description.

#include <memory>

#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_format.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
// The header does not declare these two; they are defined in vertex_format.cpp and the signatures
// have to match.
void Graphics_VertexFormatInsert(std::unique_ptr<VertexFormat> format);
bool Graphics_VertexFormatRemove(uint32_t id);

namespace {

// The format under construction and the next element bit (0 after 32 elements).
std::unique_ptr<VertexFormat> g_building;
uint32_t g_nextBit = 0;
// Low bits of the next id: the first format gets 0x1000000, the second 0x1000001.
uint32_t g_counter = 0;

void Begin() {
  g_building = std::make_unique<VertexFormat>();
  g_nextBit = 1;
}

// Needs a started format and room for one more element; the callers see to both, which keeps
// elementCount within the 32 slots. Offsets are packed without padding: a 3D position, a colour
// and a texture coordinate land at 0, 12 and 16, giving stride 24, elementMask 7 and usageMask
// 0x16.
void Add(int32_t type, int32_t usage) {
  VertexFormat& f = *g_building;
  const int32_t offset = f.stride;
  f.elements[f.elementCount++] = {offset, type, usage, g_nextBit};
  f.elementMask |= g_nextBit;
  f.stride = offset + Graphics_VertexFormatElementSize(type);
  f.usageMask |= 1u << usage;
  // The shift after the 32nd element pushes the bit out of the word and leaves 0, which FixedAdd
  // takes as full.
  g_nextBit <<= 1;
}

// Moving g_building out leaves it null, and that is what lets the next begin succeed. Needs a
// started format.
uint32_t VertexFormatEnd() {
  std::unique_ptr<VertexFormat> f = std::move(g_building);
  f->id = g_counter++ | kVertexFormatIdBit;
  for (int32_t i = 0; i < f->elementCount; ++i) {
    int32_t index = 0;
    // Counts the earlier elements of the same usage: usages 4, 2, 4 get the indices 0, 0, 1.
    for (int32_t j = 0; j < i; ++j) index += f->elements[j].usage == f->elements[i].usage;
    f->inputs[i] = {f->elements[i].usage, index, f->elements[i].offset};
  }
  // Read before the move below, after which f is null.
  const uint32_t id = f->id;
  Graphics_VertexFormatInsert(std::move(f));
  g_nextBit = 0;
  return id;
}

// A fixed add with its two messages.
void FixedAdd(const char* name, int32_t type, int32_t usage) {
  if (!g_building) {
    Runtime_ReportError("%s(): haven't started a new format.", name);
    return;
  }
  if (g_nextBit == 0) {
    Runtime_ReportError("%s(): Too many elements", name);
    return;
  }
  Add(type, usage);
}

}  // namespace
// A script may be halfway through its own format, so that one and its next bit are set aside and
// put back afterwards. Elements beyond the 32nd are dropped without a message.
uint32_t Graphics_VertexFormatMake(const int32_t* types, const int32_t* usages, int32_t count) {
  auto saved = std::move(g_building);
  const uint32_t savedBit = g_nextBit;
  Begin();
  for (int32_t i = 0; i < count && i < 32; ++i) Add(types[i], usages[i]);
  const uint32_t id = VertexFormatEnd();
  g_building = std::move(saved);
  g_nextBit = savedBit;
  return id;
}

// The result is -1 on success too, so it does not tell a script whether the format was started.
void F_VertexFormatBegin(RValue& result, CInstance*, CInstance*, int argc, RValue*) {
  RValue_InitReal(&result, -1);
  if (argc != 0) {
    Runtime_ReportError("vertex_format_begin(): Illegal argument count");
    return;
  }
  if (g_building) {
    Runtime_ReportError("vertex_format_begin(): Can't start a new format, still creating another one.");
    return;
  }
  Begin();
}

void F_VertexFormatAddPosition(RValue&, CInstance*, CInstance*, int, RValue*) {
  FixedAdd("vertex_format_add_position", 2, 1);
}
void F_VertexFormatAddPosition3D(RValue&, CInstance*, CInstance*, int, RValue*) {
  FixedAdd("vertex_format_add_position_3d", 3, 1);
}
void F_VertexFormatAddColour(RValue&, CInstance*, CInstance*, int, RValue*) {
  FixedAdd("vertex_format_add_colour", 5, 2);
}
void F_VertexFormatAddNormal(RValue&, CInstance*, CInstance*, int, RValue*) {
  FixedAdd("vertex_format_add_normal", 3, 3);
}
void F_VertexFormatAddTexcoord(RValue&, CInstance*, CInstance*, int, RValue*) {
  FixedAdd("vertex_format_add_textcoord", 2, 4);
}

// Type and usage are checked before FixedAdd looks for a started format, so a bad type is reported
// first even when nothing was begun. The usage limit also keeps the shift in Add inside 32 bits.
void F_VertexFormatAddCustom(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t type = Arg_GetInt32(args, 0);
  int32_t usage = Arg_GetInt32(args, 1);
  if (type < 1 || type > 6) {
    Runtime_ReportError("vertex_format_add_custom(): illegal types");
    return;
  }
  if (usage < 1 || usage > 14) {
    Runtime_ReportError("vertex_format_add_custom(): illegal usage");
    return;
  }
  // Usages 5 and 6 are stored as 4 and share its numbering: adding 4 and then 5 gives the input
  // indices 0 and 1.
  if (usage == 5 || usage == 6) usage = 4;
  // No message is defined for these; the siblings' texts name what went wrong.
  FixedAdd("vertex_format_add_custom", type, usage);
}

void F_VertexFormatEnd(RValue& result, CInstance*, CInstance*, int, RValue*) {
  if (!g_building) {
    Runtime_ReportError("vertex_format_end(): Can't end format, you haven't started one yet.");
    return;
  }
  const uint32_t id = VertexFormatEnd();
  Value_InitRef(&result, bw::kHandleVertexFormat, static_cast<int32_t>(id));
}

// The batch is flushed while the format still exists, because removal destroys the record and ends
// every pointer got from VertexFormat_Get. An id that is not in the table is ignored.
void F_VertexFormatDelete(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const uint32_t id = static_cast<uint32_t>(Arg_GetHandle(args, 0, bw::kHandleVertexFormat, true));
  Graphics::FlushBatch();
  Graphics_VertexFormatRemove(id);
}

// Builds a struct with the stride, the element count and an array of one struct per element. An
// unknown id leaves the result as it came in.
void F_VertexFormatGetInfo(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const uint32_t id = static_cast<uint32_t>(Arg_GetHandle(args, 0, bw::kHandleVertexFormat, true));
  const VertexFormat* f = VertexFormat_Get(id);
  if (f == nullptr) return;
  RValue info;
  info.flags = 0;
  RValue_InitNewStruct(&info);
  bw::Struct_InitPlain(info.obj);
  // Until it is returned, the struct is held only by this local, so it stays rooted through the
  // allocations below; the pop has to match this push.
  GCRoots_Push(info.obj);
  info.obj->SetReal("stride", f->stride, 0);
  info.obj->SetReal("num_elements", f->elementCount, 0);
  RValue elements;
  elements.flags = 0;
  bw::Value_InitUndefined(&elements);
  ScriptArray* a = Value_ResultSetNewArray(elements, f->elementCount);
  VxObjectBase::SetValue(info.obj, "elements", &elements, 0);
  // The loop goes on filling the array through a after this release, so it relies on the struct's
  // member holding that same array.
  RValue_ReleaseIfRef(&elements);
  for (int32_t i = 0; i < f->elementCount; ++i) {
    RValue& e = a->elements[i];
    RValue_InitNewStruct(&e);
    bw::Struct_InitPlain(e.obj);
    e.obj->SetReal("usage", f->elements[i].usage, 0);
    e.obj->SetReal("type", f->elements[i].type, 0);
    e.obj->SetReal("size", Graphics_VertexFormatElementSize(f->elements[i].type), 0);
    e.obj->SetReal("offset", f->elements[i].offset, 0);
  }
  GCRoots_Pop(1);
  result = info;
}

// The colour and texture coordinate adds are each registered under two spellings of one function.
// The last number matches the arguments the function reads.
void Graphics_VertexFormatBuiltinsRegister() {
  Function_Add("vertex_format_begin", &F_VertexFormatBegin, 0);
  Function_Add("vertex_format_add_position", &F_VertexFormatAddPosition, 0);
  Function_Add("vertex_format_add_position_3d", &F_VertexFormatAddPosition3D, 0);
  Function_Add("vertex_format_add_colour", &F_VertexFormatAddColour, 0);
  Function_Add("vertex_format_add_color", &F_VertexFormatAddColour, 0);
  Function_Add("vertex_format_add_normal", &F_VertexFormatAddNormal, 0);
  Function_Add("vertex_format_add_textcoord", &F_VertexFormatAddTexcoord, 0);
  Function_Add("vertex_format_add_texcoord", &F_VertexFormatAddTexcoord, 0);
  Function_Add("vertex_format_add_custom", &F_VertexFormatAddCustom, 2);
  Function_Add("vertex_format_end", &F_VertexFormatEnd, 0);
  Function_Add("vertex_format_delete", &F_VertexFormatDelete, 1);
  Function_Add("vertex_format_get_info", &F_VertexFormatGetInfo, 1);
}

}  // namespace bw
