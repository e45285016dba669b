/*
 * Stores what scripts build for the debug overlay in two process-wide lists: refs, which lead to
 * script variables, and views, which own sections, which own controls. A ref is named by its
 * position in the list and refs are never removed, so an id stays good once given out. Controls
 * hold ref ids, not values, and a ref is resolved afresh from its root object at each read or
 * write. New sections go to the last view and new controls to the last section of that view, so
 * the order of the calls decides where things land.
 */
#include "runner/debug/windows/debug_view_model.h"
#include "runner/debug/overlay/debug_window.h"

#include <cstdlib>
#include <cstring>

#include "runner/value/objects/array_access.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

#include "runner/value/heap/object_container.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/weak_ref_making.h"

namespace bw {
namespace {

std::vector<DbgRef>& Refs() {
  static std::vector<DbgRef> refs;
  return refs;
}

// Held by pointer so that a view keeps its address while the list grows; the raw pointers handed
// out stay good until the view is deleted or the views are cleared.
std::vector<std::unique_ptr<DBGView>>& Views() {
  static std::vector<std::unique_ptr<DBGView>> views;
  return views;
}

// The create functions return -1 on failure, which is refused here like any id past the end.
bool ValidRef(int32_t ref) { return ref >= 0 && ref < int32_t(Refs().size()); }

// "list" with index 0 becomes "list@0"; a negative index leaves the name bare.
std::string ElementName(const std::string& base, int32_t index) {
  return index >= 0 ? base + "@" + std::to_string(index) : base;
}

int32_t Register(DbgRef ref) {
  Refs().push_back(std::move(ref));
  return int32_t(Refs().size()) - 1;
}

// A weak reference to the object, pinned so the collector keeps the reference itself.
CWeakRef* WeakOwner(VxObjectBase* object) {
  // A ref without an object is still registered, but LiveOwner finds no target for it, so it
  // neither reads nor writes.
  if (object == nullptr) return nullptr;
  auto* weak = new CWeakRef();
  weak->SetTarget(object);
  object->AddWeakRef(weak);
  GlobalObjectContainer_Add(weak);
  return weak;
}

// The view is checked before its sections, since back() on an empty list is undefined. After the
// last view is deleted, controls go to the one before it; a view with no section gets one named
// "Default".
DBGSection* CurrentSection() {
  if (Views().empty()) DebugView_AddView("Default", true, -1, -1, 500, 400);
  if (Views().back()->sections.empty()) DebugView_AddSection("Default", true);
  return Views().back()->sections.back().get();
}

// Whatever a script adds opens the overlay and shows the views.
void ShowViews() { Base_DebugFlags() |= kDebugOverlayOpen | kDebugWindowViews; }

DBGControl* Add(DBGControlKind kind, const char* label) {
  auto control = std::make_unique<DBGControl>();
  control->kind = kind;
  // A null label and an empty one differ: an empty label still sets hasLabel.
  if (label != nullptr) {
    control->label = label;
    control->hasLabel = true;
  }
  return DebugView_AddControl(std::move(control));
}

}  // namespace

DBGControl* DebugView_AddControl(std::unique_ptr<DBGControl> control) {
  bw::ShowViews();
  // Taken before the move, which empties the smart pointer. The section owns the control from then
  // on, and callers fill in the rest through this raw pointer.
  DBGControl* raw = control.get();
  bw::CurrentSection()->controls.push_back(std::move(control));
  return raw;
}
}  // namespace bw

int32_t bw::Debug_DbgRefCount() { return int32_t(Refs().size()); }

// The pointer leads into the ref list itself, so registering another ref can move the entry and
// leave it dangling; use it at once and keep the id instead.
const DbgRef* bw::Debug_DbgRefGet(int32_t ref) { return ValidRef(ref) ? &Refs()[size_t(ref)] : nullptr; }

namespace bw {
int32_t DbgRef_CreateRoot(const char* name, VxObjectBase* object, int32_t variableId, int32_t index) {
  DbgRef r;
  // The name is for labels and JSON keys; the variable itself is found by variableId.
  r.name = bw::ElementName(name != nullptr ? name : "", index);
  r.owner = bw::WeakOwner(object);
  r.variableId = variableId;
  r.index = index;
  return bw::Register(std::move(r));
}

int32_t DbgRef_CreateRootIndexed(const char* name, VxObjectBase* object, int32_t variableId, int32_t indexRef) {
  DbgRef r;
  // The index ref adds its name, not its current value: "list" indexed by "which" is "list@which"
  // whatever which holds.
  r.name = std::string(name != nullptr ? name : "") + "@" + (bw::ValidRef(indexRef) ? bw::Refs()[size_t(indexRef)].name : "");
  r.owner = bw::WeakOwner(object);
  r.variableId = variableId;
  r.indexRef = bw::ValidRef(indexRef) ? indexRef : -1;
  return bw::Register(std::move(r));
}

int32_t DbgRef_CreateChildIndex(int32_t ref, int32_t index) {
  // Passing a bad parent gives -1, which the next call refuses in turn, so a chain built on a bad
  // ref fails quietly to its end.
  if (!bw::ValidRef(ref)) return -1;
  DbgRef r;
  r.name = bw::ElementName(bw::Refs()[size_t(ref)].name, index);
  r.parent = ref;
  r.index = index;
  return bw::Register(std::move(r));
}

int32_t DbgRef_CreateChildRef(int32_t ref, int32_t indexRef) {
  // Both ids must exist already, so they are lower than the new one. That holds for parents and
  // index refs alike, so a chain cannot loop and the recursion in DbgRef_Read ends.
  if (!bw::ValidRef(ref) || !bw::ValidRef(indexRef)) return -1;
  DbgRef r;
  r.name = bw::Refs()[size_t(ref)].name + "@" + bw::Refs()[size_t(indexRef)].name;
  r.parent = ref;
  r.indexRef = indexRef;
  return bw::Register(std::move(r));
}

int32_t DbgRef_CreateChildVariable(int32_t ref, int32_t variableId, int32_t index) {
  if (!bw::ValidRef(ref)) return -1;
  DbgRef r;
  // The member's name keeps two members of one parent apart (as JSON keys and labels).
  r.name = bw::ElementName(bw::Refs()[size_t(ref)].name + "." + bw::Variable_GetName(variableId), index);
  r.parent = ref;
  r.variableId = variableId;
  r.index = index;
  return bw::Register(std::move(r));
}

namespace {

VxObjectBase* LiveOwner(const DbgRef& r) {
  VxObjectBase* target = r.owner != nullptr ? r.owner->target : nullptr;
  // An object the collector has condemned counts as gone even while the weak reference still
  // points to it.
  return target != nullptr && !Value_GCIsCondemned(target) ? target : nullptr;
}

// A ref's element index: its own, or what its index ref reads as an integer.
int32_t IndexOf(const DbgRef& r) {
  // An index ref is read again each time, so the element follows the variable: when it changes
  // from 2 to 0, the same ref moves from list[2] to list[0]. If it does not read, the ref's own
  // index is used.
  if (r.indexRef < 0) return r.index;
  RValue v;
  if (!DbgRef_Read(r.indexRef, &v)) return r.index;
  const int32_t index = RValue_ToInt32(&v);
  RValue_ReleaseIfRef(&v);
  return index;
}

bool IsArray(const RValue& v) { return (v.kind & KIND_MASK) == KIND_ARRAY && v.arr != nullptr; }
bool IsObject(const RValue& v) { return (v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr; }

}  // namespace

bool DbgRef_Read(int32_t ref, RValue* out) {
  // Done before any check, so the caller need not prepare out and finds undefined in it after a
  // failure.
  bw::Value_InitUndefined(out);
  if (!bw::ValidRef(ref)) return false;
  const DbgRef& r = bw::Refs()[size_t(ref)];
  if (r.parent < 0) {
    VxObjectBase* owner = bw::LiveOwner(r);
    if (owner == nullptr) return false;
    if (bw::Value_ObjectGetVariable(owner, r.variableId, bw::IndexOf(r), out, false, false)) return true;
    bw::Value_InitUndefined(out);
    return false;
  }
  RValue parent;
  // Resolves the chain from the root down: for "box.size", box is read first and then its member.
  // The parent's value is held here and must be released once the child has been read.
  if (!DbgRef_Read(r.parent, &parent)) return false;
  bool read = false;
  // A child is an element if it has an index ref or no variable id, and otherwise a member. A
  // member ref on an array, or an element ref on a struct, fits neither branch and does not read.
  if (bw::IsArray(parent) && (r.indexRef >= 0 || r.variableId < 0)) {
    const int32_t index = bw::IndexOf(r);
    // Without an index the array is passed on as it is; otherwise the index must lie within it.
    // With three elements, 2 reads and 9 fails.
    read = index == bw::kDbgRefNoIndex || (index >= 0 && index < parent.arr->length);
    if (read) read = RValue_GetIndexed(out, &parent, nullptr, index);
  } else if (bw::IsObject(parent) && r.indexRef < 0) {
    read = bw::Value_ObjectGetVariable(parent.obj, r.variableId, r.index, out, false, false);
  }
  RValue_ReleaseIfRef(&parent);
  if (!read) bw::Value_InitUndefined(out);
  return read;
}

// Follows the same path as DbgRef_Read, but reads just the parent and sets the last step on it.
// Returns false when the ref, its owner or its parent cannot be resolved.
bool DbgRef_Write(int32_t ref, const RValue* value) {
  if (!bw::ValidRef(ref)) return false;
  const DbgRef& r = bw::Refs()[size_t(ref)];
  RValue copy;
  copy.flags = 0;
  // The setters get a copy, released at the single exit below, so the caller's value is left
  // alone.
  RValue_CopyInit(&copy, value);
  bool written = false;
  if (r.parent < 0) {
    if (VxObjectBase* owner = bw::LiveOwner(r)) written = bw::Variable_SetOnObject(owner, r.variableId, bw::IndexOf(r), &copy);
  } else {
    RValue parent;
    if (DbgRef_Read(r.parent, &parent)) {
      if (bw::IsArray(parent) && (r.indexRef >= 0 || r.variableId < 0)) {
        const int32_t index = bw::IndexOf(r);
        // A ref with no index is refused here, although it can be read. There is no upper limit as
        // in reading: an index at or past the length goes on to ArrayValue_SetElement.
        if (index >= 0) {
          bw::ArrayValue_SetElement(&parent, &copy, nullptr, index);
          written = true;
        }
      } else if (bw::IsObject(parent) && r.indexRef < 0) {
        written = bw::Variable_SetOnObject(parent.obj, r.variableId, r.index, &copy);
      }
      RValue_ReleaseIfRef(&parent);
    }
  }
  RValue_ReleaseIfRef(&copy);
  return written;
}
}  // namespace bw

DBGControl::~DBGControl() {
  // The entries of a drop-down made from values are owned by the control, and this is where they
  // are given up.
  for (RValue& v : values) bw::RValue_ReleaseIfRef(&v);
}

namespace bw {
// Names need not be unique: a second call with the same name makes a second view, and later
// sections and controls go into that one.
DBGView* DebugView_AddView(const char* name, bool visible, int32_t x, int32_t y, int32_t width, int32_t height) {
  bw::ShowViews();
  auto view = std::make_unique<DBGView>();
  view->name = name != nullptr ? name : "";
  view->visible = visible;
  view->x = x;
  view->y = y;
  view->width = width;
  view->height = height;
  bw::Views().push_back(std::move(view));
  return bw::Views().back().get();
}

bool DebugView_DeleteView(const DBGView* view) {
  auto& views = bw::Views();
  for (auto it = views.begin(); it != views.end(); ++it) {
    // Compares addresses without following the pointer, so null or an unknown view just gives
    // false.
    if (it->get() != view) continue;
    // Destroys the view's sections and controls with it. The iterator is invalid afterwards, so
    // the function has to return at once.
    views.erase(it);
    return true;
  }
  return false;
}

bool DebugView_ViewExists(const DBGView* view) {
  for (const auto& v : bw::Views())
    if (v.get() == view) return true;
  return false;
}

DBGSection* DebugView_AddSection(const char* name, bool open) {
  if (bw::Views().empty()) DebugView_AddView("Default", true, -1, -1, 500, 400);
  bw::ShowViews();
  auto section = std::make_unique<DBGSection>();
  section->name = name != nullptr ? name : "";
  section->open = open;
  auto& sections = bw::Views().back()->sections;
  sections.push_back(std::move(section));
  return sections.back().get();
}

// The pointer does not tell which view owns the section, so each view is searched.
bool DebugView_DeleteSection(const DBGSection* section) {
  for (const auto& v : bw::Views()) {
    for (auto it = v->sections.begin(); it != v->sections.end(); ++it) {
      if (it->get() != section) continue;
      v->sections.erase(it);
      return true;
    }
  }
  return false;
}

bool DebugView_SectionExists(const DBGSection* section) {
  for (const auto& v : bw::Views())
    for (const auto& s : v->sections)
      if (s.get() == section) return true;
  return false;
}
}  // namespace bw

const std::vector<std::unique_ptr<DBGView>>& bw::Debug_OverlayViews() { return Views(); }

namespace bw {
void DebugView_AddSameLine() { bw::Add(DBGControlKind::kSameLine, nullptr); }

void DebugView_AddButton(const char* label, int32_t ref, int32_t width, int32_t height) {
  // Checked before Add, so a bad ref leaves no half-filled control behind and does not open the
  // overlay.
  if (!bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kButton, label);
  c->refs = {ref};
  c->integers = {width, height};
}

void DebugView_AddSpriteButton(const char* label, int32_t function, int32_t sprite, int32_t frame, int32_t width,
                                  int32_t height, int32_t left, int32_t top, int32_t regionWidth,
                                  int32_t regionHeight, int32_t background, int32_t tint) {
  if (!bw::ValidRef(function) || !bw::ValidRef(sprite) || !bw::ValidRef(frame)) return;
  DBGControl* c = bw::Add(DBGControlKind::kSpriteButton, label);
  // Refs and integers are stored by position without names, so code that reads a control must keep
  // to this order.
  c->refs = {function, sprite, frame};
  c->integers = {width, height, left, top, regionWidth, regionHeight, background, tint};
}

namespace {
void AddBound(DBGControlKind kind, const char* label, int32_t ref) {
  if (!ValidRef(ref)) return;
  Add(kind, label)->refs = {ref};
}
}  // namespace

void DebugView_AddCheckBox(const char* label, int32_t ref) { bw::AddBound(DBGControlKind::kCheckbox, label, ref); }
void DebugView_AddColour(const char* label, int32_t ref) { bw::AddBound(DBGControlKind::kColour, label, ref); }
void DebugView_AddWatch(const char* label, int32_t ref) { bw::AddBound(DBGControlKind::kWatch, label, ref); }

void DebugView_AddTextInput(const char* label, int32_t ref, const char* type) {
  if (!bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kTextInput, label);
  c->refs = {ref};
  // The type is stored as given, with null turned into an empty string; it is not checked here.
  c->text = type != nullptr ? type : "";
}

void DebugView_AddSlider(const char* label, int32_t ref, double minimum, double maximum, double step) {
  if (!bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kSlider, label);
  c->refs = {ref};
  c->reals = {minimum, maximum, step};
}

void DebugView_AddSliderInt(const char* label, int32_t ref, double minimum, double maximum, double step) {
  if (!bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kSliderInt, label);
  c->refs = {ref};
  // The limits and the step stay reals for the integer slider too, in the same order as for the
  // plain one.
  c->reals = {minimum, maximum, step};
}

void DebugView_AddSprite(const char* label, int32_t sprite, int32_t frame, int32_t width, int32_t height) {
  if (!bw::ValidRef(sprite) || !bw::ValidRef(frame)) return;
  DBGControl* c = bw::Add(DBGControlKind::kSprite, label);
  c->refs = {sprite, frame};
  c->integers = {width, height};
}

void DebugView_AddText(const char* text, int32_t ref) {
  // One source is enough: a fixed text or a ref. With both, the text becomes the label and the ref
  // is kept beside it; with neither, nothing is added.
  if (text == nullptr && !bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kText, text);
  if (bw::ValidRef(ref)) c->refs = {ref};
}

void DebugView_AddTextSeparator(const char* text, int32_t ref, int32_t alignment) {
  if (text == nullptr && !bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kTextSeparator, text);
  if (bw::ValidRef(ref)) c->refs = {ref};
  c->integers = {alignment};
}

// Both arrays must have at least count entries, and a count of 0 or less gives a control without
// entries. A null name becomes an empty one.
void DebugView_AddDropDownFromValues(const char* label, int32_t ref, int32_t count, const char* const* names,
                              const RValue* values) {
  if (!bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kDropDown, label);
  c->refs = {ref};
  for (int32_t i = 0; i < count; ++i) {
    c->names.emplace_back(names[i] != nullptr ? names[i] : "");
    RValue v;
    const uint32_t kind = values[i].kind & KIND_MASK;
    if (kind == KIND_ARRAY || kind == KIND_OBJECT || kind == KIND_ACCESSOR) {
      // Arrays, objects and accessors are stored as undefined. The entry keeps its place, so names
      // and values stay the same length and index i means the same in both.
      bw::Value_InitUndefined(&v);
    } else {
      RValue_CopyInit(&v, &values[i]);
    }
    // The local is not released here, because its reference now belongs to the stored entry and
    // ends with the control.
    c->values.push_back(v);
  }
}

void DebugView_AddDropDownFromText(const char* label, int32_t ref, const char* specifier) {
  if (!bw::ValidRef(ref)) return;
  DBGControl* c = bw::Add(DBGControlKind::kDropDownSpec, label);
  c->refs = {ref};
  c->text = specifier != nullptr ? specifier : "";
  // Entries "name" or "name:number"; one without a number follows the previous entry's.
  int64_t next = 0;
  size_t start = 0;
  // Runs at least once, so an empty specifier gives one entry with an empty name and the number 0.
  // Likewise "a," ends with an empty entry numbered 1. Spaces around names are kept.
  while (true) {
    const size_t comma = c->text.find(',', start);
    std::string entry = c->text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t colon = entry.find(':');
    int64_t number = next;
    if (colon != std::string::npos) {
      // Read before the entry is cut at the colon, since the digits go with the cut. With no
      // digits after the colon strtoll gives 0.
      number = std::strtoll(entry.c_str() + colon + 1, nullptr, 10);
      entry.resize(colon);
    }
    c->names.push_back(entry);
    c->integers.push_back(number);
    // For "up,mid:5,down": up takes 0 and leaves 1, mid sets 5 and leaves 6, and down takes 6.
    next = number + 1;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// Destroys the views with their sections and controls, so pointers to them are dead. The refs
// stay, and their ids can be bound to new controls.
void Debug_OverlayClearViews() { Views().clear(); }
}  // namespace bw
