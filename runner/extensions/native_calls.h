#pragma once
// Native library calls: shared libraries loaded with dlopen, functions found under their plain,
// decorated or built-in-style names, bound into one table of DLL_RFunction records, and called
// with script values turned into machine arguments. Up to 4 arguments may mix numbers (double)
// and texts (const char*); 5 to 16 arguments are all numbers; the result is a double or a text.
// Every failure is a console message and a -1, null or real-0 result, never a script error.

#include <cstdint>
#include <string>

#include "runner/value/heap/rvalue.h"

struct DLL_RFunction {
  std::string libraryPath;
  void* module = nullptr;  // null after DLL_Free
  std::string functionName;
  void* address = nullptr;
  int32_t callKind = 0;  // 0 plain name, 1 decorated name, 2 built-in-style
  int32_t argCount = 0;
  int32_t textFlags[16] = {};
  int32_t returnsText = 0;
};

namespace bw {
// Loads a library; pathOut receives the resolved path of the name. Null when nothing loads.
// Only the game's libraries load: see Extension_ResolvePath.
void* DLL_Load(const char* name, char* pathOut, int32_t pathSize);
int32_t DLL_DefineFunction(void* module, const char* libraryPath, const char* functionName,
                                     int32_t convention, int32_t argCount, const int32_t* textFlags,
                                     bool returnsText);
int32_t DLL_Define(const char* library, const char* functionName, int32_t convention,
                             int32_t argCount, const int32_t* textFlags, bool returnsText);
void DLL_Call(CInstance* self, CInstance* other, int32_t index, int32_t argc, RValue* args,
                        RValue* result);
void DLL_Free(const char* library);
DLL_RFunction* DLL_GetFunction(int32_t index);
void* DLL_FindSymbol(void* module, const char* name, int32_t* callKind, int32_t argCount,
                               const int32_t* textFlags);
// The path a library name loads from: a name with a folder part names a file of the game's
// folder or the save area (links resolved before the check, whatever the sandbox switch); a
// bare name is the game folder's file, else the save area's, else left bare for the system's
// loader to find. Empty (refused) for anything else and for an empty name.
void Extension_ResolvePath(const char* name, char* out, int32_t size);
// Why a file cannot be a loadable library of this runner; empty when no problem is found.
std::string DLL_InspectFile(const char* path);
const char* PE_MachineName(uint32_t machine);
// Binds the functions of every package read from the extension chunk.
void Extension_BindNative();
// Before the graphics start: the first of the '|'-separated library files that exists (save
// area, then bundle) is loaded and its function `functionName` called with the argument text.
void Extension_RunPreGraphicsInit(const char* files, const char* functionName, const char* argument);

// The native table index of package function `id`, -1 when it has none.
int32_t Extensions_ExtensionNativeIndex(int32_t id);
// Native calls of kinds 0 and 1 are skipped (the "-ext" option), and live-wallpaper mode.
void Extensions_NativeSetCallsDisabled(bool disabled);
void Extensions_NativeSetLiveWallpaper(bool on);
bool Extensions_NativeLiveWallpaper();
}  // namespace bw
