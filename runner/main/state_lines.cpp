#include "runner/main/state_lines.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runner/base/command_line.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/input/display_gui_builtins.h"
#include "runner/input/input_state.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/object_table.h"
#include "runner/main/asset_ids.h"
#include "runner/value/globals.h"
#include "runner/value/handle_type.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/value/shared_string.h"
#include "runner/value/variable_access.h"
#include "runner/value/variable_names.h"

namespace bw::state_lines_detail {

// "[*]": every element of the array, one after the other.
constexpr int32_t kEveryElement = INT32_MIN;

// One name of a path with the array indexes after it.
struct PathPart {
  std::string name;
  std::vector<int32_t> indexes;
};

std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (size_t at = text.find(by); at != std::string_view::npos; at = text.find(by, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// "Bags[0][2]" -> Bags, {0, 2}; false when the indexes do not read as numbers.
bool ReadPart(std::string_view text, PathPart* part) {
  const size_t open = text.find('[');
  part->name = std::string(text.substr(0, open));
  part->indexes.clear();
  for (size_t at = open; at != std::string_view::npos; at = text.find('[', at + 1)) {
    const size_t close = text.find(']', at);
    if (close == std::string_view::npos) return false;
    if (text.substr(at + 1, close - at - 1) == "*") {
      part->indexes.push_back(kEveryElement);
      continue;
    }
    int32_t index = 0;
    const auto [end, error] = std::from_chars(text.data() + at + 1, text.data() + close, index);
    if (error != std::errc() || end != text.data() + close) return false;
    part->indexes.push_back(index);
  }
  return !part->name.empty();
}

// The object of that name, -1 when no object has it. Every step's line asks for the objects of
// its items, so a name found is kept with its index, and taken again while the table still has
// that name there (a new game in the same process may number its objects otherwise).
int32_t ObjectIndex(const std::string& name) {
  static std::unordered_map<std::string, int32_t> found;
  const auto kept = found.find(name);
  if (kept != found.end()) {
    const char* there = ObjectTable_GetName(kept->second);
    if (there != nullptr && name == there) return kept->second;
  }
  int32_t type = -1;
  const int32_t index = Asset_FindByName(name.c_str(), &type);
  if (index < 0 || type != ASSET_OBJECT) return -1;
  found[name] = index;
  return index;
}

// The live instances of an object and its children, in the iterator's order.
template <typename F>
void EachLive(int32_t object, F&& f) {
  InstanceIterator it;
  it.Begin(object, nullptr, nullptr, false);
  for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current())
    if (Instance_IsLive(inst)) f(inst);
}

CInstance* FirstLive(int32_t object) {
  CInstance* first = nullptr;
  EachLive(object, [&](CInstance* inst) {
    if (first == nullptr) first = inst;
  });
  return first;
}

// A value that owns its reference for the scope of a read.
struct HeldValue {
  RValue v{};
  HeldValue() { v.kind = KIND_UNDEFINED; }
  ~HeldValue() { RValue_ReleaseIfRefNoThrow(&v); }
  HeldValue(const HeldValue&) = delete;
  HeldValue& operator=(const HeldValue&) = delete;
};

// Member `name` of an object into *out; false when the object has none. The name is looked up
// without being added, so a name no code uses finds nothing.
bool ReadMember(VxObjectBase* object, const std::string& name, HeldValue* out) {
  if (object == nullptr) return false;
  const int32_t id = Variable_FindId(name.c_str());
  if (id < 0) return false;
  RValue_ReleaseIfRefNoThrow(&out->v);
  out->v.kind = KIND_UNDEFINED;
  return Object_GetVariable(object, id, ARRAY_INDEX_NONE, &out->v, false, false);
}

void AppendNumber(std::string& out, double d) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, d);
  out.append(text, error == std::errc() ? end : text);
}

void AppendValue(std::string& out, const RValue& v) {
  switch (v.Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
      AppendNumber(out, v.real);
      return;
    case KIND_INT32:
      out += std::to_string(v.i32);
      return;
    case KIND_INT64:
      out += std::to_string(v.i64);
      return;
    case KIND_STRING: {
      out += '"';
      for (const char* c = v.str != nullptr ? v.str->text : ""; c != nullptr && *c != 0; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += (*c == '\n' || *c == '\r') ? ' ' : *c;
      }
      out += '"';
      return;
    }
    case KIND_ARRAY:
      out += "array(" + std::to_string(v.arr != nullptr ? v.arr->length : 0) + ")";
      return;
    case KIND_OBJECT:
      out += "struct";
      return;
    case KIND_UNDEFINED:
    case KIND_UNSET:
      out += "undefined";
      return;
    case KIND_REF:
      // An asset or an instance, by its index: what the item names tells which.
      out += std::to_string(RefIndex(v.i64));
      return;
    default:
      out += "kind" + std::to_string(v.Kind());
  }
}

// The value `v` found at part `p` of a path, its indexes from `i` on, then the rest of the path;
// "[*]" gives every element's value, joined by '/'.
void AppendRest(std::string& out, const RValue& v, const std::vector<PathPart>& parts, size_t p, size_t i) {
  const PathPart& part = parts[p];
  if (i < part.indexes.size()) {
    const ScriptArray* array = v.Kind() == KIND_ARRAY ? v.arr : nullptr;
    const int32_t length = array != nullptr && array->elements != nullptr ? array->length : 0;
    const int32_t index = part.indexes[i];
    if (index == kEveryElement && length > 0) {
      for (int32_t e = 0; e < length; ++e) {
        if (e > 0) out += '/';
        AppendRest(out, array->elements[e], parts, p, i + 1);
      }
    } else if (index >= 0 && index < length) {
      AppendRest(out, array->elements[index], parts, p, i + 1);
    } else {
      out += "none";
    }
    return;
  }
  if (p + 1 == parts.size()) {
    AppendValue(out, v);
    return;
  }
  HeldValue member;
  if (v.Kind() != KIND_OBJECT || !ReadMember(v.obj, parts[p + 1].name, &member)) {
    out += "none";
    return;
  }
  AppendRest(out, member.v, parts, p + 1, 0);
}

// The value of a path: "global" or an object's name, then member names.
void AppendPath(std::string& out, std::string_view item) {
  std::vector<PathPart> parts;
  for (std::string_view text : Split(item, '.')) {
    PathPart part;
    if (!ReadPart(text, &part)) {
      out += "none";
      return;
    }
    parts.push_back(std::move(part));
  }
  if (parts.size() < 2 || !parts[0].indexes.empty()) {
    out += "none";
    return;
  }
  VxObjectBase* root = nullptr;
  if (parts[0].name == "global") {
    root = GlobalObject();
  } else if (const int32_t object = ObjectIndex(parts[0].name); object >= 0) {
    root = FirstLive(object);
  }
  HeldValue value;
  if (!ReadMember(root, parts[1].name, &value)) {
    out += "none";
    return;
  }
  AppendRest(out, value.v, parts, 1, 0);
}

// OBJECT[NAME|NAME]: the named variables of every live instance.
void AppendList(std::string& out, std::string_view item) {
  const size_t open = item.find('[');
  const int32_t object = ObjectIndex(std::string(item.substr(0, open)));
  if (object < 0 || item.back() != ']') {
    out += "none";
    return;
  }
  const std::vector<std::string_view> names = Split(item.substr(open + 1, item.size() - open - 2), '|');
  bool first = true;
  EachLive(object, [&](CInstance* inst) {
    if (!first) out += '/';
    first = false;
    for (size_t n = 0; n < names.size(); ++n) {
      if (n > 0) out += ':';
      HeldValue value;
      if (ReadMember(inst, std::string(names[n]), &value))
        AppendValue(out, value.v);
      else
        out += "none";
    }
  });
  if (first) out += "none";
}

void AppendItem(std::string& out, std::string_view item) {
  out += item;
  out += '=';
  if (item == "room") {
    out += std::to_string(g_currentRoomIndex);
  } else if (item == "gui") {
    out += std::to_string(Gui_Width()) + ':' + std::to_string(Gui_Height());
  } else if (item.front() == '#') {
    const int32_t object = ObjectIndex(std::string(item.substr(1)));
    out += object >= 0 ? std::to_string(Instance_CountTarget(object)) : "none";
  } else if (item.find('[') != std::string_view::npos && item.find('.') == std::string_view::npos) {
    AppendList(out, item);
  } else {
    AppendPath(out, item);
  }
}

}  // namespace bw::state_lines_detail

namespace bw {

std::string StateLines_Format(const std::string& spec) {
  namespace d = state_lines_detail;
  std::string out;
  if (spec.empty()) return out;
  for (std::string_view item : d::Split(spec, ',')) {
    if (item.empty()) continue;
    if (!out.empty()) out += ' ';
    d::AppendItem(out, item);
  }
  return out;
}

bool StateLines_Spec(const std::string& value, std::string* spec, std::string* error) {
  if (value.empty() || value[0] != '@') {
    *spec = value;
    return true;
  }
  std::FILE* file = std::fopen(value.c_str() + 1, "rb");
  if (file == nullptr) {
    *error = "cannot read the state-line items of " + value.substr(1);
    return false;
  }
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  *spec = text;
  return true;
}

void StateLines_PrintStep() {
  // The list is read once; an unreadable one is reported once, and its lines hold no item.
  static const std::string spec = [] {
    std::string resolved, error;
    if (!StateLines_Spec(Switches().stateLines, &resolved, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    return resolved;
  }();
  if (Switches().stateLines.empty()) return;
  // Written and flushed at once: the program reading the lines answers each before the next step.
  const std::string line = "state " + std::to_string(IO_StepCount()) + " " + StateLines_Format(spec) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace bw
