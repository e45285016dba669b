#pragma once
// Scripts: the game's named script functions, one `CScript` record per slot of the script table,
// bound at start-up to a compiled routine (or a bytecode code unit). A script's function id is
// 100000 + its index.

#include <cstdint>
#include <vector>

#include "runner/value/heap/rvalue.h"

class CCode;
class VxObjectBase;
struct CompiledRoutineEntry;

class CScript {
 public:
  explicit CScript(const char* name);
  virtual ~CScript();

  // Loads the record from a script entry of the game data image: the name and the second word
  // (code number, or in text mode the offset of a text that is copied).
  void LoadFromChunk(const char* entryName, uint32_t codeWord, const char* entryText);
  bool BindCode();
  CCode* GetCode() const { return code; }

  CCode* code = nullptr;
  const CompiledRoutineEntry* compiled = nullptr;
  VxObjectBase* statics = nullptr;
  uint32_t codeNumber = 0;       // bit 31: constructor
  char* text = nullptr;          // owned copy in text mode, else null
  const char* name = nullptr;
  uint32_t extraWord = 0;
};

namespace bw {

// One extra script function the loader provides beside the SCPT chunk.
struct AdditionalScriptEntry {
  const char* name;
  uint32_t codeNumber;
  uint32_t extraWord;
};
// Whether script entries carry code numbers (a CODE chunk is present or compiled mode is on).
extern bool g_scriptsUseCodeNumbers;
// Runs one code number of the GLOB chunk on the global object; its unit is kept until
// Script_Free. The game's start runs them in order once the scripts are bound, stopping when one
// ends the game (Main_PrepareScripts).
void Value_ScriptRunGlobalCode(int32_t number);

// image: the loaded game data image (file offsets are from its start); body: the chunk body.
// Entries whose offsets leave the image are refused (false) instead of being read.
bool Script_LoadChunk(const uint8_t* body, uint32_t bodySize, const uint8_t* image,
                           uint32_t imageSize, const bw::AdditionalScriptEntry* extra = nullptr,
                           int extraCount = 0);
// Binds every script's code; false, with the compilation error reported, when one fails.
bool Script_PrepareAll();
CScript* Script_Get(int index);
bool Script_Exists(int id);
int Script_Count();
int Script_FindIndex(const char* name);
int Script_FindByName(const char* name);
const char* Script_GetName(int id);
CScript* Script_FindByRoutine(CompiledRoutine routine);
CScript* Script_FindByCodeIndex(int codeNumber);
void Script_CollectIds(std::vector<int>& ids);
bool Script_Run(int id, CInstance* self, CInstance* other, int argc, RValue* result,
                     RValue* values);
bool Script_RunWithArgs(int id, CInstance* self, CInstance* other, int argc, RValue* result,
                             VxObjectBase* record);
void Script_Free();
void Script_Init();

void MethodPrototype_ToString(RValue& result, CInstance* self, CInstance* other, int argc,
                                   RValue* args);

uint32_t Hash_Int32(int32_t key);
bool Int32_Equals(int32_t a, int32_t b);
bool Pointer_Equals(const void* a, const void* b);

// The arguments of the running script call, read by the interpreter and argument built-ins.
struct PublishedArgs {
  RValue* values;
  int count;
};
extern PublishedArgs g_publishedArgs;
}  // namespace bw
