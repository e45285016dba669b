/*
 * Writes the global variables into a buffer and restores them from it. A section has three parts
 * in fixed order, each led by its count: slot values, flags, and the used map entries as an id
 * with a value. A value is a kind word followed by a payload that depends on the kind, and arrays
 * nest further values. Loading walks the whole section once to check it and then again to store
 * it. Both directions advance the buffer's own position and work on the shared g_globalObject and
 * GlobalVariableFlags.
 */
#include "runner/io/globals_stream.h"

#include <cstring>

#include "runner/io/buffer.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// The buffer takes an RValue, so the number travels as a real; a double holds every 32-bit integer
// exactly.
void WriteS32(IBuffer* b, int32_t v) {
  RValue r;
  r.flags = 0;
  r.real = double(v);
  r.kind = KIND_REAL;
  b->Write(buffer_s32, r);
}

// SectionReader::Value reads this same layout, so the two switches have to change together. Kinds
// that reach the default case write their kind word and nothing more.
void GlobalsStreamWriteValue(IBuffer* b, const RValue& v) {
  const uint32_t kind = v.Kind();
  // The kind field goes out as it is stored; the reader masks it with KIND_MASK before choosing a
  // payload.
  WriteS32(b, int32_t(v.kind));
  RValue r;
  r.flags = 0;
  r.kind = KIND_REAL;
  switch (kind) {
    case KIND_REAL:
    case KIND_BOOL:
      r.real = v.real;
      b->Write(buffer_f64, r);
      break;
    case KIND_STRING:
      b->WriteString(v.str != nullptr ? v.str->text : nullptr);
      break;
    case KIND_ARRAY: {
      const ScriptArray* a = v.arr;
      // A null array is written with length 0 and comes back as an empty array.
      const int32_t n = a != nullptr ? a->length : 0;
      WriteS32(b, n);
      for (int32_t i = 0; i < n; ++i) GlobalsStreamWriteValue(b, a->elements[i]);
      break;
    }
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      r.i64 = v.i64;
      // Marked as an integer because the bits were put in i64; a double could not carry all 64 of
      // them exactly.
      r.kind = KIND_INT64;
      b->Write(buffer_u64, r);
      break;
    case KIND_INT32:
      WriteS32(b, v.i32);
      break;
    default:
      break;
  }
}

// Reader over the buffer's used bytes. Every read is bounds-checked first, so a truncated or
// corrupted saved state is detected instead of reading past the data.
struct SectionReader {
  IBuffer* b;
  // Stays set once raised, so Need refuses every later read and a caller can check once after
  // several of them.
  bool failed = false;

  int32_t Remaining() const { return b->m_UsedSize - b->m_Position; }

  bool Need(int32_t n) {
    if (failed || n < 0 || Remaining() < n) failed = true;
    return !failed;
  }

  int32_t S32() {
    // A failed read gives 0 and leaves the position alone, so a count read this way starts no
    // loop.
    if (!Need(4)) return 0;
    int32_t v;
    // memcpy is used because the position need not be aligned for the type; texts of any length
    // may come before it.
    std::memcpy(&v, b->m_pData + b->m_Position, 4);
    b->m_Position += 4;
    return v;
  }
  int64_t I64() {
    if (!Need(8)) return 0;
    int64_t v;
    std::memcpy(&v, b->m_pData + b->m_Position, 8);
    b->m_Position += 8;
    return v;
  }
  double F64() {
    if (!Need(8)) return 0;
    double v;
    std::memcpy(&v, b->m_pData + b->m_Position, 8);
    b->m_Position += 8;
    return v;
  }
  // The text up to its NUL; null when the NUL is missing.
  const char* Text() {
    if (failed) return nullptr;
    const char* start = reinterpret_cast<const char*>(b->m_pData + b->m_Position);
    const void* nul = std::memchr(start, 0, size_t(Remaining()));
    if (nul == nullptr) {
      failed = true;
      return nullptr;
    }
    // Steps over the NUL as well: "ab" moves the position by 3. The returned text points into the
    // buffer's data and lasts only as long as that data stays in place.
    b->m_Position += int32_t(static_cast<const char*>(nul) - start) + 1;
    return start;
  }

  // Reads one value record. With `out` null the record is only checked and skipped.
  void Value(RValue* out) {
    const uint32_t kindWord = uint32_t(S32());
    if (failed) return;
    if (out != nullptr) {
      // Filled in before the payload is read, so a payload that fails still leaves out with
      // defined contents.
      out->i64 = 0;
      out->flags = 0;
      out->kind = kindWord;
    }
    switch (kindWord & KIND_MASK) {
      case KIND_REAL:
      case KIND_BOOL: {
        const double d = F64();
        if (out) out->real = d;
        break;
      }
      case KIND_STRING: {
        const char* t = Text();
        if (out != nullptr) {
          // No string is held yet although the kind word names one, so the value goes back to
          // undefined first. It stays so when the text is missing.
          out->kind = KIND_UNDEFINED;
          if (t != nullptr) RValue_AssignString(out, t);
        }
        break;
      }
      case KIND_ARRAY: {
        // The count is bounded before anything is allocated, so a damaged length cannot ask for a
        // huge array. With 40 bytes left, 11 elements are refused because 44 exceeds 40; the
        // product is taken in 64 bits so that it cannot overflow.
        const int32_t n = S32();
        // Every record takes at least its 4-byte kind word.
        if (n < 0 || !Need(0) || int64_t(n) * 4 > Remaining()) {
          failed = true;
          if (out) out->kind = KIND_UNDEFINED;
          return;
        }
        ScriptArray* a = nullptr;
        if (out != nullptr) {
          a = ScriptArray_Create();
          out->arr = a;
          if (n > 0) Value_ScriptArrayResize(a, n);
          // Keeps the half-filled array rooted while its elements, which may be strings or further
          // arrays, are created.
          GCRoots_Push(a->owner);
        }
        for (int32_t i = 0; i < n && !failed; ++i) Value(a != nullptr ? &a->elements[i] : nullptr);
        // The loop ends on failure instead of returning, so this pop still matches the push above.
        if (out != nullptr) GCRoots_PopOne();
        break;
      }
      case KIND_PTR:
      case KIND_INT64:
      case KIND_REF: {
        const int64_t v = I64();
        if (out) out->i64 = v;
        break;
      }
      case KIND_INT32: {
        const int32_t v = S32();
        if (out) {
          out->i64 = 0;
          out->i32 = v;
        }
        break;
      }
      case KIND_UNDEFINED:
      case KIND_NULL:
      case KIND_UNSET:
        break;
      default:
        // Objects, methods, vectors, accessors and iterators carry no payload in the record;
        // they come back as undefined rather than as a kind that needs a pointer it lacks.
        if (out) out->kind = KIND_UNDEFINED;
        break;
    }
  }
};

int32_t UsedMapEntries(VxObjectBase* g) { return g->map != nullptr ? g->map->count : 0; }

// Checks the whole section's structure without changing anything.
bool SectionIsWellFormed(IBuffer* b) {
  // The position is put back at the end, whatever the outcome, so the load can read the same
  // section again.
  const int32_t start = b->m_Position;
  SectionReader r{b};
  const int32_t g = r.S32();
  // A negative count would run no passes here; the loader has already compared it with its own
  // slot count.
  for (int32_t i = 0; i < g && !r.failed; ++i) r.Value(nullptr);
  const int32_t m = r.S32();
  if (m < 0 || int64_t(m) * 4 > r.Remaining()) r.failed = true;
  for (int32_t i = 0; i < m && !r.failed; ++i) r.S32();
  const int32_t e = r.S32();
  for (int32_t i = 0; i < e && !r.failed; ++i) {
    r.S32();
    r.Value(nullptr);
  }
  // A negative count skips the loop above without a failed read, so it is refused separately.
  if (e < 0) r.failed = true;
  b->m_Position = start;
  return !r.failed;
}

}  // namespace
}  // namespace bw

void bw::GlobalVariables_Save(IBuffer* buffer) {
  VxObjectBase* g = bw::g_globalObject;
  // Without a global object the slot and entry counts are both written as 0.
  const int32_t slots = g != nullptr ? int32_t(g->slotCount) : 0;
  bw::WriteS32(buffer, slots);
  for (int32_t i = 0; i < slots; ++i) bw::GlobalsStreamWriteValue(buffer, *VxObjectBase::GetMapSlot(g, i));
  bw::WriteS32(buffer, GlobalVariableFlags.length);
  for (int32_t i = 0; i < GlobalVariableFlags.length; ++i)
    bw::WriteS32(buffer, GlobalVariableFlags.bytes[i]);
  const int32_t used = g != nullptr ? bw::UsedMapEntries(g) : 0;
  bw::WriteS32(buffer, used);
  if (used == 0) return;
  PropertyMap* map = g->map;
  for (int32_t i = 0; i < map->capacity; ++i) {
    PropertyMapEntry& e = map->entries[i];
    // Only entries with a positive hash are written. Their number has to equal the count written
    // above, or a reader would lose its place.
    if (e.hash <= 0) continue;
    if (slots != 0) {
      // The variable is looked up before it is written. If it is unset but its key resolves to a
      // callable, that is stored in the slot first, so the record holds it instead of an unset
      // value.
      RValue fresh;
      fresh.i64 = 0;
      fresh.flags = 0;
      fresh.kind = KIND_UNSET;
      bw::g_variableCurrentObject = g;
      bw::RValue_GetIndexed(&fresh, e.slot, g, ARRAY_INDEX_NONE, false,
                        false);
      bw::g_variableCurrentObject = nullptr;
      if (fresh.Kind() == KIND_UNSET && bw::Value_GlobalVariableResolveCallable(e.key, &fresh)) {
        bw::GCRoots_Push(g);
        bw::Value_GlobalVariableStoreKeepingFlags(e.slot, &fresh, ARRAY_INDEX_NONE);
        bw::GCRoots_PopOne();
      }
      // fresh can hold a reference of its own, apart from the slot's, so it is released on each
      // pass.
      bw::RValue_ReleaseIfRef(&fresh);
    }
    bw::WriteS32(buffer, e.key);
    bw::GlobalsStreamWriteValue(buffer, *e.slot);
  }
}

bool bw::GlobalVariables_Load(IBuffer* buffer) {
  VxObjectBase* g = bw::g_globalObject;
  const int32_t slots = g != nullptr ? int32_t(g->slotCount) : 0;
  // The count is checked before anything else, and the whole section's structure before any
  // global changes, so a refused or damaged state leaves the globals as they were.
  const int32_t startPos = buffer->m_Position;
  // This reader only looks at the slot count; the position is then set back so that the structure
  // check starts at the same place.
  bw::SectionReader probe{buffer};
  const int32_t savedSlots = probe.S32();
  buffer->m_Position = startPos;
  if (probe.failed || savedSlots != slots || !bw::SectionIsWellFormed(buffer)) {
    Runtime_ReportError("Save game format has changed");
    return false;
  }
  bw::SectionReader r{buffer};
  // Steps over the slot count, already known to equal slots.
  r.S32();
  for (int32_t i = 0; i < slots; ++i) {
    RValue v;
    r.Value(&v);
    RValue* slot = VxObjectBase::GetMapSlot(g, i);
    bw::GCRoots_Push(g);
    bw::Value_GlobalVariableStoreKeepingFlags(slot, &v, ARRAY_INDEX_NONE);
    bw::GCRoots_PopOne();
    // Released only after the store, as v holds the value until then.
    bw::RValue_ReleaseIfRef(&v);
  }
  const int32_t m = r.S32();
  bw::Value_GlobalVariableFlagsFree();
  if (m > 0) {
    GlobalVariableFlags.bytes = static_cast<uint8_t*>(BW_ALLOC_ZERO(size_t(m)));
    // The length stays 0 if the allocation fails, so no flag is written through null. The loop
    // still reads all m numbers, which keeps the position right for the entries that follow.
    GlobalVariableFlags.length = GlobalVariableFlags.bytes != nullptr ? m : 0;
    for (int32_t i = 0; i < m; ++i) {
      // Each flag was written as an s32 number; anything above 0.5 counts as set.
      const int32_t flag = r.S32();
      if (i < GlobalVariableFlags.length) GlobalVariableFlags.bytes[i] = flag > 0 ? 1 : 0;
    }
  }
  const int32_t e = r.S32();
  if (e != bw::UsedMapEntries(g)) Runtime_ReportError("Save game format has changed");
  for (int32_t i = 0; i < e; ++i) {
    const int32_t id = r.S32();
    RValue v;
    // Read before slots is tested, so the position moves past the record even when nothing is
    // stored.
    r.Value(&v);
    bw::GCRoots_Push(g);
    if (slots != 0) bw::Value_GlobalVariableStoreKeepingFlags(VxObjectBase::GetMapSlot(g, id), &v, ARRAY_INDEX_NONE);
    bw::GCRoots_PopOne();
    bw::RValue_ReleaseIfRef(&v);
  }
  return true;
}
