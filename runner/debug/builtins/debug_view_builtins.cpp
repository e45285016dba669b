/*
 * Lets scripts build debug views: it turns their arguments into dbgrefs, the handles by which
 * controls name the values they work on, and passes these to the DebugView functions. A script
 * usually makes a dbgref with ref_create and hands it, alone or in an array, to a dbg_ built-in,
 * which adds one control for each valid ref. Built-ins registered with a count of -1 check for
 * their required arguments with HasArguments first, then read the optional ones with a default.
 * Views and sections travel back to the script as plain pointers.
 */
#include "runner/debug/builtins/debug_view_builtins.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/debug/overlay/overlay_host.h"
#include "runner/debug/windows/debug_view_model.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// The number for the next hidden global. FunctionRef raises it each time it stores a callable
// value, so that two buttons do not share a variable.
int32_t g_hiddenGlobals = 0;

// The variadic built-ins read their leading arguments without a default: fewer is reported
// rather than read past the arguments given.
bool HasArguments(int argc, int needed, const char* name) {
  if (argc >= needed) return true;
  Runtime_ReportError("incorrect number of arguments to %s", name);
  return false;
}

// Undefined counts as absent, so a script can skip one optional argument and still give a later
// one.
bool DebugViewPresent(int argc, const RValue* args, int i) {
  return i < argc && (args[i].kind & KIND_MASK) != KIND_UNDEFINED;
}

bool IsRef(const RValue* v) { return (v->kind & KIND_MASK) == KIND_REF; }
// The kind is tested first because i64 holds a type code and index only when the value is a ref.
bool IsDbgRef(const RValue* v) { return IsRef(v) && Value_RefTypeCode(v->i64) == kHandleDbgRef; }
bool IsArray(const RValue* v) { return (v->kind & KIND_MASK) == KIND_ARRAY && v->arr != nullptr; }

// A dbgref argument, checked against the table (a bad one is reported by the reader).
int32_t RefArg(const RValue* args, int i) {
  return Arg_GetHandleInRange(args, i, kHandleDbgRef, Debug_DbgRefCount(), nullptr, false, false);
}

// A dbgref element of an array: one that is not a valid dbgref gets no control (-1).
int32_t RefElement(const RValue* v) {
  if (!IsDbgRef(v)) return -1;
  const int32_t index = Value_RefIndex(v->i64);
  return index >= 0 && index < Debug_DbgRefCount() ? index : -1;
}

// The refs of an argument that is a dbgref or an array of them.
std::vector<int32_t> RefsOf(const RValue* args, int i) {
  // Array elements that are no valid dbgref are left out, and the later ones move up: dbgref 4, a
  // number and dbgref 9 give {4, 9}. A single argument goes through RefArg instead, which reports
  // a bad one.
  std::vector<int32_t> refs;
  if (IsArray(&args[i])) {
    const ScriptArray* a = args[i].arr;
    for (int32_t e = 0; e < a->length; ++e) {
      const int32_t r = RefElement(&a->elements[e]);
      if (r >= 0) refs.push_back(r);
    }
  } else {
    refs.push_back(RefArg(args, i));
  }
  return refs;
}

// An optional text argument; null when absent or undefined.
const char* OptionalText(int argc, const RValue* args, int i) {
  return DebugViewPresent(argc, args, i) ? Arg_GetString(args, i) : nullptr;
}

int32_t OptionalInt(int argc, const RValue* args, int i, int32_t fallback) {
  return DebugViewPresent(argc, args, i) ? Arg_GetInt32(args, i) : fallback;
}

double OptionalReal(int argc, const RValue* args, int i, double fallback) {
  return DebugViewPresent(argc, args, i) ? Arg_GetReal(args, i) : fallback;
}

// The function argument of the buttons: a dbgref as is, or a callable value stored in a new
// hidden global that a new dbgref names; -1 adds no control.
int32_t FunctionRef(RValue* args, int i, const char* notFunction) {
  RValue* v = &args[i];
  const uint32_t kind = v->kind & KIND_MASK;
  // A script handle is a function and goes on below. Any other ref must be a dbgref, and RefArg
  // reports it if it is not.
  if (kind == KIND_REF && Value_RefTypeCode(v->i64) != kHandleScript) return RefArg(args, i);
  const bool functionKind = kind == KIND_REAL || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_REF ||
                            (kind == KIND_OBJECT && v->obj != nullptr && v->obj->objectKind == OBJECT_KIND_METHOD);
  // A kind that cannot be a function ends here without a message; a kind that can, but whose value
  // is not callable, is reported with the caller's text.
  if (!functionKind) return -1;
  if (!RValue_IsCallableRef(v)) {
    Runtime_ReportError("%s", notFunction);
    return -1;
  }
  // The longest name takes 22 bytes: 8 before the number, up to 11 for it, 2 after it and the
  // closing zero.
  char name[32];
  std::snprintf(name, sizeof name, "@@DbgRef%d@@", int(g_hiddenGlobals++));
  const int32_t id = Variable_GetOrAddId(name);
  // The value is stored on the global object so that the dbgref can find it by object and id after
  // the script's argument is gone. The variable setters refuse names that start with @@, which
  // keeps scripts from using this one by name.
  Variable_SetOnObject(Value_GlobalObject(), id, ARRAY_INDEX_NONE, v);
  return DbgRef_CreateRoot(name, Value_GlobalObject(), id, kDbgRefNoIndex);
}

using PerRefAdder = void (*)(const char* label, int32_t ref);

// Expects the dbgref or array first and an optional label second. Each control made from one array
// gets the same label, null if none was given.
void AddPerRef(int argc, RValue* args, PerRefAdder add) {
  const std::vector<int32_t> refs = RefsOf(args, 0);
  const char* label = OptionalText(argc, args, 1);
  for (int32_t r : refs) add(label, r);
}

// The slider family: dbgref or array, [minimum], [maximum], [label], [step -1].
void AddSliders(int argc, RValue* args, bool integers) {
  const std::vector<int32_t> refs = RefsOf(args, 0);
  const double minimum = OptionalReal(argc, args, 1, DBL_MIN);
  const double maximum = OptionalReal(argc, args, 2, DBL_MAX);
  const char* label = OptionalText(argc, args, 3);
  const double step = OptionalReal(argc, args, 4, -1);
  for (int32_t r : refs) {
    if (integers) DebugView_AddSliderInt(label, r, minimum, maximum, step);
    else DebugView_AddSlider(label, r, minimum, maximum, step);
  }
}

void PointerResult(RValue& result, void* p) {
  // Whatever the result held is released before its fields are overwritten, or its reference would
  // be lost.
  RValue_ReleaseIfRef(&result);
  result.kind = KIND_PTR;
  result.flags = 0;
  result.ptr = p;
}

bool IsPointer(const RValue* v) { return (v->kind & KIND_MASK) == KIND_PTR; }

void BoolResult(RValue& result, bool b) {
  RValue_ReleaseIfRef(&result);
  result.kind = KIND_BOOL;
  result.flags = 0;
  // A bool is kept in the real field, as 1.0 or 0.0.
  result.real = b ? 1.0 : 0.0;
}

}  // namespace
}  // namespace bw

void dbg_view(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 2, "dbg_view")) return;
  const char* name = bw::Arg_GetString(args, 0);
  const bool visible = bw::Arg_GetBool(args, 1);
  const int32_t x = bw::OptionalInt(argc, args, 2, -1);
  const int32_t y = bw::OptionalInt(argc, args, 3, -1);
  const int32_t width = bw::OptionalInt(argc, args, 4, 500);
  const int32_t height = bw::OptionalInt(argc, args, 5, 400);
  bw::PointerResult(result, bw::DebugView_AddView(name, visible, x, y, width, height));
}

void dbg_view_delete(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Anything but a pointer is ignored. args[0] is read without a count check, relying on the
  // registration with exactly one argument.
  if (bw::IsPointer(&args[0])) bw::DebugView_DeleteView(static_cast<const DBGView*>(args[0].ptr));
}

void dbg_view_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The kind test comes first, so another kind of value answers false without its payload being
  // taken for a pointer. The pointer itself is only passed on, not followed here.
  bw::BoolResult(result, bw::IsPointer(&args[0]) && bw::DebugView_ViewExists(static_cast<const DBGView*>(args[0].ptr)));
}

void dbg_section(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "dbg_section")) return;
  const char* name = bw::Arg_GetString(args, 0);
  // A section is open unless the script says otherwise.
  const bool open = bw::DebugViewPresent(argc, args, 1) ? bw::Arg_GetBool(args, 1) : true;
  bw::PointerResult(result, bw::DebugView_AddSection(name, open));
}

void dbg_section_delete(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (bw::IsPointer(&args[0])) bw::DebugView_DeleteSection(static_cast<const DBGSection*>(args[0].ptr));
}

void dbg_section_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::BoolResult(result,
                  bw::IsPointer(&args[0]) && bw::DebugView_SectionExists(static_cast<const DBGSection*>(args[0].ptr)));
}

namespace bw {
void dbg_same_line(RValue&, CInstance*, CInstance*, int, RValue*) { DebugView_AddSameLine(); }
}  // namespace bw

void dbg_button(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 2, "dbg_button")) return;
  const char* label = bw::Arg_GetString(args, 0);
  const int32_t width = bw::OptionalInt(argc, args, 2, 150);
  const int32_t height = bw::OptionalInt(argc, args, 3, 25);
  if (argc > 4) bw::Arg_GetInt32(args, 4);  // read, not used
  // Resolved after the other arguments are read, because this step may create a hidden global and
  // a new dbgref. A result of -1 means no button.
  const int32_t function = bw::FunctionRef(args, 1, "argument 1 needs to be function");
  if (function >= 0) bw::DebugView_AddButton(label, function, width, height);
}

void dbg_sprite_button(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 3, "dbg_sprite_button")) return;
  // Sprite and frame must be dbgrefs, not plain numbers, so that the button can follow the values
  // they name.
  const int32_t sprite = bw::RefArg(args, 1);
  const int32_t frame = bw::RefArg(args, 2);
  int32_t numbers[8] = {0, 0, 0, 0, 0, 0, int32_t(0xFF000000u), -1};
  // Argument 3 + i replaces entry i, and an absent or undefined one keeps its default: argument 9
  // belongs to entry 6 and argument 10 to entry 7.
  for (int i = 0; i < 8; ++i) numbers[i] = bw::OptionalInt(argc, args, 3 + i, numbers[i]);
  const int32_t function = bw::FunctionRef(args, 0, "argument 0 needs to be function");
  if (function < 0) return;
  bw::DebugView_AddSpriteButton(nullptr, function, sprite, frame, numbers[0], numbers[1], numbers[2], numbers[3],
                               numbers[4], numbers[5], numbers[6], numbers[7]);
}

void dbg_checkbox(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "dbg_checkbox")) return;
  bw::AddPerRef(argc, args, bw::DebugView_AddCheckBox);
}

void dbg_colour(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "dbg_colour")) return;
  bw::AddPerRef(argc, args, bw::DebugView_AddColour);
}

void dbg_watch(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "dbg_watch")) return;
  bw::AddPerRef(argc, args, bw::DebugView_AddWatch);
}

void dbg_text_input(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "dbg_text_input")) return;
  const std::vector<int32_t> refs = bw::RefsOf(args, 0);
  const char* label = bw::OptionalText(argc, args, 1);
  const char* type = bw::DebugViewPresent(argc, args, 2) ? bw::Arg_GetString(args, 2) : "s";
  for (int32_t r : refs) bw::DebugView_AddTextInput(label, r, type);
}

void dbg_slider(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (bw::HasArguments(argc, 1, "dbg_slider")) bw::AddSliders(argc, args, false);
}

void dbg_slider_int(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (bw::HasArguments(argc, 1, "dbg_slider_int")) bw::AddSliders(argc, args, true);
}

void dbg_sprite(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 2, "dbg_sprite")) return;
  const std::vector<int32_t> sprites = bw::RefsOf(args, 0);
  const std::vector<int32_t> frames = bw::RefsOf(args, 1);
  const char* label = bw::OptionalText(argc, args, 2);
  const int32_t width = bw::OptionalInt(argc, args, 3, -1);
  const int32_t height = bw::OptionalInt(argc, args, 4, -1);
  // Sprites and frames are paired by position up to the shorter list: three sprites with two
  // frames make two controls.
  for (size_t i = 0; i < sprites.size() && i < frames.size(); ++i)
    bw::DebugView_AddSprite(label, sprites[i], frames[i], width, height);
}

void dbg_text(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // A dbgref or an array of them gives text controls bound to refs; any other value is turned into
  // text once, now.
  if (bw::IsDbgRef(&args[0]) || bw::IsArray(&args[0])) {
    for (int32_t r : bw::RefsOf(args, 0)) bw::DebugView_AddText(nullptr, r);
    return;
  }
  // The text lives only until this statement ends, so the callee has to copy what it keeps. The -1
  // stands for no ref.
  bw::DebugView_AddText(bw::Value_Text(args[0]).c_str(), -1);
}

void dbg_text_separator(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "dbg_text_separator")) return;
  const std::string text = bw::Value_Text(args[0]);
  const int32_t alignment = bw::OptionalInt(argc, args, 2, 0);
  // IsRef and not IsDbgRef, so that a handle of another type reaches RefArg and is reported. An
  // argument 1 of any other kind is passed over and gives a plain separator.
  if (bw::DebugViewPresent(argc, args, 1) && (bw::IsRef(&args[1]) || bw::IsArray(&args[1]))) {
    for (int32_t r : bw::RefsOf(args, 1)) bw::DebugView_AddTextSeparator(text.c_str(), r, alignment);
    return;
  }
  bw::DebugView_AddTextSeparator(text.c_str(), -1, alignment);
}

void dbg_drop_down(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 2, "dbg_drop_down")) return;
  const std::vector<int32_t> refs = bw::RefsOf(args, 0);
  // Decides between two forms: an array of values, each an item of the list, or one text that
  // describes the items.
  const bool hasValues = bw::IsArray(&args[1]);
  std::vector<RValue> values;
  std::vector<std::string> names;
  std::string specifier;
  if (hasValues) {
    const ScriptArray* a = args[1].arr;
    for (int32_t i = 0; i < a->length; ++i) {
      RValue v;
      bw::RValue_CopyInit(&v, &a->elements[i]);
      values.push_back(v);
      // Until a label array replaces it, an item is named by its value's own text.
      names.push_back(bw::Value_Text(v));
    }
  } else {
    specifier = bw::Arg_GetString(args, 1);
  }
  const char* label = nullptr;
  std::string labelText;
  if (bw::DebugViewPresent(argc, args, 2) && bw::IsArray(&args[2])) {
    // Labels pair with values by position, so they make no sense beside a specifier text. The
    // values list is empty on this path, so returning leaves nothing to release.
    if (!hasValues) {
      bw::Runtime_ReportError("dbg_drop_down :: when value array is not provided, label array is not supported.");
      return;
    }
    const ScriptArray* labels = args[2].arr;
    const size_t n = std::min<size_t>(size_t(labels->length), values.size());
    values.resize(n);  // as many items as both arrays have
    names.resize(n);
    for (size_t i = 0; i < n; ++i) names[i] = bw::Value_Text(labels->elements[i]);
    // With a label array in argument 2, the control's own label moves to argument 3. labelText
    // owns the characters that label points to, so it is declared outside these branches and
    // outlives them.
    if (bw::DebugViewPresent(argc, args, 3)) label = (labelText = bw::Arg_GetString(args, 3)).c_str();
  } else if (bw::DebugViewPresent(argc, args, 2)) {
    label = (labelText = bw::Arg_GetString(args, 2)).c_str();
  }
  std::vector<const char*> nameTexts;
  // The pointers are taken only once names has its final size and texts, since changing the
  // strings later could leave them dangling.
  for (const std::string& n : names) nameTexts.push_back(n.c_str());
  for (int32_t r : refs) {
    if (hasValues) bw::DebugView_AddDropDownFromValues(label, r, int32_t(values.size()), nameTexts.data(), values.data());
    else bw::DebugView_AddDropDownFromText(label, r, specifier.c_str());
  }
  for (RValue& v : values) bw::RValue_ReleaseIfRef(&v);
}

void dbg_add_font_glyphs(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "dbg_add_font_glyphs")) return;
  const char* file = bw::Arg_GetString(args, 0);
  const int32_t size = bw::OptionalInt(argc, args, 1, 8);
  const int32_t range = bw::OptionalInt(argc, args, 2, -1);
  int32_t length = 0;
  uint8_t* bytes = bw::Io_LoadSaveReadFile(file, &length);
  // A file that cannot be read adds no glyphs and raises no error here.
  if (bytes == nullptr) return;
  // The bytes are copied into a vector, which the queue can take over by move, so the C buffer can
  // be freed at once. A negative length is treated as empty.
  std::vector<uint8_t> data(bytes, bytes + (length > 0 ? length : 0));
  std::free(bytes);
  bw::DebugOverlay_QueueFontGlyphs(std::move(data), size, range);
}

void ref_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  if (!bw::HasArguments(argc, 1, "ref_create")) return;
  const RValue* target = &args[0];
  int32_t made = -1;
  // A dbgref as target makes a child of it, chosen by argument 1: another dbgref, a variable name,
  // or an index. Any other target names an object or instance and makes a root ref to one of its
  // variables.
  if (bw::IsDbgRef(target)) {
    const int32_t parent = bw::RefArg(args, 0);
    if (argc > 1 && bw::IsRef(&args[1])) {
      if (!bw::IsDbgRef(&args[1])) {
        bw::Runtime_ReportError("argument 1 invalid handle, expecting dbgref got %s", bw::HandleType_Name(bw::Value_RefTypeCode(args[1].i64)));
        return;
      }
      made = bw::DbgRef_CreateChildRef(parent, bw::RefArg(args, 1));
    } else if (argc > 1 && bw::Value_StringText(&args[1]) != nullptr) {
      const int32_t id = bw::Variable_GetOrAddId(bw::Value_StringText(&args[1]));
      made = bw::DbgRef_CreateChildVariable(parent, id, argc > 2 ? bw::Arg_GetInt32(args, 2) : bw::kDbgRefNoIndex);
    } else {
      int32_t index = argc > 1 ? bw::Arg_GetInt32(args, 1) : bw::kDbgRefNoIndex;
      // A third argument takes the place of the second as the index, and a negative one means no
      // index. With 3 and 5 given, the child is made for index 5.
      if (argc > 2) {
        index = bw::Arg_GetInt32(args, 2);
        if (index < 0) index = bw::kDbgRefNoIndex;
      }
      made = bw::DbgRef_CreateChildIndex(parent, index);
    }
  } else {
    // Instance and object handles may select a target just as their numbers do; handles of other
    // types are refused before anything is looked up.
    if (bw::IsRef(target) && bw::Value_RefTypeCode(target->i64) != bw::kHandleInstance &&
        bw::Value_RefTypeCode(target->i64) != bw::kHandleObject) {
      bw::Runtime_ReportError("argument 0 invalid handle, expecting dbgref got %s", bw::HandleType_Name(bw::Value_RefTypeCode(target->i64)));
      return;
    }
    // Checked only here because a dbgref target may stand alone, while a root ref also needs its
    // variable.
    if (!bw::HasArguments(argc, 2, "ref_create")) return;
    VxObjectBase* object = nullptr;
    if ((target->kind & KIND_MASK) == KIND_OBJECT) object = target->obj;
    else object = bw::Value_AsObject(bw::InstanceIterator_FirstOf(self, other, bw::RValue_ToInt32(target)));
    std::string name;
    int32_t id;
    if (const char* text = bw::Value_StringText(&args[1])) {
      name = text;
      // A name without an id gets one now, so a ref can be made before the variable is first set.
      // Otherwise argument 1 is taken as the id and the name is looked up from it.
      id = bw::Variable_GetOrAddId(text);
    } else {
      id = bw::Arg_GetInt32(args, 1);
      name = bw::Variable_GetName(id);
    }
    // Null when no instance was selected or the object value was empty.
    if (object == nullptr) {
      bw::Runtime_ReportError("Unable to create a ref");
      return;
    }
    // A dbgref as third argument lets another ref supply the index; a number fixes it; without one
    // the ref covers the variable as a whole.
    if (argc > 2 && bw::IsDbgRef(&args[2])) made = bw::DbgRef_CreateRootIndexed(name.c_str(), object, id, bw::RefArg(args, 2));
    else if (argc > 2) made = bw::DbgRef_CreateRoot(name.c_str(), object, id, bw::Arg_GetInt32(args, 2));
    else made = bw::DbgRef_CreateRoot(name.c_str(), object, id, bw::kDbgRefNoIndex);
  }
  // The result is left untouched when no ref could be made.
  if (made < 0) return;
  bw::RValue_ReleaseIfRef(&result);
  bw::Value_InitRef(&result, bw::kHandleDbgRef, made);
}

void bw::Debug_ViewBuiltinsRegister() {
  // A count of -1 marks a built-in that takes a varying number of arguments and checks them
  // itself; those with a fixed count read args[0] unchecked, so a count here must not be changed
  // on its own.
  Function_Add("dbg_view", &dbg_view, -1);
  Function_Add("dbg_view_delete", &dbg_view_delete, 1);
  Function_Add("dbg_view_exists", &dbg_view_exists, 1);
  Function_Add("dbg_section", &dbg_section, -1);
  Function_Add("dbg_section_delete", &dbg_section_delete, 1);
  Function_Add("dbg_section_exists", &dbg_section_exists, 1);
  Function_Add("dbg_same_line", &dbg_same_line, 0);
  Function_Add("dbg_button", &dbg_button, -1);
  Function_Add("dbg_sprite_button", &dbg_sprite_button, -1);
  Function_Add("dbg_checkbox", &dbg_checkbox, -1);
  Function_Add("dbg_colour", &dbg_colour, -1);
  Function_Add("dbg_color", &dbg_colour, -1);
  Function_Add("dbg_watch", &dbg_watch, -1);
  Function_Add("dbg_text_input", &dbg_text_input, -1);
  Function_Add("dbg_slider", &dbg_slider, -1);
  Function_Add("dbg_slider_int", &dbg_slider_int, -1);
  Function_Add("dbg_sprite", &dbg_sprite, -1);
  Function_Add("dbg_text", &dbg_text, 1);
  Function_Add("dbg_text_separator", &dbg_text_separator, -1);
  Function_Add("dbg_drop_down", &dbg_drop_down, -1);
  Function_Add("dbg_add_font_glyphs", &dbg_add_font_glyphs, -1);
  Function_Add("ref_create", &ref_create, -1);
}

namespace bw {
// After this the next callable value is stored under @@DbgRef0@@ again, over any value still kept
// there.
void Debug_ViewResetHiddenGlobalCounter() { g_hiddenGlobals = 0; }
}  // namespace bw
