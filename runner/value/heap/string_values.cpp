/*
 * Makes string values over new or shared records. The initialisers overwrite v without releasing
 * it; the assigning and appending routines obtain the new record first and release the old one
 * afterwards, so the input may depend on what v holds.
 */
#include "runner/value/heap/string_values.h"

#include <cstring>

#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/memory_manager.h"

namespace bw {

void Value_RValueInitStringBytes(RValue* v, const char* text, uint32_t length) {
  v->kind = KIND_STRING;
  // Null until the copy succeeds, so a failed allocation still leaves a string value without a
  // record.
  v->str = nullptr;
  // Widened before adding 1: length 0xFFFFFFFF would otherwise wrap to 0 bytes.
  char* copy = static_cast<char*>(BW_ALLOC(static_cast<size_t>(length) + 1));
  if (copy == nullptr) return;
  if (length != 0) std::memcpy(copy, text, length);
  copy[length] = 0;
  v->str = Value_SharedStringAdopt(copy, length);
}

}  // namespace bw

SharedString* bw::RValue_InitConstString(RValue* v, const char* text) {
  SharedString* s = bw::Value_SharedStringNewConstant(text);
  v->kind = KIND_STRING;
  v->str = s;
  return s;
}

void bw::RValue_InitString(RValue* v, const char* text) {
  if (text == nullptr) {
    // An empty record: no text, count 1.
    v->kind = KIND_STRING;
    v->str = bw::Value_SharedStringNewConstant(nullptr);
    return;
  }
  bw::Value_RValueInitStringBytes(v, text, static_cast<uint32_t>(std::strlen(text)));
}

void bw::RValue_AssignString(RValue* v, const char* text) {
  // The text may live inside the string v holds: copy it before releasing.
  RValue fresh;
  fresh.flags = 0;
  RValue_InitString(&fresh, text);
  bw::RValue_ReleaseIfRef(v);
  v->flags = 0;
  v->kind = KIND_STRING;
  v->str = fresh.str;
}

void bw::RValue_AssignSharedString(RValue* v, SharedString* record) {
  // Counted before the release: if v holds record's only count, it goes 1, 2, 1 and never reaches
  // 0.
  if (record != nullptr) bw::Value_SharedStringAddRef(record);
  bw::RValue_ReleaseIfRef(v);
  v->flags = 0;
  v->kind = KIND_STRING;
  v->str = record;
}

void bw::RValue_AppendString(RValue* v, const RValue* src) {
  SharedString* a = (v->kind & KIND_MASK) == KIND_STRING ? v->str : nullptr;
  SharedString* joined = bw::Value_SharedStringJoin(a, src->str);
  // On failure v keeps its old record and count.
  if (joined == nullptr) return;
  v->str = joined;
  v->kind = KIND_STRING;
  if (a != nullptr) bw::SharedString_Release(a);
}
