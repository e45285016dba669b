#pragma once
// Extension packages: the bundles of native libraries (or script files), their functions and
// options that a game ships with, read from the game data file's extension chunk ("EXTN").
// Package functions are numbered in one id space for all packages; scripts see function n as
// id 500000 + n.
//
// The chunk's offsets are file offsets. Its records and lists must lie in the chunk itself (their
// texts anywhere in the file), and what the records take is bounded in proportion to the
// chunk's size: a damaged chunk is refused whole, never read outside the file or without end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/value/heap/rvalue.h"

struct CExtensionPackage;

struct CExtensionFunction {
  static constexpr int32_t kMaxArgs = 16;
  std::string name;          // the name scripts call
  std::string externalName;  // the symbol in the native library
  int32_t kind = 0;          // 12: plain calling convention, else decorated
  int32_t id = -1;
  int32_t argCount = 0;
  int32_t argKinds[kMaxArgs] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};  // 1 text, else number
  int32_t returnKind = 2;  // 1 text, else number
  CExtensionPackage* package = nullptr;
  int32_t ArgKind(int32_t i) const { return i >= 0 && i < kMaxArgs ? argKinds[i] : 2; }
};

struct CExtensionFile {
  std::string fileName;
  int32_t kind = 0;
  std::string initName;
  std::string finalName;
  std::vector<std::unique_ptr<CExtensionFunction>> functions;
};

struct CExtensionOption {
  std::string name;
  std::string value;  // base64
  int32_t type = 0;   // 0 bool, 1 number, 2 string
};

struct CExtensionPackage {
  std::string name;
  std::string version;
  std::string folder;
  std::string className;
  std::vector<std::unique_ptr<CExtensionFile>> files;
  std::vector<std::unique_ptr<CExtensionOption>> options;
  CExtensionFunction* FindFunction(const char* functionName) const;
  CExtensionOption* FindOption(const char* optionName) const;
};

namespace bw {
// Replaces the packages with the chunk's (image: the whole game data file, imageSize bytes),
// then binds their native libraries. False, with no package kept, when the chunk is damaged
// (bw::Extensions_ExtensionChunkDamage says how).
bool Extensions_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image,
                          uint32_t imageSize);
// Runs each file's initialisation (finalisation) function; false, with the error reported,
// when one cannot be found.
bool Extension_Initialize();
bool Extension_Finalize();
// Calls extension function `id` (the interpreter's call of an id above 500000 passes the id less
// 500000); false, with nothing called, when the index is out of range or names a function without
// a native routine.
bool Extension_Call(CInstance* self, CInstance* other, int32_t id, int32_t argc, RValue* args,
                     RValue* result);
int Extension_FindFunctionId(const char* name);
int32_t Extension_FindByName(const char* name);
void Extension_GetVersion(int32_t package, RValue* out);
void Extension_GetOptionCount(int32_t package, RValue* out);
void Extension_GetOptionNames(int32_t package, RValue* out);
void Extension_GetOptionValue(int32_t package, const char* option, RValue* out);
void Extension_GetOptions(int32_t package, RValue* out);

// The reading half of Extensions_LoadChunk: the packages, with nothing bound.
bool Extensions_ExtensionReadChunk(const uint8_t* body, uint32_t length, const uint8_t* image,
                         uint32_t imageSize);
// Why the last chunk read was refused; empty after a good one.
const std::string& Extensions_ExtensionChunkDamage();
// The packages read (entries may be null).
const std::vector<std::unique_ptr<CExtensionPackage>>& Extensions_ExtensionPackages();
// Drops every package (game data released).
void Extensions_ExtensionClear();
// The value of an option: its base64 text decoded and converted by type.
void Extensions_ExtensionOptionDecode(const CExtensionOption& option, RValue* out);
}  // namespace bw
