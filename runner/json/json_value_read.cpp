// The plain JSON reader: one pass over the text, each value made as it is met. A struct's members
// are set in the order of the text and an array is filled last element first, as the general
// conversion does, so that both make the same values with the same member order.
#include "runner/json/json_value_read.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runner/json/json_convert.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Deeper texts go the general way, which refuses them past its own limit of 32.
constexpr int kMaxDepth = 30;
// More integer digits may overflow 64 bits, which the general reader saturates.
constexpr int kMaxIntegerDigits = 18;
// The string values shared within one text: up to this many, of up to this many bytes.
constexpr size_t kMostShared = 4096;
constexpr size_t kMostSharedLength = 64;

// What a member or element is set to before a string moves into it.
const RValue kNothing = [] {
  RValue v;
  v.flags = 0;
  Value_InitUndefined(&v);
  return v;
}();

// A string value the reader made, which holds its record's count alone.
bool IsMovableString(const RValue& v) { return v.kind == KIND_STRING && v.flags == 0 && v.str != nullptr; }

// Moves *from (a movable string) into *to, which holds nothing counted: the count goes with the
// record, where a copy would take one more and the reader's release drop it again. *from is left
// undefined.
void MoveString(RValue* to, RValue* from) {
  to->str = from->str;
  to->flags = 0;
  to->kind = KIND_STRING;
  from->i64 = 0;
  from->kind = KIND_UNDEFINED;
}

// A string record the reader keeps a count of, by its text's hash.
struct SharedText {
  size_t hash = 0;
  SharedString* record = nullptr;
};

class Reader {
 public:
  Reader(const char* text, size_t length, bool markers) : p_(text), end_(text + length), markers_(markers) {}
  ~Reader() {
    for (const SharedText& e : shared_)
      if (e.record != nullptr) SharedString_Release(e.record);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The whole text as one value, followed by whitespace only.
  bool ReadDocument(RValue* out) {
    SkipSpace();
    // A top-level null leaves json_parse's result as it was: the general way knows how.
    if (p_ == end_ || *p_ == 'n') return false;
    if (!ReadValue(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Word(const char* word, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  // *out is always left a valid value (undefined on failure) for the caller to release.
  bool ReadValue(RValue* out, int depth) {
    out->flags = 0;
    Value_InitUndefined(out);
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return ReadObject(out, depth + 1);
      case '[': return ReadArray(out, depth + 1);
      case '"': {
        if (!ReadString()) return false;
        StringValue(out);
        return true;
      }
      case 't':
        if (!Word("true", 4)) return false;
        RValue_InitBool(out, 1);
        return true;
      case 'f':
        if (!Word("false", 5)) return false;
        RValue_InitBool(out, 0);
        return true;
      case 'n':
        return Word("null", 4);
      default:
        return ReadNumber(out);
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, then a character no number goes on with.
  bool ReadNumber(RValue* out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    const char* digits = p_;
    while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    const long n = p_ - digits;
    if (n == 0 || (n > 1 && *digits == '0')) return false;
    bool real = false;
    if (p_ != end_ && *p_ == '.') {
      real = true;
      const char* fraction = ++p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == fraction) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      real = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      const char* exponent = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      if (p_ == exponent) return false;
    }
    if (p_ != end_ && *p_ != ',' && *p_ != ']' && *p_ != '}' && *p_ != ' ' && *p_ != '\n' && *p_ != '\r' &&
        *p_ != '\t')
      return false;
    if (!real) {
      if (n > kMaxIntegerDigits) return false;
      int64_t v = 0;
      for (const char* d = digits; d != p_; ++d) v = v * 10 + (*d - '0');
      Json_JSONIntValue(out, negative ? -v : v);
      return true;
    }
    // The general reader's conversion, on a copy that ends where the number does.
    number_.assign(start, p_);
    errno = 0;
    char* stop = nullptr;
    const double v = std::strtod(number_.c_str(), &stop);
    if (errno == ERANGE || stop != number_.c_str() + number_.size()) return false;
    RValue_InitReal(out, v);
    return true;
  }

  // Reads a string at p_ into text_ (NUL-terminated); false for anything the general reader
  // must judge.
  bool ReadString() {
    ++p_;  // the opening quote
    text_.clear();
    for (;;) {
      const char* run = p_;
      while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
      text_.append(run, p_);
      if (p_ == end_ || static_cast<unsigned char>(*p_) < 0x20) return false;
      if (*p_++ == '"') return true;
      if (p_ == end_) return false;
      switch (*p_++) {
        case '"': text_ += '"'; break;
        case '\\': text_ += '\\'; break;
        case '/': text_ += '/'; break;
        case 'b': text_ += '\b'; break;
        case 'f': text_ += '\f'; break;
        case 'n': text_ += '\n'; break;
        case 'r': text_ += '\r'; break;
        case 't': text_ += '\t'; break;
        case 'u': {
          uint32_t c = 0;
          for (int i = 0; i < 4; ++i, ++p_) {
            if (p_ == end_) return false;
            const char h = *p_;
            const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0) return false;
            c = c << 4 | static_cast<uint32_t>(d);
          }
          if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) return false;
          if (c < 0x80) {
            text_ += static_cast<char>(c);
          } else if (c < 0x800) {
            text_ += static_cast<char>(0xC0 | c >> 6);
            text_ += static_cast<char>(0x80 | (c & 0x3F));
          } else {
            text_ += static_cast<char>(0xE0 | c >> 12);
            text_ += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text_ += static_cast<char>(0x80 | (c & 0x3F));
          }
          break;
        }
        default:
          return false;
      }
    }
  }

  // A string value. Strings never change, so every plain string of a text that was met before
  // holds one more count of the record made for it the first time: a file of many structs names
  // the same few texts (and the empty one) thousands of times. Only short texts are kept, and
  // only so many, so a text of distinct strings costs a lookup each and no more memory.
  void StringValue(RValue* out) {
    if (markers_ && !text_.empty() && text_[0] == '@') return Json_JSONStringValue(out, text_.c_str(), text_.size(), markers_);
    if (text_.size() > kMostSharedLength) return Value_RValueInitStringBytes(out, text_.c_str(), static_cast<uint32_t>(text_.size()));
    const size_t hash = std::hash<std::string_view>{}(text_);
    if (SharedString* met = FindShared(hash)) return RValue_AssignSharedString(out, met);
    Value_RValueInitStringBytes(out, text_.c_str(), static_cast<uint32_t>(text_.size()));
    if (out->kind != KIND_STRING || out->str == nullptr || sharedCount_ >= kMostShared) return;
    KeepShared(hash, out->str);
  }

  // The record kept for text_ (whose hash is `hash`), or null.
  SharedString* FindShared(size_t hash) const {
    if (shared_.empty()) return nullptr;
    const size_t mask = shared_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const SharedText& e = shared_[i];
      if (e.record == nullptr) return nullptr;
      if (e.hash == hash && Value_StringLength(e.record) == text_.size() &&
          std::memcmp(e.record->text, text_.data(), text_.size()) == 0)
        return e.record;
    }
  }

  // Keeps a count of `record`, the string made for a text not kept before. The table stays at
  // most half full, so a probe ends soon at a free entry.
  void KeepShared(size_t hash, SharedString* record) {
    if ((sharedCount_ + 1) * 2 > shared_.size()) {
      std::vector<SharedText> old(std::max<size_t>(64, shared_.size() * 2));
      old.swap(shared_);
      for (const SharedText& e : old)
        if (e.record != nullptr) Place(e);
    }
    Value_SharedStringAddRef(record);
    Place({hash, record});
    ++sharedCount_;
  }
  void Place(const SharedText& kept) {
    const size_t mask = shared_.size() - 1;
    size_t i = kept.hash & mask;
    while (shared_[i].record != nullptr) i = (i + 1) & mask;
    shared_[i] = kept;
  }

  // The id of the member name in text_, the `index`th key of an object at `depth`. Sibling objects
  // mostly list the same keys in the same order, so each depth remembers the last names it met
  // by their place and the name registry is asked only for a name not met there before.
  // The empty name is never found in the registry (its hash marks a free entry), so each asks
  // anew, as a set by name does.
  int32_t KeyId(int depth, size_t index) {
    if (text_.empty()) return Variable_GetOrAddId("");
    std::vector<KnownKey>& known = knownKeys_[static_cast<size_t>(depth)];
    if (index < known.size() && known[index].text == text_) return known[index].id;
    const int32_t id = Variable_GetOrAddId(text_.c_str());
    if (index >= known.size()) known.resize(index + 1);
    const bool plain = std::none_of(text_.begin(), text_.end(), [](char c) {
      return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
    known[index] = {text_, id, plain};
    return id;
  }

  // The id of the key at p_ (its opening quote) when it is, byte for byte, the name this place
  // of an object at `depth` had last: the key is then passed over without being read. Only a
  // name with nothing a string escapes is compared so, since its bytes are then the key's text.
  int32_t KnownKeyAt(int depth, size_t index) {
    const std::vector<KnownKey>& known = knownKeys_[static_cast<size_t>(depth)];
    if (index >= known.size() || !known[index].plain || known[index].text.empty()) return -1;
    const std::string& name = known[index].text;
    const size_t n = name.size();
    if (static_cast<size_t>(end_ - p_) < n + 2 || p_[n + 1] != '"' || std::memcmp(p_ + 1, name.data(), n) != 0)
      return -1;
    p_ += n + 2;
    return known[index].id;
  }

  bool ReadObject(RValue* out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;
    Json_JSONNewStruct(out);
    // A repeated key is found by the member count below: its id is the one it had, so the map
    // does not grow. The empty name takes a new id each time it is asked for, so it is watched
    // here.
    size_t members = 0;
    bool emptySeen = false;
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      int32_t id = KnownKeyAt(depth, members);
      if (id >= 0) {
        ++members;
      } else {
        if (!ReadString()) return false;
        // A repeated key keeps its first place with its last value in the general reader.
        if (text_.empty()) {
          if (emptySeen) return false;
          emptySeen = true;
        }
        id = KeyId(depth, members++);
        if (id < 0) return false;
      }
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      RValue v;
      const bool ok = ReadValue(&v, depth);
      const int32_t before = out->obj->map != nullptr ? out->obj->map->count : 0;
      if (ok && IsMovableString(v)) {
        if (RValue* slot = VxObjectBase::SetValueById(out->obj, id, &kNothing, 0)) MoveString(slot, &v);
      } else if (ok) {
        VxObjectBase::SetValueById(out->obj, id, &v, 0);
      }
      RValue_ReleaseIfRef(&v);
      // Every member is one more in the map; anything else is the general reader's to judge.
      if (!ok || out->obj->map == nullptr || out->obj->map->count != before + 1) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_++ != ',') return false;
      SkipSpace();
    }
  }

  bool ReadArray(RValue* out, int depth) {
    if (depth > kMaxDepth) return false;
    ++p_;
    // The elements of the array open at this depth; nested arrays fill the next depth's list.
    std::vector<RValue>& items = items_[static_cast<size_t>(depth)];
    items.clear();
    bool ok = true;
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        RValue v;
        ok = ReadValue(&v, depth);
        items.push_back(v);
        if (!ok) break;
        SkipSpace();
        if (p_ == end_ || (*p_ != ',' && *p_ != ']')) {
          ok = false;
          break;
        }
        if (*p_++ == ']') break;
        SkipSpace();
      }
    }
    if (ok) {
      // Last element first, so the array takes its full length at once.
      for (size_t i = items.size(); i-- > 0;) {
        const auto at = static_cast<int32_t>(i);
        if (!IsMovableString(items[i])) {
          RValue_SetIndexed(out, &items[i], nullptr, at);
          continue;
        }
        RValue_SetIndexed(out, &kNothing, nullptr, at);
        if (out->kind == KIND_ARRAY && out->arr != nullptr && at < out->arr->length)
          MoveString(&out->arr->elements[at], &items[i]);
      }
      if (items.empty()) {
        out->arr = ScriptArray_Create();
        out->kind = KIND_ARRAY;
      }
    }
    for (RValue& v : items) RValue_ReleaseIfRef(&v);
    return ok;
  }

  struct KnownKey {
    std::string text;
    int32_t id = -1;
    bool plain = false;  // no byte of the text is one a string must escape
  };

  const char* p_;
  const char* end_;
  bool markers_;
  std::string text_, number_;
  std::vector<KnownKey> knownKeys_[kMaxDepth + 1];
  std::vector<RValue> items_[kMaxDepth + 1];
  // The string records met so far, by their text's hash, each holding a count: an open table, a
  // power of two in size (empty until the first string), free entries' records null.
  std::vector<SharedText> shared_;
  size_t sharedCount_ = 0;
};

void Describe(const RValue& v, std::string* out) {
  char buf[64];
  switch (v.Kind()) {
    case KIND_REAL:
    case KIND_BOOL: {
      uint64_t bits = 0;
      std::memcpy(&bits, &v.real, sizeof bits);
      std::snprintf(buf, sizeof buf, "%s%016" PRIx64, v.Kind() == KIND_REAL ? "R" : "B", bits);
      *out += buf;
      break;
    }
    case KIND_INT64:
      std::snprintf(buf, sizeof buf, "L%" PRId64, v.i64);
      *out += buf;
      break;
    case KIND_INT32:
      std::snprintf(buf, sizeof buf, "I%d", v.i32);
      *out += buf;
      break;
    case KIND_STRING: {
      const char* text = Value_StringText(&v);
      const size_t n = text != nullptr ? std::strlen(text) : 0;
      *out += "S" + std::to_string(n) + ":";
      out->append(text != nullptr ? text : "", n);
      break;
    }
    case KIND_REF:
      std::snprintf(buf, sizeof buf, "H%" PRIx64, static_cast<uint64_t>(v.i64));
      *out += buf;
      break;
    case KIND_ARRAY: {
      *out += "[";
      for (int32_t i = 0; v.arr != nullptr && i < v.arr->length; ++i) {
        Describe(v.arr->elements[i], out);
        *out += ",";
      }
      *out += "]";
      break;
    }
    case KIND_OBJECT: {
      *out += "{";
      if (v.obj != nullptr) {
        *out += v.obj->className != nullptr ? v.obj->className : "";
        *out += ":";
        // By name: where a member sits in the table depends on the map a pooled struct kept.
        std::vector<std::pair<std::string, const RValue*>> members;
        for (int32_t i = 0; v.obj->map != nullptr && i < v.obj->map->capacity; ++i) {
          const PropertyMapEntry& e = v.obj->map->entries[i];
          if (e.hash <= 0 || e.slot == nullptr) continue;
          const char* name = Variable_GetName(e.key);
          members.emplace_back(name != nullptr ? name : "?", e.slot);
        }
        std::sort(members.begin(), members.end());
        for (const auto& [name, slot] : members) {
          *out += name + "=";
          Describe(*slot, out);
          *out += ",";
        }
      }
      *out += "}";
      break;
    }
    case KIND_UNDEFINED:
      *out += "U";
      break;
    default:
      std::snprintf(buf, sizeof buf, "K%u", v.Kind());
      *out += buf;
      break;
  }
}

}  // namespace

bool Json_ValueReadPlain(const char* text, size_t length, bool markers, RValue* out) {
  // What *out held is not this reader's: it is overwritten, never released (a caller's fresh
  // local holds whatever its stack slot held before).
  out->flags = 0;
  Value_InitUndefined(out);
  Reader reader(text, length, markers);
  if (reader.ReadDocument(out)) return true;
  RValue_ReleaseIfRef(out);
  out->flags = 0;
  Value_InitUndefined(out);
  return false;
}

std::string Json_ValueReadDescribe(const RValue& value) {
  std::string out;
  Describe(value, &out);
  return out;
}

}  // namespace bw
