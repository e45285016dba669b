/*
 * Draws script-built debug views with ImGui, each as its own window of sections and controls.
 * Controls hold integer refs to script values: each draw reads a value afresh through RefValue,
 * shows it, and writes it back through DbgRef_Write when the widget reports an edit. Buttons don't
 * run their script function in place but queue it with DeferredCall_Queue. A section can also go
 * to the clipboard as JSON and back, and SavedRefs decides for both directions which refs take
 * part. Layout depends on the order of controls, because DrawSection switches between one and two
 * columns as their kinds change.
 */
#include "runner/debug/windows/debug_view_control.h"

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "platform/sdl_clipboard.h"
#include "runner/debug/windows/debug_view_model.h"
#include "runner/graphics/texture_table.h"
#include "runner/json/json_convert.h"
#include "runner/async/async_request.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/strings/string_parse.h"
#include "runner/value/heap/value_compare.h"
#include "runner/value/objects/value_text.h"

namespace bw {
namespace {

// A ref's value for one draw, released at the end of the scope.
struct RefValue {
  RValue value;
  bool read = false;
  explicit RefValue(int32_t ref) {
    // Cleared before the read, so that the value starts from known flags whatever the read does
    // with it.
    value.flags = 0;
    read = DbgRef_Read(ref, &value);
  }
  ~RefValue() { RValue_ReleaseIfRef(&value); }
  // A copy would release the same value twice, once in each destructor.
  RefValue(const RefValue&) = delete;
  RefValue& operator=(const RefValue&) = delete;
};

// Kinds drawn across the whole window, without a label column. DrawSection uses this to choose the
// column count before it calls DrawControl.
bool IsFullWidth(DBGControlKind kind) {
  return kind == DBGControlKind::kSameLine || kind == DBGControlKind::kButton || kind == DBGControlKind::kText ||
         kind == DBGControlKind::kTextSeparator;
}

// The control's own label wins; without one, the name of its first ref is shown. The pointer
// belongs to the control or the ref, so it is for use at once.
const char* Label(const DBGControl& c) {
  if (c.hasLabel || c.refs.empty()) return c.label.c_str();
  const DbgRef* r = Debug_DbgRefGet(c.refs[0]);
  return r != nullptr ? r->name.c_str() : "";
}

// The rendered text is a separate allocation owned by this function, so it is copied into the
// string and then freed.
std::string Text(const RefValue& v) {
  if (!v.read) return "Unable to evaluate";
  char* text = Value_RenderValueText(&v.value);
  std::string s = text != nullptr ? text : "";
  MemoryManager::Free(text);
  return s;
}

// A real owns nothing on the heap, so unlike the string written in WriteText it needs no release
// afterwards.
void WriteReal(int32_t ref, double value) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, value);
  DbgRef_Write(ref, &v);
}

// The refs whose values a control saves and loads.
void SavedRefs(const DBGControl& c, const int32_t** first, size_t* count) {
  *first = c.refs.data();
  *count = 0;
  // Single-value controls save their first ref and sprites save all of theirs. A sprite button
  // skips ref 0, the function it calls: with three refs, first points at the second and count is
  // 2. Other kinds, such as a watch or a button, leave count at 0.
  switch (c.kind) {
    case DBGControlKind::kCheckbox: case DBGControlKind::kColour: case DBGControlKind::kDropDown:
    case DBGControlKind::kDropDownSpec: case DBGControlKind::kSlider: case DBGControlKind::kSliderInt:
    case DBGControlKind::kTextInput:
      *count = std::min<size_t>(c.refs.size(), 1);
      break;
    case DBGControlKind::kSprite:
      *count = c.refs.size();
      break;
    case DBGControlKind::kSpriteButton:
      *first = c.refs.data() + std::min<size_t>(c.refs.size(), 1);
      *count = c.refs.size() > 1 ? c.refs.size() - 1 : 0;
      break;
    default:
      break;
  }
}

// Keys are ref names, so when two refs in a section share a name the later one replaces the
// earlier. A ref that can't be read is left out. The object takes ownership of each value added to
// it.
void SaveValue(const DBGControl& c, json_object* object) {
  const int32_t* refs = nullptr;
  size_t count = 0;
  SavedRefs(c, &refs, &count);
  for (size_t i = 0; i < count; ++i) {
    RefValue v(refs[i]);
    if (!v.read) continue;
    const std::string& name = Debug_DbgRefGet(refs[i])->name;
    json_object_object_add(object, name.c_str(), RValue_ToJSON(name.c_str(), &v.value));
  }
}

// Called for each key of the pasted object. The loop goes on after a match, so every saved ref of
// that name receives the value.
void LoadValue(const DBGControl& c, const char* key, json_object* value) {
  const int32_t* refs = nullptr;
  size_t count = 0;
  SavedRefs(c, &refs, &count);
  for (size_t i = 0; i < count; ++i) {
    if (Debug_DbgRefGet(refs[i])->name != key) continue;
    RValue v;
    v.flags = 0;
    RValue_FromJSON(&v, key, value);
    DbgRef_Write(refs[i], &v);
    RValue_ReleaseIfRef(&v);
  }
}

// The sprite and frame a sprite control shows; null when either ref does not read or the
// sprite has no frames. A frame outside the list wraps into it (negative ones too).
CSprite* SpriteFrame(const DBGControl& c, size_t spriteRef, int32_t* frame) {
  // The frame's ref must directly follow the sprite's: a sprite control passes 0 for spriteRef, a
  // sprite button passes 1.
  RefValue sprite(c.refs[spriteRef]), index(c.refs[spriteRef + 1]);
  if (!sprite.read || !index.read) return nullptr;
  CSprite* s = Sprite_Get(RValue_ToInt32(&sprite.value));
  // The frame count must be positive here, as the wrap below divides by it.
  if (s == nullptr || s->frameCount <= 0 || s->frames == nullptr) return nullptr;
  // With 4 frames, index 9 gives 1, and index -1 gives (-1 + 4) % 4 = 3.
  const int32_t n = s->frameCount;
  *frame = ((RValue_ToInt32(&index.value) % n) + n) % n;
  return s;
}

struct SpriteImage {
  void* texture = nullptr;
  ImVec2 uv0, uv1, size, offset;
};

// Where the frame's region lies on its texture page and the size it is shown at.
bool FrameImage(const TexturePageEntry* e, int32_t width, int32_t height, int32_t left, int32_t top,
                int32_t regionWidth, int32_t regionHeight, SpriteImage* out) {
  if (e == nullptr || e->targetWidth <= 0 || e->targetHeight <= 0) return false;
  const TextureEntry* t = GR_Texture_Get(e->textureIndex, true, false, false, true);
  if (t == nullptr) return false;
  // An origin past the frame goes back to 0, and a region size of 0 or less means the whole frame.
  // The region is then cut to what is left beyond the origin: on a frame 64 wide, left 16 and
  // width 0 become 64, then 48.
  if (left > e->targetWidth) left = 0;
  if (top > e->targetHeight) top = 0;
  if (regionWidth <= 0) regionWidth = e->targetWidth;
  if (regionHeight <= 0) regionHeight = e->targetHeight;
  regionWidth = std::min(regionWidth, e->targetWidth - left);
  regionHeight = std::min(regionHeight, e->targetHeight - top);
  out->texture = t->texture;
  out->uv0 = ImVec2(float(e->x + left) * t->texelWidth, float(e->y + top) * t->texelHeight);
  out->uv1 = ImVec2(float(e->x + left + regionWidth) * t->texelWidth, float(e->y + top + regionHeight) * t->texelHeight);
  // Without a width the frame's own is used; without a height the frame's proportions are kept. A
  // 64 by 32 frame shown at width 128 gets height 32 * 128 / 64 = 64.
  const float shownWidth = width > 0 ? float(width) : float(e->targetWidth);
  const float shownHeight = height > 0 ? float(height) : float(e->targetHeight) * shownWidth / float(e->targetWidth);
  out->size = ImVec2(shownWidth, shownHeight);
  out->offset = ImVec2(float(e->xOffset + left), float(e->yOffset + top));
  return true;
}

// Reads the ref again at the click, so the function queued is the one the ref holds at that
// moment.
void QueueCall(int32_t ref) {
  RefValue f(ref);
  if (f.read && RValue_IsCallableRef(&f.value)) DeferredCall_Queue(f.value, nullptr);
}

bool Callable(int32_t ref) {
  RefValue f(ref);
  return f.read && RValue_IsCallableRef(&f.value);
}

void DrawSprite(DBGControl& c) {
  int32_t frame = 0;
  CSprite* s = SpriteFrame(c, 0, &frame);
  if (s == nullptr) {
    ImGui::TextDisabled("Unable to evaluate");
    return;
  }
  ImGui::Text("%s - frame %d/%d", s->name != nullptr ? s->name : "", frame, s->frameCount);
  SpriteImage image;
  // The zeros ask for the whole frame; the control's two integers are the shown width and height.
  if (!FrameImage(s->frames[frame], int32_t(c.integers[0]), int32_t(c.integers[1]), 0, 0, 0, 0, &image)) return;
  const ImVec2 start = ImGui::GetCursorPos();
  ImGui::SetCursorPos(ImVec2(start.x + image.offset.x, start.y + image.offset.y));
  ImGui::Image(image.texture, image.size, image.uv0, image.uv1);
  // The cursor moves on by the image's size from where it started, leaving the offset out, so the
  // offset shifts the picture without moving what follows.
  ImGui::SetCursorPos(ImVec2(start.x + image.size.x, start.y + image.size.y));
}

ImVec4 Unpacked(int64_t packed) { return ImGui::ColorConvertU32ToFloat4(uint32_t(packed)); }

// Refs are the function, the sprite and the frame. Integers 0 and 1 are the shown size, 2 to 5 the
// region's left, top, width and height, 6 and 7 the background and tint colours. Without a
// callable function or a usable frame no button appears.
void DrawSpriteButton(DBGControl& c) {
  int32_t frame = 0;
  CSprite* s = Callable(c.refs[0]) ? SpriteFrame(c, 1, &frame) : nullptr;
  SpriteImage image;
  const auto& n = c.integers;
  if (s == nullptr || !FrameImage(s->frames[frame], int32_t(n[0]), int32_t(n[1]), int32_t(n[2]), int32_t(n[3]),
                                  int32_t(n[4]), int32_t(n[5]), &image)) {
    ImGui::BeginDisabled();
    ImGui::EndDisabled();
    return;
  }
  const ImVec2 start = ImGui::GetCursorPos();
  ImGui::SetCursorPos(ImVec2(start.x + image.offset.x, start.y + image.offset.y));
  char id[32];
  std::snprintf(id, sizeof id, "#%p", static_cast<void*>(&c));
  ImGui::PushID(id);
  // A padding of -1 takes the style's default frame padding.
  if (ImGui::ImageButton(image.texture, image.size, image.uv0, image.uv1, -1, Unpacked(n[6]), Unpacked(n[7]))) {
    QueueCall(c.refs[0]);
  }
  ImGui::PopID();
  ImGui::SetCursorPos(ImVec2(start.x + image.size.x, start.y + image.size.y));
}

// A separator with a text placed along it (0 left, 0.5 centred, 1 right).
void SeparatorText(const char* text, float alignment) {
  const float width = ImGui::GetContentRegionAvail().x;
  const float textWidth = ImGui::CalcTextSize(text).x;
  // The free space is shared out by the alignment: 300 available and 100 of text at 0.5 moves the
  // text 100 to the right. The lower limit of 0 keeps text wider than the window at the left edge.
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - textWidth) * alignment));
  ImGui::TextUnformatted(text);
  ImGui::Separator();
}

// Runs on every draw, so the field follows the script's value. Typing isn't lost to this, because
// ImGui edits its own copy while the field is active.
void FillBuffer(DBGControl& c, const RefValue& v) {
  c.buffer.resize(1024);
  std::string text = v.read && (v.value.kind & KIND_MASK) != KIND_UNSET ? Text(v) : "unset";
  // Leaves one byte for the terminator, so at most 1023 characters are shown.
  if (text.size() > c.buffer.size() - 1) text.resize(c.buffer.size() - 1);
  std::memcpy(c.buffer.data(), text.c_str(), text.size() + 1);
}

// The first letter of the control's text picks the type written: d or i an integer, f, g or r a
// real, anything else a string. Text that doesn't parse as the number asked for is written as 0.
void WriteText(const DBGControl& c) {
  const char type = c.text.empty() ? 0 : c.text[0];
  const char* text = c.buffer.data();
  RValue v;
  v.flags = 0;
  if (type == 'd' || type == 'i') {
    int64_t n = 0;
    if (!String_ToInt64(text, &n)) n = 0;
    RValue_InitInt64(&v, n);
  } else if (type == 'f' || type == 'g' || type == 'r') {
    double d = 0;
    if (!String_ToReal(text, &d)) d = 0;
    RValue_InitReal(&v, d);
  } else {
    RValue_InitString(&v, text);
  }
  DbgRef_Write(c.refs[0], &v);
  RValue_ReleaseIfRef(&v);
}

void DrawDropDown(DBGControl& c, const RefValue& v) {
  const bool numbers = c.kind == DBGControlKind::kDropDownSpec;
  // A value that matches no entry, or can't be read, shows the first one; nothing is written until
  // the user picks an entry.
  int32_t selected = 0;
  if (v.read) {
    // Entries run in parallel with names, so integers or values must be at least as long. The
    // first match wins.
    for (size_t i = 0; i < c.names.size(); ++i) {
      bool match = false;
      if (numbers) match = double(c.integers[i]) == RValue_ToReal(&v.value);
      else match = RValue_Compare(&c.values[i], &v.value, 1e-05, false) == 0;
      if (match) {
        selected = int32_t(i);
        break;
      }
    }
  }
  // Captures nothing, so that it converts to the plain function pointer Combo takes; the control
  // comes in through data.
  auto item = [](void* data, int idx, const char** out) {
    *out = static_cast<DBGControl*>(data)->names[size_t(idx)].c_str();
    return true;
  };
  // The 4 limits the popup's height to about four entries; the rest scroll.
  if (!ImGui::Combo("##dropdown", &selected, item, &c, int(c.names.size()), 4)) return;
  if (numbers) {
    WriteReal(c.refs[0], double(c.integers[size_t(selected)]));
  } else {
    DbgRef_Write(c.refs[0], &c.values[size_t(selected)]);
  }
}

void DrawSlider(DBGControl& c, const RefValue& v) {
  const bool integer = c.kind == DBGControlKind::kSliderInt;
  const double minimum = c.reals[0], maximum = c.reals[1], step = c.reals[2];
  const double value = v.read ? (integer ? double(RValue_ToInt32(&v.value)) : RValue_ToReal(&v.value)) : 0;
  // A step of 0 would divide by zero: such a slider moves freely between its limits.
  if (step > 0) {
    // A stepped slider moves over step numbers, not values. From 0 to 10 by 2.5, a value of 6
    // gives index 2 of 4, and dragging to index 3 writes 7.5, or 7 for an integer slider.
    int32_t index = int32_t((value - minimum) / step);
    const int32_t last = int32_t((maximum - minimum) / step);
    // The value is printed into the format itself, so the slider shows the value and not the step
    // number.
    char format[64];
    if (integer) std::snprintf(format, sizeof format, "%d", int32_t(value));
    else std::snprintf(format, sizeof format, "%.3f", value);
    if (ImGui::SliderInt("##slider", &index, 0, last, format)) {
      WriteReal(c.refs[0], integer ? minimum + double(int32_t(index * step)) : minimum + index * step);
    }
  } else if (integer) {
    int32_t n = int32_t(value);
    if (ImGui::SliderInt("##slider", &n, int32_t(minimum), int32_t(maximum), "%d")) WriteReal(c.refs[0], n);
  } else {
    double d = value;
    if (ImGui::SliderScalar("##slider", ImGuiDataType_Double, &d, &minimum, &maximum, "%.3f")) WriteReal(c.refs[0], d);
  }
}

// Kinds that take no label return from the first switch. The others fill two columns and must call
// NextColumn twice, or the next control would start in the wrong one. Apart from same-line, text
// and separator controls, a control needs at least one ref.
void DrawControl(DBGControl& c) {
  switch (c.kind) {
    case DBGControlKind::kSameLine:
      ImGui::SameLine();
      return;
    case DBGControlKind::kButton: {
      const bool enabled = Callable(c.refs[0]);
      // EndDisabled is needed even when this is passed false.
      ImGui::BeginDisabled(!enabled);
      if (ImGui::Button(Label(c), ImVec2(float(c.integers[0]), float(c.integers[1])))) QueueCall(c.refs[0]);
      ImGui::EndDisabled();
      return;
    }
    case DBGControlKind::kText:
      if (c.refs.empty()) {
        ImGui::TextUnformatted(c.label.c_str());
      } else {
        RefValue v(c.refs[0]);
        ImGui::TextUnformatted(Text(v).c_str());
      }
      return;
    case DBGControlKind::kTextSeparator: {
      const int64_t kind = c.integers.empty() ? 0 : c.integers[0];
      const float alignment = kind == 1 ? 0.5f : kind == 2 ? 1.0f : 0.0f;
      if (c.refs.empty()) {
        SeparatorText(c.label.c_str(), alignment);
      } else {
        RefValue v(c.refs[0]);
        SeparatorText(Text(v).c_str(), alignment);
      }
      return;
    }
    case DBGControlKind::kSpriteButton:
      DrawSpriteButton(c);
      return;
    default:
      break;
  }
  // Two-column controls: the label, then the widget.
  ImGui::TextUnformatted(Label(c));
  ImGui::NextColumn();
  if (c.kind == DBGControlKind::kSprite) {
    DrawSprite(c);
    ImGui::NextColumn();
    return;
  }
  RefValue v(c.refs[0]);
  ImGui::BeginDisabled(!v.read);
  char id[32];
  std::snprintf(id, sizeof id, "##%p", static_cast<void*>(&c));
  switch (c.kind) {
    case DBGControlKind::kCheckbox: {
      // Taken from the ref on each draw, so a change made by the script shows up here.
      c.lastValue = v.read && RValue_ToBool(&v.value);
      if (ImGui::Checkbox(id, &c.lastValue)) {
        RValue b;
        b.flags = 0;
        RValue_InitBool(&b, c.lastValue ? 1 : 0);
        DbgRef_Write(c.refs[0], &b);
      }
      break;
    }
    case DBGControlKind::kColour: {
      // Red is the lowest byte, then green and blue; the top byte isn't shown. A value that can't
      // be read appears as white.
      const uint32_t colour = v.read ? uint32_t(RValue_ToInt64(&v.value)) : 0xFFFFFFFFu;
      float rgb[3] = {float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                      float((colour >> 16) & 0xFF) / 255.0f};
      if (ImGui::ColorEdit3(id, rgb)) {
        RValue n;
        n.flags = 0;
        RValue_InitInt64(&n, Debug_ViewColourValue(colour, rgb));
        DbgRef_Write(c.refs[0], &n);
      }
      break;
    }
    case DBGControlKind::kDropDown:
    case DBGControlKind::kDropDownSpec:
      ImGui::PushID(id);
      DrawDropDown(c, v);
      ImGui::PopID();
      break;
    case DBGControlKind::kSlider:
    case DBGControlKind::kSliderInt:
      ImGui::PushID(id);
      DrawSlider(c, v);
      ImGui::PopID();
      break;
    case DBGControlKind::kWatch:
      ImGui::TextUnformatted(Text(v).c_str());
      break;
    case DBGControlKind::kTextInput:
      FillBuffer(c, v);
      if (ImGui::InputText(id, c.buffer.data(), c.buffer.size())) WriteText(c);
      break;
    default:
      break;
  }
  ImGui::EndDisabled();
  ImGui::NextColumn();
}

void DrawSection(DBGSection& section) {
  // AllowItemOverlap lets the Copy and Paste buttons laid over the header take their own clicks.
  const bool open = ImGui::CollapsingHeader(
      section.name.c_str(), (section.open ? ImGuiTreeNodeFlags_DefaultOpen : 0) | ImGuiTreeNodeFlags_AllowItemOverlap);
  const float right = ImGui::GetWindowContentRegionMax().x;
  // Two buttons 60 wide with a gap of 2 between them, ending at the right edge. They come before
  // the test of open, so a folded section can still be copied and pasted.
  ImGui::SameLine(right - 122);
  if (ImGui::Button("Copy##foo", ImVec2(60, 20))) bw::Clipboard_SetText(Debug_ViewSectionCopy(&section));
  ImGui::SameLine(right - 60);
  if (ImGui::Button("Paste##foo", ImVec2(60, 20)) && bw::Clipboard_HasText()) {
    Debug_ViewSectionPaste(&section, bw::Clipboard_GetText().c_str());
  }
  if (!open) return;
  // A section starts in one column, and Columns is called just where the layout changes: two
  // checkboxes and then a button give one call for 2 and one for 1.
  bool fullWidth = true;
  for (auto& control : section.controls) {
    const bool full = IsFullWidth(control->kind);
    if (full != fullWidth) {
      ImGui::Columns(full ? 1 : 2, nullptr, true);
      fullWidth = full;
    }
    // The control's address keeps widgets with equal labels apart.
    ImGui::PushID(control.get());
    DrawControl(*control);
    ImGui::PopID();
  }
  // Back to one column, so that the next section's header spans the window.
  ImGui::Columns(1);
}

}  // namespace

int64_t Debug_ViewColourValue(uint32_t read, const float rgb[3]) {
  // Rounded, so that channels the editor left alone come back unchanged.
  auto channel = [](float v) { return int64_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // The top byte comes from the value read, since the editor gives three channels. The sum is
  // 64-bit, so a top byte of 128 or more doesn't turn it negative.
  return channel(rgb[0]) + channel(rgb[1]) * 256 + channel(rgb[2]) * 65536 + int64_t(read >> 24) * 16777216;
}

std::string Debug_ViewSectionCopy(const DBGSection* section) {
  json_object* object = json_object_new_object();
  for (const auto& control : section->controls) SaveValue(*control, object);
  std::string text = Json_JSONPrint(object, true);
  // Frees the object together with the values added to it, once the text has been made.
  json_object_put(object);
  return text;
}

// Null text, text that doesn't parse and JSON that isn't an object change nothing. Keys that match
// no saved ref are ignored.
void Debug_ViewSectionPaste(const DBGSection* section, const char* text) {
  json_object* parsed = text != nullptr ? json_tokener_parse(text) : nullptr;
  if (parsed != nullptr && json_object_is_type(parsed, json_type_object)) {
    json_object_object_foreach(parsed, key, value) {
      for (const auto& control : section->controls) LoadValue(*control, key, value);
    }
  }
  // The values handed to LoadValue belong to this object, so it is released after the loop; json-c
  // accepts null here.
  json_object_put(parsed);
}

void Debug_ViewDraw(DBGView* view) {
  // A hidden view sets nothing: what it set would apply to the next view's window.
  if (!view->visible) return;
  // Position -1, -1 leaves the placing to ImGui. Position and size apply once, so the user's later
  // moves and resizes stand.
  if (view->x != -1 || view->y != -1) ImGui::SetNextWindowPos(ImVec2(float(view->x), float(view->y)), ImGuiCond_Once);
  ImGui::SetNextWindowSize(ImVec2(float(view->width), float(view->height)), ImGuiCond_Once);
  // Set on every draw and read back before End, so both a change to the view's field and a fold
  // made by the user take effect.
  ImGui::SetNextWindowCollapsed(view->collapsed, ImGuiCond_Always);
  char title[256];
  // The address after ## isn't displayed but makes the window's identity unique, so views may
  // share a name. Cutting the name at 200 characters leaves room for it in the buffer.
  std::snprintf(title, sizeof title, "%.200s##%p", view->name.c_str(), static_cast<void*>(view));
  ImGui::Begin(title, &view->visible);
  if (!ImGui::IsWindowCollapsed()) {
    ImGui::BeginChild("##Sections");
    for (auto& section : view->sections) {
      ImGui::PushID(section.get());
      DrawSection(*section);
      ImGui::PopID();
    }
    ImGui::EndChild();
  }
  view->collapsed = ImGui::IsWindowCollapsed();
  // End must follow Begin even when the window is collapsed.
  ImGui::End();
}

}  // namespace bw

// Opens no window itself; each visible view makes its own, in list order.
void BwDebugViewControl::Draw() {
  for (const auto& view : bw::Debug_OverlayViews()) bw::Debug_ViewDraw(view.get());
}
