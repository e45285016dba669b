#pragma once
// The debug views scripts build: views, their sections and the controls added to them, and the
// variable refs (dbgref) the controls bind to. The overlay draws them and writes the controls'
// values back; here they are the records the debug-view built-ins fill.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/value/heap/rvalue.h"

class CWeakRef;
class VxObjectBase;

namespace bw {
// "No element": a ref to the whole variable.
constexpr int32_t kDbgRefNoIndex = INT32_MIN;
}  // namespace bw

// A variable ref: a variable of an object (held weakly), or an element or member of another
// ref's value; the element index may itself come from a ref. Refs are never freed.
struct DbgRef {
  std::string name;
  CWeakRef* owner = nullptr;  // root refs only
  int32_t variableId = -1;
  int32_t index = bw::kDbgRefNoIndex;
  int32_t parent = -1;    // ref index, -1 none
  int32_t indexRef = -1;  // ref index, -1 none
};

namespace bw {
int32_t Debug_DbgRefCount();
const DbgRef* Debug_DbgRefGet(int32_t ref);
// The makers answer the new ref's index. Names: the variable name, plus "@" and the index (or
// the index ref's name) for an element.
int32_t DbgRef_CreateRoot(const char* name, VxObjectBase* object, int32_t variableId, int32_t index);
int32_t DbgRef_CreateRootIndexed(const char* name, VxObjectBase* object, int32_t variableId, int32_t indexRef);
int32_t DbgRef_CreateChildIndex(int32_t ref, int32_t index);
int32_t DbgRef_CreateChildRef(int32_t ref, int32_t indexRef);
int32_t DbgRef_CreateChildVariable(int32_t ref, int32_t variableId, int32_t index);

// The ref's current value in *out (overwritten without release; the caller releases it); false
// when it does not read (owner gone, parent not an array or struct, element missing).
bool DbgRef_Read(int32_t ref, RValue* out);
// Stores the value where the ref reads from; false when nothing was written.
bool DbgRef_Write(int32_t ref, const RValue* value);
}  // namespace bw

enum class DBGControlKind {
  kSameLine, kButton, kSpriteButton, kCheckbox, kColour, kWatch, kTextInput, kSlider, kSliderInt,
  kSprite, kText, kTextSeparator, kDropDown, kDropDownSpec,
};

// One control as added; which fields mean something depends on the kind.
struct DBGControl {
  DBGControlKind kind;
  std::string label;       // empty with hasLabel false: the ref's name
  bool hasLabel = false;
  std::vector<int32_t> refs;      // bound refs in the adder's argument order
  std::vector<int64_t> integers;  // sizes, regions, colours
  std::vector<double> reals;      // slider bounds and step
  std::string text;               // text input type, drop-down specifier, fixed text
  std::vector<std::string> names; // drop-down entries (a specifier's are parsed when added, their
                                  // numbers going to `integers`)
  // Drop-down entries (references taken). Arrays and structs are kept as undefined: nothing
  // here marks them for the collector until the overlay draws and writes its controls.
  std::vector<RValue> values;
  // What the overlay keeps between frames: a checkbox's last value, a text input's buffer.
  bool lastValue = false;
  std::vector<char> buffer;
  ~DBGControl();
};

struct DBGSection {
  std::string name;
  bool open = true;
  std::vector<std::unique_ptr<DBGControl>> controls;
};

struct DBGView {
  std::string name;
  bool visible = true;
  bool collapsed = false;
  int32_t x = -1, y = -1, width = 500, height = 400;
  std::vector<std::unique_ptr<DBGSection>> sections;
};

namespace bw {
DBGView* DebugView_AddView(const char* name, bool visible, int32_t x, int32_t y, int32_t width, int32_t height);
bool DebugView_DeleteView(const DBGView* view);
bool DebugView_ViewExists(const DBGView* view);
// A section of the last view ("Default" is made when there is none).
DBGSection* DebugView_AddSection(const char* name, bool open);
bool DebugView_DeleteSection(const DBGSection* section);
bool DebugView_SectionExists(const DBGSection* section);

// The control adders: each appends one control to the last section of the last view (a
// "Default" view and section are made when missing). A null label takes the ref's name. An
// adder given a ref that is not in the table adds nothing (the text controls then have none).
// Appends the control to the last section of the last view ("Default" view and section made
// when missing) and answers it.
DBGControl* DebugView_AddControl(std::unique_ptr<DBGControl> control);
void DebugView_AddSameLine();
void DebugView_AddButton(const char* label, int32_t ref, int32_t width, int32_t height);
void DebugView_AddSpriteButton(const char* label, int32_t function, int32_t sprite, int32_t frame, int32_t width,
                                  int32_t height, int32_t left, int32_t top, int32_t regionWidth,
                                  int32_t regionHeight, int32_t background, int32_t tint);
void DebugView_AddCheckBox(const char* label, int32_t ref);
void DebugView_AddColour(const char* label, int32_t ref);
void DebugView_AddWatch(const char* label, int32_t ref);
void DebugView_AddTextInput(const char* label, int32_t ref, const char* type);
void DebugView_AddSlider(const char* label, int32_t ref, double minimum, double maximum, double step);
void DebugView_AddSliderInt(const char* label, int32_t ref, double minimum, double maximum, double step);
void DebugView_AddSprite(const char* label, int32_t sprite, int32_t frame, int32_t width, int32_t height);
void DebugView_AddText(const char* text, int32_t ref);
void DebugView_AddTextSeparator(const char* text, int32_t ref, int32_t alignment);
void DebugView_AddDropDownFromValues(const char* label, int32_t ref, int32_t count, const char* const* names,
                              const RValue* values);
void DebugView_AddDropDownFromText(const char* label, int32_t ref, const char* specifier);

const std::vector<std::unique_ptr<DBGView>>& Debug_OverlayViews();
// Forgets every view (end of game, tests); refs stay.
void Debug_OverlayClearViews();
}  // namespace bw
