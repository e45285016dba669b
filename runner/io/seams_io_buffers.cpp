// Stand-ins for routines other branches own (see seams_io_buffers.h). Minimal but real: they
// behave as the owners' routines do for the cases the buffer code and its tests reach.

#include "runner/io/seams_io_buffers.h"

#include "runner/io/seams_io_files.h"
#include "runner/value/runtime_error.h"
#include "runner/value/shared_string.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bw::seams_io_buffers_detail {


const char* KindName(const RValue* v) {
  switch (v->Kind()) {
    case KIND_REAL: return "number";
    case KIND_STRING: return "string";
    case KIND_ARRAY: return "array";
    case KIND_PTR: return "ptr";
    case KIND_UNDEFINED: return "undefined";
    case KIND_OBJECT: return "struct";
    case KIND_INT32: return "int32";
    case KIND_INT64: return "int64";
    case KIND_BOOL: return "bool";
    case KIND_REF: return "ref";
    default: return "unknown";
  }
}

void TypeError(const RValue* args, int index, const char* expect) {
  Runtime_ReportError("%s argument %d incorrect type (%s) expecting a %s", "Unknown Function",
                      index + 1, KindName(&args[index]), expect);
}

bool StartsWithDigit(const RValue* v) {
  const char* s = bw::StringText(v);
  return s != nullptr && s[0] >= '0' && s[0] <= '9';
}

thread_local char g_textScratch[8][64];
thread_local int g_textScratchNext = 0;

}  // namespace bw::seams_io_buffers_detail

namespace sid = bw::seams_io_buffers_detail;

// owner: value
bool Arg_GetBool(const RValue* args, int index) {
  const RValue& v = args[index];
  switch (v.Kind()) {
    case KIND_REAL: return v.real > 0.5;
    case KIND_BOOL: return v.real != 0.0;
    case KIND_INT32: case KIND_REF: return v.i32 > 0;
    case KIND_INT64: return v.i64 > 0;
    case KIND_PTR: case KIND_OBJECT: return v.ptr != nullptr;
    case KIND_UNDEFINED: return false;
    default: sid::TypeError(args, index, "Boolean (VxGB)"); return false;
  }
}

// owner: value
double Arg_GetReal(const RValue* args, int index) {
  const RValue& v = args[index];
  switch (v.Kind()) {
    case KIND_REAL: case KIND_BOOL: return v.real;
    case KIND_INT32: case KIND_REF: return v.i32;
    case KIND_INT64: return static_cast<double>(v.i64);
    case KIND_STRING:
      if (sid::StartsWithDigit(&v)) return std::strtod(bw::StringText(&v), nullptr);
      break;
    default: break;
  }
  sid::TypeError(args, index, "Number (ZaDA)");
  return 0.0;
}

// owner: value
float Arg_GetFloat(const RValue* args, int index) {
  const RValue& v = args[index];
  switch (v.Kind()) {
    case KIND_REAL: case KIND_BOOL: return static_cast<float>(v.real);
    case KIND_INT32: case KIND_REF: return static_cast<float>(v.i32);
    case KIND_INT64: return static_cast<float>(v.i64);
    case KIND_STRING:
      if (sid::StartsWithDigit(&v)) return std::strtof(bw::StringText(&v), nullptr);
      break;
    default: break;
  }
  sid::TypeError(args, index, "Number (VxGF)");
  return 0.0f;
}

static int64_t SeamTruncate(double d) {
  if (std::isnan(d) || d >= 9.2e18 || d <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(d);
}

// owner: value
int32_t Arg_GetInt32(const RValue* args, int index) {
  const RValue& v = args[index];
  switch (v.Kind()) {
    case KIND_REAL: case KIND_BOOL: return static_cast<int32_t>(SeamTruncate(v.real));
    case KIND_INT32: case KIND_REF: return v.i32;
    case KIND_INT64: return static_cast<int32_t>(v.i64);
    case KIND_STRING:
      if (sid::StartsWithDigit(&v))
        return static_cast<int32_t>(SeamTruncate(std::strtod(bw::StringText(&v), nullptr)));
      break;
    default: break;
  }
  sid::TypeError(args, index, "Number (VxGI32)");
  return 0;
}

// owner: value
uint32_t Arg_GetUInt32(const RValue* args, int index) {
  const RValue& v = args[index];
  if (v.Kind() == KIND_REAL || v.Kind() == KIND_BOOL) {
    if (v.real < 0) return static_cast<uint32_t>(static_cast<int32_t>(SeamTruncate(v.real)));
    return static_cast<uint32_t>(SeamTruncate(v.real));
  }
  if (v.Kind() == KIND_INT32 || v.Kind() == KIND_REF) return static_cast<uint32_t>(v.i32);
  if (v.Kind() == KIND_INT64) return static_cast<uint32_t>(v.i64);
  if (v.Kind() == KIND_STRING && sid::StartsWithDigit(&v))
    return static_cast<uint32_t>(SeamTruncate(std::strtod(bw::StringText(&v), nullptr)));
  sid::TypeError(args, index, "Number (VxGU32)");
  return 0;
}

// owner: value
int64_t Arg_GetInt64(const RValue* args, int index) {
  const RValue& v = args[index];
  if (v.Kind() == KIND_INT64) return v.i64;
  if (v.Kind() == KIND_REAL || v.Kind() == KIND_BOOL) return SeamTruncate(v.real);
  return Arg_GetInt32(args, index);
}

// owner: value
const char* Arg_GetString(const RValue* args, int index) {
  const RValue& v = args[index];
  if (v.Kind() == KIND_STRING) {
    const char* s = bw::StringText(&v);
    return s ? s : "";
  }
  char* out = sid::g_textScratch[sid::g_textScratchNext];
  sid::g_textScratchNext = (sid::g_textScratchNext + 1) % 8;
  switch (v.Kind()) {
    case KIND_REAL:
      if (v.real == std::floor(v.real) && std::fabs(v.real) < 1e18)
        std::snprintf(out, 64, "%lld", static_cast<long long>(v.real));
      else
        std::snprintf(out, 64, "%.2f", v.real);
      return out;
    case KIND_INT32: std::snprintf(out, 64, "%d", v.i32); return out;
    case KIND_INT64: std::snprintf(out, 64, "%lld", static_cast<long long>(v.i64)); return out;
    case KIND_BOOL: return v.real != 0.0 ? "true" : "false";
    case KIND_UNDEFINED: return "undefined";
    default: sid::TypeError(args, index, "String (VxGS)"); return "";
  }
}

// owner: value
int32_t Arg_GetHandleInRange(const RValue* args, int index, uint32_t handleType, int32_t count,
                             void* const* table, bool allowInvalid, bool quiet) {
  const RValue& v = args[index];
  int32_t result;
  if (v.Kind() == KIND_UNDEFINED || v.Kind() == KIND_OBJECT) {
    if (!quiet) sid::TypeError(args, index, handleType == 0x8000001 ? "buffer" : "unknown");
    return -1;
  }
  if (v.Kind() == KIND_REF) {
    if (static_cast<uint32_t>(static_cast<uint64_t>(v.i64) >> 32) != handleType) {
      if (!quiet) sid::TypeError(args, index, handleType == 0x8000001 ? "buffer" : "unknown");
      return -1;
    }
    result = static_cast<int32_t>(v.i64 & 0xffffffff);
  } else {
    result = Arg_GetInt32(args, index);
  }
  if (!allowInvalid && (result < 0 || result >= count || (table && !table[result])))
    Runtime_ReportError("%s argument %d invalid reference to (%s) - requested %d max is %d",
                        "Unknown Function", index + 1, "buffer", result, count);
  return result;
}

// owner: value
int32_t Arg_GetHandle(const RValue* args, int index, uint32_t typeCode, bool lenient) {
  const RValue& v = args[index];
  if (v.Kind() == KIND_UNDEFINED || v.Kind() == KIND_OBJECT) {
    if (!lenient) sid::TypeError(args, index, "handle");
    return -1;
  }
  if (v.Kind() == KIND_REF) {
    if (static_cast<uint32_t>(static_cast<uint64_t>(v.i64) >> 32) != typeCode) {
      if (!lenient) sid::TypeError(args, index, "handle");
      return -1;
    }
    return static_cast<int32_t>(v.i64 & 0xffffffff);
  }
  return Arg_GetInt32(args, index);
}

// owner: value
int64_t RValue_ToInt64(const RValue* value) {
  switch (value->Kind()) {
    case KIND_REAL: case KIND_BOOL: return SeamTruncate(value->real);
    case KIND_INT64: case KIND_PTR: return value->i64;
    case KIND_INT32: case KIND_REF: return value->i32;
    case KIND_STRING: {
      const char* s = bw::StringText(value);
      return s ? std::strtoll(s, nullptr, 10) : 0;
    }
    default: return 0;
  }
}

// owner: runner main
uint32_t Crc32_Block(const uint8_t* bytes, int32_t length) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  uint32_t crc = 0xFFFFFFFFu;
  for (int32_t i = 0; i < length; ++i) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
  return crc;
}

static const char kSeamBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

static int SeamBase64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// owner: runner main
void Base64_Encode(const uint8_t* bytes, int32_t length, char* out, int32_t outSize) {
  const int32_t need = ((length + 2) / 3) * 4 + 1;
  if (need > outSize) {
    Console_DebugPrintf(
        "base64_encode:: error too small a buffer passed in to base64_encode, encoded size %d, "
        "buffer size %d\n",
        need, outSize);
    return;
  }
  int32_t o = 0;
  for (int32_t i = 0; i < length; i += 3) {
    uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < length) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < length) n |= bytes[i + 2];
    out[o++] = kSeamBase64Alphabet[(n >> 18) & 63];
    out[o++] = kSeamBase64Alphabet[(n >> 12) & 63];
    out[o++] = i + 1 < length ? kSeamBase64Alphabet[(n >> 6) & 63] : '=';
    out[o++] = i + 2 < length ? kSeamBase64Alphabet[n & 63] : '=';
  }
  out[o] = 0;
}

// owner: runner main
void Base64_Decode(const char* text, int32_t outSize, uint8_t* out, bool terminate) {
  int32_t o = 0;
  uint32_t acc = 0;
  int bits = 0;
  for (const char* p = text; *p; ++p) {
    int v = SeamBase64Value(*p);
    if (v < 0) break;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      if (o < outSize) out[o] = static_cast<uint8_t>(acc >> bits);
      ++o;
    }
  }
  if (terminate && o < outSize) out[o] = 0;
}

// owner: runner main
int32_t Base64_DecodedLength(const char* text) {
  const int32_t L = static_cast<int32_t>(std::strlen(text));
  const int32_t G = (L + 3) / 4 * 4;
  if (G - 4 < 0) return 0;
  int32_t n = ((G - 4) / 4) * 3;
  const int32_t lastStart = G - 4;
  for (int32_t i = lastStart + 1; i < L && i < G; ++i) {
    if (SeamBase64Value(text[i]) < 0) break;
    ++n;
  }
  return n;
}

namespace bw {

// owner: graphics. No surfaces or vertex buffers exist until the graphics device lands.
bool Surface_Describe(int32_t, SurfacePixels&) { return false; }
bool Surface_ReadPixels(int32_t, bool, uint8_t*, int32_t) { return false; }
bool Surface_WritePixels(int32_t, bool, const uint8_t*, int32_t) { return false; }
bool VertexBuffer_Describe(int32_t, VertexBufferView&) { return false; }

}  // namespace bw

namespace bw {

// owner: io-files. Until the asynchronous saves and loads land these report that they are
// missing and return their failure values.
void Builtin_buffer_save_async(RValue& result, CInstance*, CInstance*, int, RValue*) {
  result.real = -1;
  result.flags = 0;
  result.kind = KIND_REAL;
  Runtime_ReportError("buffer_save_async is not available in this build");
}
void Builtin_buffer_load_async(RValue& result, CInstance*, CInstance*, int, RValue*) {
  result.real = -1;
  result.flags = 0;
  result.kind = KIND_REAL;
  Runtime_ReportError("buffer_load_async is not available in this build");
}
void Builtin_buffer_async_group_begin(RValue&, CInstance*, CInstance*, int, RValue*) {
  Runtime_ReportError("buffer_async_group_begin is not available in this build");
}
void Builtin_buffer_async_group_end(RValue& result, CInstance*, CInstance*, int, RValue*) {
  result.real = -1;
  result.flags = 0;
  result.kind = KIND_REAL;
  Runtime_ReportError("buffer_async_group_end is not available in this build");
}
void Builtin_buffer_async_group_option(RValue& result, CInstance*, CInstance*, int, RValue*) {
  result.real = 0;
  result.flags = 0;
  result.kind = KIND_REAL;
  Runtime_ReportError("buffer_async_group_option is not available in this build");
}

}  // namespace bw
