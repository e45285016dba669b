// The container text form (see ds_text_format.h) and each container's read and write.
#include "runner/ds/ds_text_format.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/ds/ds_growth.h"
#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/io/byte_stream.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Deepest array nesting a text may hold.
constexpr int kMaxDepth = 128;
// Values a text may promise beyond what its bytes could hold (they read as the real 0).
constexpr int64_t kMissingAllowance = 4096;

// State of one pass over a stream. ReadOne and ReadArray pass the same Reader down, so depth
// follows the current nesting and missingBudget is spent by nested counts together: many small
// arrays cannot each claim the full allowance.
struct Reader {
  ByteStream* stream;
  int mode;
  int depth = 0;
  int64_t missingBudget = kMissingAllowance;

  int64_t Remaining() const {
    const int64_t r = stream->m_Capacity - stream->m_Position;
    // A position past the end counts as nothing left, so CountOk never works with a negative size.
    return r > 0 ? r : 0;
  }
  // A count of values that follow: refused when negative or when it promises many more values
  // than the remaining bytes could hold (every value takes at least its 4-byte kind).
  bool CountOk(int64_t n) {
    if (n < 0) return false;
    const int64_t possible = Remaining() / 4;
    if (n <= possible) return true;
    // Only the excess is charged, and it stays charged. With 40 bytes left 10 values are possible,
    // so a count of 100 costs 90 and leaves 4006 of the 4096 for later counts.
    missingBudget -= n - possible;
    return missingBudget >= 0;
  }
};

// Takes over text and frees it, so the caller must not touch it afterwards. Null becomes an empty
// string value.
void InitString(RValue* v, char* text) {
  v->flags = 0;
  if (text == nullptr) {
    RValue_InitString(v, "");
    return;
  }
  RValue_InitString(v, text);
  std::free(text);
}

// Declared ahead because ReadArray and ReadOne call each other for nested arrays.
bool ReadOne(RValue* value, Reader& r);

// An array of n values read in the reader's mode (or rows, when rows is set: each a length and
// that many values).
bool ReadArray(RValue* value, Reader& r, int64_t n, bool rows) {
  // The count is checked before anything is allocated, which also keeps the later cast to int32_t
  // in range. A refusal leaves depth raised; that does no harm, since false ends the whole read.
  if (!r.CountOk(n) || ++r.depth > kMaxDepth) return false;
  ScriptArray* array = ScriptArray_Create();
  value->flags = 0;
  value->kind = KIND_ARRAY;
  value->arr = array;
  // Reading the elements can create further arrays, so the new one is kept as a collector root
  // meanwhile. The pop after the loop also runs when an element fails, which keeps pushes and pops
  // paired.
  GCRoots_Push(array->owner);
  bool ok = true;
  if (n > 0) Value_ScriptArrayResize(array, static_cast<int32_t>(n));
  for (int64_t i = 0; ok && i < n; ++i) {
    RValue element;
    element.flags = 0;
    bw::Value_InitUndefined(&element);
    if (rows) {
      // A row has no kind word, only its length, and is read as a flat array one level deeper, so
      // rows count towards kMaxDepth too.
      ok = ReadArray(&element, r, r.stream->ReadInt32(), false);
    } else {
      ok = ReadOne(&element, r);
    }
    // Done even when the read failed: a partly read element then belongs to the array and goes
    // away with it, while the temporary gives up its own reference.
    RValue_CopyOver(&array->elements[i], &element);
    RValue_ReleaseIfRef(&element);
  }
  GCRoots_PopOne();
  --r.depth;
  return ok;
}

bool ReadOne(RValue* value, Reader& r) {
  // Set before anything is read, so an early return leaves a valid undefined value that can be
  // released.
  bw::Value_InitUndefined(value);
  value->flags = 0;
  const int32_t kind = r.stream->ReadInt32();
  // A legacy value carries a double and a string whatever its kind. Both are read even though one
  // is dropped, or the next value would start at the wrong byte. Any kind but string becomes a
  // real.
  if (r.mode == DS_READ_LEGACY) {
    const double d = r.stream->ReadDouble();
    char* text = nullptr;
    r.stream->ReadString(&text);
    if (kind == KIND_STRING) {
      InitString(value, text);
    } else {
      std::free(text);
      RValue_InitReal(value, d);
    }
    return true;
  }
  switch (kind) {
    case KIND_REAL: RValue_InitReal(value, r.stream->ReadDouble()); return true;
    case KIND_STRING: {
      char* text = nullptr;
      r.stream->ReadString(&text);
      InitString(value, text);
      return true;
    }
    case KIND_ARRAY: {
      int64_t n = r.stream->ReadInt32();
      // The versions differ in how arrays are laid out. Version 1 holds rows, version 3 a flat
      // list. Version 2 holds rows as well, but a single row is unwrapped: counts 1, 3 give a flat
      // array of three values, while 2 followed by two rows gives an array of two arrays.
      if (r.mode == 1) return ReadArray(value, r, n, true);
      if (r.mode == 2) {
        if (n != 1) return ReadArray(value, r, n, true);
        n = r.stream->ReadInt32();
      }
      return ReadArray(value, r, n, false);
    }
    default: break;
  }
  if (r.mode == 1) return true;  // mode 1 knows no other kind: undefined, no payload
  switch (kind) {
    case KIND_BOOL:
      value->real = r.stream->ReadDouble();
      value->kind = KIND_BOOL;
      return true;
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      value->i64 = r.stream->ReadInt64();
      value->kind = static_cast<uint32_t>(kind);
      return true;
    case KIND_UNDEFINED: return true;
    case KIND_INT32: bw::Value_InitInt32(value, r.stream->ReadInt32()); return true;
    default:
      // The value stays undefined and the text is still accepted. No payload is skipped, which
      // fits Write: for a kind it doesn't support it puts out the kind word alone.
      Console_DebugPrintf("Attempting to ReadValue for unsupported type %d\n", kind);
      return true;
  }
}

// Writes the version 3 encoding, so each payload must keep the size and order that ReadOne expects
// in mode 3; a change on one side needs the same change on the other. Flag bits outside KIND_MASK
// are not saved.
void Write(ByteStream* s, const RValue* v, int depth) {
  const uint32_t kind = v->kind & KIND_MASK;
  s->WriteInt32(static_cast<int32_t>(kind));
  switch (kind) {
    case KIND_REAL:
    case KIND_BOOL: s->WriteDouble(v->real); return;
    case KIND_STRING: {
      const char* text = bw::Value_StringText(v);
      // A string is its byte length and then the bytes, without a terminator. A null text is
      // written as length 0.
      const uint32_t n = text != nullptr ? bw::Value_StringLength(v->str) : 0;
      s->WriteInt32(static_cast<int32_t>(n));
      if (n > 0) s->Write(text, n);
      return;
    }
    case KIND_ARRAY: {
      // An array that holds itself is written as empty where it repeats too deeply.
      const ScriptArray* a = depth < kMaxDepth ? v->arr : nullptr;
      const int32_t n = a != nullptr ? a->length : 0;
      s->WriteInt32(n);
      for (int32_t i = 0; i < n; ++i) Write(s, &a->elements[i], depth + 1);
      return;
    }
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF: s->WriteInt64(v->i64); return;
    case KIND_UNDEFINED: return;
    case KIND_INT32: s->WriteInt32(v->i32); return;
    default: Console_DebugPrintf("Attempting to WriteValue for unsupported type %d\n", v->kind); return;
  }
}

// The header is the layout's base plus 3, the newest version Ds_ReadText accepts. The stream
// belongs to the caller until Finish, which must be called once to delete it.
ByteStream* Begin(int32_t header) {
  auto* s = new ByteStream();
  s->WriteInt32(header);
  return s;
}

char* Finish(ByteStream* s) {
  char* text = Ds_TextFromStream(*s);
  delete s;
  return text;
}

// Takes both letter cases. The terminating 0 gives -1 like any other non-digit, so a decoding loop
// sees it as damage.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int FieldLength(const char* p) {
  int n = 0;
  while (p[n] != 0 && p[n] != ':' && p[n] != ',') ++n;
  return n;
}

// The colon form: "F:key:value" entries separated by ','. False for a damaged entry.
bool ReadColonForm(CDS_Dictionary* map, const char* text) {
  const char* p = text;
  for (;;) {
    const int flag = *p - '0';
    // The flag is a digit from 0 to 3: bit 0 marks a string key, bit 1 a string value, so '2'
    // means a real key with a string value. An empty rest fails on the flag first, before p[1] is
    // looked at.
    if (flag < 0 || flag > 3 || p[1] != ':') return false;
    p += 2;
    RValue fields[2];
    for (int f = 0; f < 2; ++f) {
      fields[f].flags = 0;
      const bool isString = (flag & (1 << f)) != 0;
      const int n = FieldLength(p);
      // Digits come in pairs, and a real has at most 8 bytes, or 16 digits; more would make the
      // shift below negative. From here on, a failure in the second field must also release the
      // key that was already read.
      if (n % 2 != 0 || (!isString && n > 16)) {
        if (f == 1) RValue_ReleaseIfRef(&fields[0]);
        return false;
      }
      if (isString) {
        const char* cursor = p;
        char* decoded = DsMap_ReadHexText(&cursor);
        if (decoded == nullptr) {
          if (f == 1) RValue_ReleaseIfRef(&fields[0]);
          return false;
        }
        InitString(&fields[f], decoded);
      } else {
        uint64_t bits = 0;
        for (int i = 0; i < n / 2; ++i) {
          const int hi = HexDigit(p[2 * i]), lo = HexDigit(p[2 * i + 1]);
          if (hi < 0 || lo < 0) {
            if (f == 1) RValue_ReleaseIfRef(&fields[0]);
            return false;
          }
          // The first pair is the highest byte, unlike the little-endian stream form, and bytes
          // left off at the end are 0. "3FF0" becomes 0x3FF0000000000000, the real 1; an empty
          // field is the real 0.
          bits |= static_cast<uint64_t>(hi * 16 + lo) << (8 * (7 - i));
        }
        double d;
        std::memcpy(&d, &bits, 8);
        RValue_InitReal(&fields[f], d);
      }
      p += n;
      if (f == 0) {
        if (*p != ':') {
          RValue_ReleaseIfRef(&fields[0]);
          return false;
        }
        ++p;
      }
    }
    // Entries go into the map as they are parsed, so a later damaged entry leaves the earlier ones
    // there. ReadFromText clears them when this returns false.
    map->AppendRaw(&fields[0], &fields[1]);
    RValue_ReleaseIfRef(&fields[0]);
    RValue_ReleaseIfRef(&fields[1]);
    if (*p == 0) return true;
    ++p;  // ','
    // A separator at the very end is accepted: "0:3FF0:4000," is one entry, with key 1 and value
    // 2.
    if (*p == 0) return true;
  }
}

// Hands the read value i to an empty slot of a container, through the container's store.
void StoreRead(bw::DsTextValues& read, int64_t i, DS_GCProxy*& proxy, int32_t kind, void* container,
               RValue* slot) {
  // Take leaves a real 0 behind, so the reference is released once, here, and not again by the
  // destructor of read.
  RValue v = read.Take(i);
  Ds_Store(proxy, kind, container, slot, &v, true);
  RValue_ReleaseIfRef(&v);
}

}  // namespace
}  // namespace bw

void bw::Ds_WriteValue(ByteStream* stream, const RValue* value) { bw::Write(stream, value, 0); }

// Each call starts with a fresh depth and allowance. An array comes back without a collector root,
// because ReadArray has popped its own, so the caller must keep it reachable.
bool bw::Ds_ReadValue(RValue* value, ByteStream* stream, int mode) {
  bw::RValue_ReleaseIfRef(value);
  bw::Reader r{stream, mode};
  return bw::ReadOne(value, r);
}

// Returns null for a bad digit and leaves the cursor where it was. An odd last digit is not
// consumed: "41424:" gives "AB" with the cursor on the final 4. The extra zeroed byte is the
// terminator.
char* bw::DsMap_ReadHexText(const char** cursor) {
  const char* p = *cursor;
  const int n = bw::FieldLength(p);
  char* text = static_cast<char*>(std::calloc(static_cast<size_t>(n / 2) + 1, 1));
  for (int i = 0; i < n / 2; ++i) {
    const int hi = bw::HexDigit(p[2 * i]), lo = bw::HexDigit(p[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      std::free(text);
      return nullptr;
    }
    text[i] = static_cast<char>(hi * 16 + lo);
  }
  *cursor = p + (n / 2) * 2;
  return text;
}

namespace bw {

char* Ds_TextFromStream(const ByteStream& stream) {
  char* text = nullptr;
  stream.ToHex(&text);
  // Callers get an empty text to free where the stream gives none.
  if (text == nullptr) text = static_cast<char*>(std::calloc(1, 1));
  return text;
}

// Cleans up after success and failure alike. Values already taken are real 0 by now and hold
// nothing. Roots are popped by number, so whatever was pushed after them must be gone before this
// runs.
DsTextValues::~DsTextValues() {
  for (int64_t i = 0; i < count; ++i) RValue_ReleaseIfRef(&values[i]);
  std::free(values);
  if (rootsPushed > 0) GCRoots_Pop(rootsPushed);
}

// The caller becomes the owner and must release the value. A second Take of the same index gives
// the real 0.
RValue DsTextValues::Take(int64_t i) {
  RValue v = values[i];
  Ds_DsSetReal0(&values[i]);
  return v;
}

// Checks header, counters and total count before allocating, then reads the values in order. On
// false, out may be partly filled; its destructor releases what was read, so callers just let it
// go out of scope.
bool Ds_ReadText(const char* text, DsTextLayout layout, bool legacy, DsTextValues* out) {
  if (text == nullptr) return false;
  ByteStream stream;
  stream.FromHex(text);
  const int32_t base = (static_cast<int32_t>(layout) + 1) * 100;
  const int32_t header = stream.ReadInt32();
  if (header < base + 1 || header > base + 3) return false;
  out->header = header;
  // The legacy flag overrides the version in the header, except for maps. Otherwise the version is
  // the mode: a list with header 302 is read in mode 2.
  out->mode = legacy && layout != DsTextLayout::kMap ? DS_READ_LEGACY : header - base;
  Reader r{&stream, out->mode};
  int64_t n = 0;
  switch (layout) {
    case DsTextLayout::kStack:
    case DsTextLayout::kList:
      out->counters[0] = stream.ReadInt32();
      // A negative count is refused further down by CountOk.
      n = out->counters[0];
      break;
    case DsTextLayout::kMap:
    case DsTextLayout::kPriority:
      out->counters[0] = stream.ReadInt32();
      if (out->counters[0] < 0) return false;
      // Two values per entry, multiplied in 64 bits because a large count would overflow int32_t.
      // Maps alternate key and value; priority queues hold the priorities first and then the
      // values.
      n = int64_t(out->counters[0]) * 2;
      break;
    case DsTextLayout::kQueue:
      out->counters[0] = stream.ReadInt32();  // tail
      out->counters[1] = stream.ReadInt32();  // head
      out->counters[2] = stream.ReadInt32();  // slots
      n = out->counters[2];
      // Requires 0 <= head <= tail <= slots, which also rules out a negative tail or slot count.
      // Tail 5, head 2 and 8 slots pass.
      if (out->counters[1] < 0 || out->counters[1] > out->counters[0] || out->counters[0] > out->counters[2])
        return false;
      break;
    case DsTextLayout::kGrid:
      out->counters[0] = stream.ReadInt32();
      out->counters[1] = stream.ReadInt32();
      if (out->counters[0] < 0 || out->counters[1] < 0) return false;
      n = int64_t(out->counters[0]) * out->counters[1];
      // The product is formed in 64 bits: 50000 by 50000 gives 2500000000, which is refused here
      // instead of wrapping.
      if (n > INT32_MAX) return false;
      break;
  }
  // Must come before the allocation: it limits the array to what the remaining bytes could hold
  // plus the allowance, whatever the counters say.
  if (!r.CountOk(n)) return false;
  out->values = static_cast<RValue*>(std::calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(RValue)));
  if (out->values == nullptr) return false;
  for (int64_t i = 0; i < n; ++i) {
    const bool ok = ReadOne(&out->values[i], r);
    // Raised before ok is tested, so a value that failed halfway is still released by the
    // destructor.
    out->count = i + 1;
    if (Ds_DsIsManaged(&out->values[i])) {
      // Held for the collector until the container takes it.
      const RValue* v = &out->values[i];
      // Pushed before the next value is read, since that read may allocate. ReadArray has already
      // popped its own root, so these stay in order and rootsPushed is the number to pop.
      GCRoots_Push((v->kind & KIND_MASK) == KIND_ARRAY ? (v->arr != nullptr ? v->arr->owner : nullptr) : v->obj);
      ++out->rootsPushed;
    }
    if (!ok) return false;
  }
  return true;
}

}  // namespace bw

// ---- each container ---------------------------------------------------------------------------

char* CDS_List::WriteToText() const {
  ByteStream* s = bw::Begin(303);
  s->WriteInt32(count_);
  for (int32_t i = 0; i < count_; ++i) bw::Ds_WriteValue(s, &items_[i]);
  return bw::Finish(s);
}

bool CDS_List::ReadFromText(const char* text, bool legacy) {
  bw::DsTextValues read;
  if (!bw::Ds_ReadText(text, bw::DsTextLayout::kList, legacy, &read)) return false;
  // The old contents go only after the whole text was accepted. The other readers built on
  // Ds_ReadText's flat values, apart from the map's, keep this order as well.
  Clear();
  const int32_t n = read.counters[0];
  items_ = bw::Ds_Regrow(items_, capacity_, n);
  capacity_ = n;
  for (int32_t i = 0; i < n; ++i) {
    bw::StoreRead(read, i, proxy_, DS_KIND_LIST, this, &items_[i]);
  }
  // Set last, so the count never covers slots that are not filled yet.
  count_ = n;
  return true;
}

char* CDS_Stack::WriteToText() const {
  ByteStream* s = bw::Begin(103);
  s->WriteInt32(count_);
  for (int32_t i = 0; i < count_; ++i) bw::Ds_WriteValue(s, &items_[i]);
  return bw::Finish(s);
}

bool CDS_Stack::ReadFromText(const char* text, bool legacy) {
  bw::DsTextValues read;
  if (!bw::Ds_ReadText(text, bw::DsTextLayout::kStack, legacy, &read)) return false;
  Clear();
  const int32_t n = read.counters[0];
  items_ = bw::Ds_Regrow(items_, 0, n);
  capacity_ = n;
  for (int32_t i = 0; i < n; ++i) {
    bw::StoreRead(read, i, proxy_, DS_KIND_STACK, this, &items_[i]);
  }
  count_ = n;
  return true;
}

char* CDS_Queue::WriteToText() const {
  ByteStream* s = bw::Begin(203);
  // Tail, head and slot count, in the order Ds_ReadText expects. The whole slot array follows,
  // including slots outside head to tail, so both positions keep their meaning after a read.
  s->WriteInt32(tail_);
  s->WriteInt32(head_);
  s->WriteInt32(capacity_);
  for (int32_t i = 0; i < capacity_; ++i) bw::Ds_WriteValue(s, &items_[i]);
  return bw::Finish(s);
}

bool CDS_Queue::ReadFromText(const char* text, bool legacy) {
  bw::DsTextValues read;
  if (!bw::Ds_ReadText(text, bw::DsTextLayout::kQueue, legacy, &read)) return false;
  Clear();
  const int32_t n = read.counters[2];
  items_ = bw::Ds_Regrow(items_, 0, n);
  allocated_ = capacity_ = n;
  for (int32_t i = 0; i < n; ++i) {
    bw::StoreRead(read, i, proxy_, DS_KIND_QUEUE, this, &items_[i]);
  }
  tail_ = read.counters[0];
  head_ = read.counters[1];
  return true;
}

char* CDS_Priority::WriteToText() const {
  ByteStream* s = bw::Begin(503);
  s->WriteInt32(count_);
  for (int32_t i = 0; i < count_; ++i) bw::Ds_WriteValue(s, &priorities_[i]);
  for (int32_t i = 0; i < count_; ++i) bw::Ds_WriteValue(s, &values_[i]);
  return bw::Finish(s);
}

bool CDS_Priority::ReadFromText(const char* text, bool legacy) {
  bw::DsTextValues read;
  if (!bw::Ds_ReadText(text, bw::DsTextLayout::kPriority, legacy, &read)) return false;
  Clear();
  const int32_t n = read.counters[0];
  priorities_ = bw::Ds_Regrow(priorities_, 0, n);
  values_ = bw::Ds_Regrow(values_, 0, n);
  capacity_ = n;
  for (int32_t i = 0; i < n; ++i) {
    bw::StoreRead(read, i, proxy_, DS_KIND_PRIORITY, this, &priorities_[i]);
    // The values start after the n priorities: with n = 3, entry 1 takes its priority from index 1
    // and its value from index 4. The sum is 64-bit because 2 * n may pass int32_t.
    bw::StoreRead(read, int64_t(n) + i, proxy_, DS_KIND_PRIORITY, this, &values_[i]);
  }
  count_ = n;
  return true;
}

char* CDS_Array2D::WriteToText() const {
  ByteStream* s = bw::Begin(603);
  s->WriteInt32(width_);
  s->WriteInt32(height_);
  if (cells_ != nullptr) {
    // Column by column, y running fastest; ReadFromText must walk the same way. In a grid 2 wide
    // and 3 high, cell (1, 0) is the fourth value.
    for (int32_t x = 0; x < width_; ++x)
      for (int32_t y = 0; y < height_; ++y) bw::Ds_WriteValue(s, Cell(x, y));
  }
  return bw::Finish(s);
}

bool CDS_Array2D::ReadFromText(const char* text, bool legacy) {
  bw::DsTextValues read;
  if (!bw::Ds_ReadText(text, bw::DsTextLayout::kGrid, legacy, &read)) return false;
  Reset(read.counters[0], read.counters[1]);
  if (cells_ == nullptr) return true;
  int64_t i = 0;
  for (int32_t x = 0; x < width_; ++x)
    for (int32_t y = 0; y < height_; ++y) {
      RValue v = read.Take(i++);
      StoreAt(x, y, &v);
      bw::RValue_ReleaseIfRef(&v);
    }
  return true;
}

char* CDS_Dictionary::WriteToText() const {
  ByteStream* s = bw::Begin(403);
  // The number must match the entries ForEach visits, since the reader takes exactly twice as many
  // values.
  s->WriteInt32(Size());
  ForEach([s](const DsMapEntry& e) {
    bw::Ds_WriteValue(s, &e.key);
    bw::Ds_WriteValue(s, &e.value);
  });
  return bw::Finish(s);
}

bool CDS_Dictionary::ReadFromText(const char* text) {
  Clear();
  if (text == nullptr || text[0] == 0 || text[1] == 0) return false;
  // A hexadecimal text cannot have ':' as its second character, so this tells the two forms apart.
  // The length check above makes text[1] readable.
  if (text[1] == ':') {
    if (bw::ReadColonForm(this, text)) return true;
    Clear();
    return false;
  }
  bw::DsTextValues read;
  if (!bw::Ds_ReadText(text, bw::DsTextLayout::kMap, false, &read)) return false;
  for (int32_t i = 0; i < read.counters[0]; ++i) {
    // Entry i lies at 2i and 2i + 1, so entry 3 is values 6 and 7.
    RValue k = read.Take(2 * int64_t(i));
    RValue v = read.Take(2 * int64_t(i) + 1);
    Add(&k, &v);
    bw::RValue_ReleaseIfRef(&k);
    bw::RValue_ReleaseIfRef(&v);
  }
  return true;
}
