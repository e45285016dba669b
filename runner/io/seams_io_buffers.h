#pragma once
// Stand-ins for routines other branches own, until their real definitions arrive. Each entry
// names its owner; delete it when the owner's definition lands (duplicate symbol at link time).

#include <cstdint>
#include <string>

#include "runner/value/rvalue.h"

// --- owner: value (argument readers, strings, errors, registry) ---
bool Arg_GetBool(RValue* args, int index);
float Arg_GetFloat(RValue* args, int index);
int32_t Arg_GetInt32(RValue* args, int index);
uint32_t Arg_GetUInt32(RValue* args, int index);
int64_t Arg_GetInt64(RValue* args, int index);
double Arg_GetReal(RValue* args, int index);
const char* Arg_GetString(RValue* args, int index);
int32_t Arg_GetHandleInRange(RValue* args, int index, uint32_t handleType, int32_t count,
                             void** table, bool allowInvalid, bool quiet);
int64_t RValue_ToInt64(const RValue* value);
void RValue_AssignString(RValue* value, const char* text);
void RValue_Release(RValue* value);
void Runtime_ReportError(const char* format, ...);
void Function_Add(const char* name, BuiltinRoutine routine, int argc, int flag);

// --- owner: runner main (debug console) ---
void Console_DebugPrintf(const char* format, ...);

#include "runner/io/file_sandbox.h"

namespace bw {

// --- owner: graphics (surfaces and vertex buffers) ---
struct SurfacePixels {
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 6;  // surface_rgba8unorm
};
// True when the surface exists and has a ready texture; fills its size and format.
bool Surface_Describe(int32_t surface, SurfacePixels& out);
// Reads back the whole colour (or depth) texture into dst (width*height*bpp bytes).
bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);

struct VertexBufferView {
  const uint8_t* bytes = nullptr;
  int32_t vertexCount = 0;
  int32_t stride = 0;  // 0 when the buffer has no vertex format
  bool frozen = false;
};
bool VertexBuffer_Describe(int32_t index, VertexBufferView& out);

// Test support: the texts last handed to Runtime_ReportError and Console_DebugPrintf by the
// stand-ins above; cleared by the caller.
std::string& SeamsIoBuffers_ErrorLog();
std::string& SeamsIoBuffers_ConsoleLog();

}  // namespace bw

// --- owner: runner main (byte helpers) ---
// CRC register after the bytes (reflected 0xEDB88320, start 0xFFFFFFFF, no final inversion).
uint32_t Crc32_Block(const uint8_t* bytes, int32_t length);
void Base64_Encode(const uint8_t* bytes, int32_t length, char* out, int32_t outSize);
void Base64_Decode(const char* text, int32_t outSize, uint8_t* out, bool terminate);
int32_t Base64_DecodedLength(const char* text);
