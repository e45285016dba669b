#include "runner/main/state_lines.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runner/base/command_line.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/graphics/display_gui_builtins.h"
#include "runner/input/input_state.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/object_table.h"
#include "runner/main/asset_ids.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_names.h"

namespace bw::state_lines_detail {

// "[*]": every element of the array, one after the other.
constexpr int32_t kEveryElement = INT32_MIN;

// A variable name of an item, with the id it was last found at (-1 none yet) and the count of
// table changes it was found under.
struct Name {
  std::string text;
  int32_t id = -1;
  uint32_t generation = 0;

  // The id Variable_FindId gives the name now. A found id is kept while the tables have not
  // changed; a name without one is looked for again, as code may bring it in later.
  int32_t Id() {
    const uint32_t now = Value_VariableNamesGeneration();
    if (id >= 0 && generation == now) return id;
    id = Variable_FindId(text.c_str());
    generation = now;
    return id;
  }
};

// An object named by an item, with the index it was last found at (-1 none yet). A new game in
// the same process may number its objects otherwise, so the index is taken again only while the
// table still has that name there.
struct ObjectName {
  std::string text;
  int32_t index = -1;

  int32_t Index() {
    if (index >= 0) {
      const char* there = ObjectTable_GetName(index);
      if (there != nullptr && text == there) return index;
    }
    int32_t type = -1;
    const int32_t found = Asset_FindByName(text.c_str(), &type);
    if (found < 0 || type != ASSET_OBJECT) return -1;
    index = found;
    return index;
  }
};

// One name of a path with the array indexes after it.
struct PathPart {
  Name name;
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
  part->name.text = std::string(text.substr(0, open));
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
  return !part->name.text.empty();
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
bool ReadMember(VxObjectBase* object, Name& name, HeldValue* out) {
  if (object == nullptr) return false;
  const int32_t id = name.Id();
  if (id < 0) return false;
  RValue_ReleaseIfRefNoThrow(&out->v);
  out->v.kind = KIND_UNDEFINED;
  return Value_ObjectGetVariable(object, id, ARRAY_INDEX_NONE, &out->v, false, false);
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
      out += std::to_string(Value_RefIndex(v.i64));
      return;
    default:
      out += "kind" + std::to_string(v.Kind());
  }
}

// The value `v` found at part `p` of a path, its indexes from `i` on, then the rest of the path;
// "[*]" gives every element's value, joined by '/'.
void AppendRest(std::string& out, const RValue& v, std::vector<PathPart>& parts, size_t p, size_t i) {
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

}  // namespace bw::state_lines_detail

namespace bw {

// One item of the list as read when the reader was made.
struct StateLineReader::Item {
  enum class Kind { kRoom, kGui, kCount, kList, kPath, kNone };
  std::string text;  // as the list writes it: the line's "ITEM="
  Kind kind = Kind::kNone;
  // #OBJECT, OBJECT[...] and OBJECT.NAME...: the object; a path from "global" has none.
  state_lines_detail::ObjectName object;
  bool global = false;
  std::vector<state_lines_detail::PathPart> parts;  // a path: its parts, the object's or "global" first
  std::vector<state_lines_detail::Name> names;      // a list: the variables of each instance

  void Append(std::string& out);
  void AppendPath(std::string& out);
  void AppendList(std::string& out);
};

namespace {

StateLineReader::Item ReadItem(std::string_view text) {
  namespace d = state_lines_detail;
  using Kind = StateLineReader::Item::Kind;
  StateLineReader::Item item;
  item.text = std::string(text);
  if (text == "room") {
    item.kind = Kind::kRoom;
  } else if (text == "gui") {
    item.kind = Kind::kGui;
  } else if (text.front() == '#') {
    item.kind = Kind::kCount;
    item.object.text = std::string(text.substr(1));
  } else if (text.find('[') != std::string_view::npos && text.find('.') == std::string_view::npos) {
    // OBJECT[NAME|NAME]
    const size_t open = text.find('[');
    item.object.text = std::string(text.substr(0, open));
    if (text.back() != ']') return item;
    item.kind = Kind::kList;
    for (std::string_view name : d::Split(text.substr(open + 1, text.size() - open - 2), '|'))
      item.names.push_back({std::string(name)});
  } else {
    // "global" or an object's name, then member names.
    for (std::string_view t : d::Split(text, '.')) {
      d::PathPart part;
      if (!d::ReadPart(t, &part)) {
        item.parts.clear();
        return item;
      }
      item.parts.push_back(std::move(part));
    }
    if (item.parts.size() < 2 || !item.parts[0].indexes.empty()) {
      item.parts.clear();
      return item;
    }
    item.kind = Kind::kPath;
    item.global = item.parts[0].name.text == "global";
    if (!item.global) item.object.text = item.parts[0].name.text;
  }
  return item;
}

}  // namespace

void StateLineReader::Item::AppendPath(std::string& out) {
  namespace d = state_lines_detail;
  VxObjectBase* root = nullptr;
  if (global) {
    root = Value_GlobalObject();
  } else if (const int32_t index = object.Index(); index >= 0) {
    root = d::FirstLive(index);
  }
  d::HeldValue value;
  if (!d::ReadMember(root, parts[1].name, &value)) {
    out += "none";
    return;
  }
  d::AppendRest(out, value.v, parts, 1, 0);
}

// OBJECT[NAME|NAME]: the named variables of every live instance.
void StateLineReader::Item::AppendList(std::string& out) {
  namespace d = state_lines_detail;
  const int32_t index = object.Index();
  if (index < 0) {
    out += "none";
    return;
  }
  bool first = true;
  d::EachLive(index, [&](CInstance* inst) {
    if (!first) out += '/';
    first = false;
    for (size_t n = 0; n < names.size(); ++n) {
      if (n > 0) out += ':';
      d::HeldValue value;
      if (d::ReadMember(inst, names[n], &value))
        d::AppendValue(out, value.v);
      else
        out += "none";
    }
  });
  if (first) out += "none";
}

void StateLineReader::Item::Append(std::string& out) {
  out += text;
  out += '=';
  switch (kind) {
    case Kind::kRoom:
      out += std::to_string(g_currentRoomIndex);
      return;
    case Kind::kGui:
      out += std::to_string(Graphics_GuiWidth()) + ':' + std::to_string(Graphics_GuiHeight());
      return;
    case Kind::kCount: {
      const int32_t index = object.Index();
      out += index >= 0 ? std::to_string(Instance_CountTarget(index)) : "none";
      return;
    }
    case Kind::kList:
      AppendList(out);
      return;
    case Kind::kPath:
      AppendPath(out);
      return;
    case Kind::kNone:
      out += "none";
      return;
  }
}

StateLineReader::StateLineReader(const std::string& list) {
  if (list.empty()) return;
  std::unordered_map<std::string_view, size_t> first;
  for (std::string_view text : state_lines_detail::Split(list, ',')) {
    if (text.empty()) continue;
    const auto [found, added] = first.try_emplace(text, items_.size());
    if (added) items_.push_back(ReadItem(text));
    itemAt_.push_back(found->second);
  }
}

StateLineReader::~StateLineReader() = default;

void StateLineReader::AppendLine(std::string* out) {
  constexpr size_t kUnread = SIZE_MAX;
  valueAt_.assign(items_.size(), {kUnread, 0});
  for (size_t place = 0; place < itemAt_.size(); ++place) {
    if (place > 0) *out += ' ';
    const size_t i = itemAt_[place];
    Item& item = items_[i];
    if (valueAt_[i].first != kUnread) {
      *out += item.text;
      *out += '=';
      // The value read at the item's first place, copied from the line once it has room for it.
      const auto [from, length] = valueAt_[i];
      out->reserve(out->size() + length);
      out->append(out->data() + from, length);
      continue;
    }
    const size_t start = out->size() + item.text.size() + 1;
    item.Append(*out);
    valueAt_[i] = {start, out->size() - start};
  }
}

std::string Main_StateLinesFormat(const std::string& list) {
  std::string out;
  StateLineReader(list).AppendLine(&out);
  return out;
}

bool Main_StateLinesSpec(const std::string& value, std::string* spec, std::string* error) {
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

void Main_StateLinesPrintStep() {
  if (Base_Switches().stateLines.empty()) return;
  // The list is read once; an unreadable one is reported once, and its lines hold no item.
  static StateLineReader reader([] {
    std::string resolved, error;
    if (!Main_StateLinesSpec(Base_Switches().stateLines, &resolved, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    return resolved;
  }());
  // One text for every step's line: a line is as long as the one before it, give or take.
  static std::string line;
  line = "state ";
  line += std::to_string(Input_StepCount());
  line += ' ';
  reader.AppendLine(&line);
  line += '\n';
  // Written and flushed at once: the program reading the lines answers each before the next step.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace bw
