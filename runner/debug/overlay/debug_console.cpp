#include "runner/debug/overlay/debug_console.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "runner/interp/vm_exec.h"
#include "runner/instance/object_table.h"
#include "runner/value/heap/asset_refs.h"
#include "runner/base/consoles.h"
#include "runner/base/script_builtins.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/strings/string_parse.h"
#include "runner/value/objects/value_text.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void InitGlobal(RValue* v) {
  v->flags = 0;
  v->kind = KIND_OBJECT;
  v->obj = Value_GlobalObject();
}

// One argument value from a command token.
void TokenValue(const char* token, RValue* out) {
  const size_t length = std::strlen(token);
  double number = 0;
  if (token[0] == '"') {
    const std::string inner = length >= 2 ? std::string(token + 1, length - 2) : std::string();
    RValue_InitString(out, inner.c_str());
  } else if (std::strcmp(token, "global") == 0) {
    InitGlobal(out);
  } else if (Asset_GetRefByName(token, out)) {
  } else if (std::strcmp(token, "true") == 0 || std::strcmp(token, "false") == 0) {
    RValue_InitBool(out, token[0] == 't');
  } else if (String_ToReal(token, &number)) {
    RValue_InitReal(out, number);
  } else {
    RValue_InitString(out, token);
  }
}

std::string ValueText(const RValue* value) {
  char* text = Value_RenderValueText(value);
  std::string s = text != nullptr ? text : "";
  MemoryManager::Free(text);
  return s;
}

// The report of a thrown script value: its message and stack trace.
std::string ExceptionText(const RValue& thrown) {
  std::string out = "ERROR : ";
  if (thrown.Kind() == KIND_OBJECT && thrown.obj != nullptr) {
    const RValue* message = VxObjectBase::FindSlotByName(thrown.obj, "message");
    if (message != nullptr && Value_StringText(message) != nullptr) out += Value_StringText(message);
    out += "\n";
    const RValue* trace = VxObjectBase::FindSlotByName(thrown.obj, "stacktrace");
    if (trace != nullptr && trace->Kind() == KIND_ARRAY && trace->arr != nullptr) {
      for (int32_t i = 0; i < trace->arr->length; ++i) {
        if (const char* line = Value_StringText(&trace->arr->elements[i])) {
          out += line;
          out += "\n";
        }
      }
    }
  } else {
    out += "\n";
  }
  return out;
}

void Print(const std::string& text) { Base_ConsoleMain()->Output("%s\n", text.c_str()); }

}  // namespace

int32_t Console_Tokenize(char* line, std::vector<char*>* tokens) {
  tokens->clear();
  if (line == nullptr) return 0;
  char* p = line;
  while (*p != 0) {
    while (*p != 0 && bw::IsSpace(*p)) ++p;
    if (*p == 0) break;
    tokens->push_back(p);
    bool quoted = false;
    while (*p != 0 && (quoted || !bw::IsSpace(*p))) {
      if (*p == '"') quoted = !quoted;
      ++p;
    }
    if (*p != 0) *p++ = 0;
  }
  return int32_t(tokens->size());
}

void Console_Execute(int32_t count, char* const* tokens) {
  if (count <= 0) return;
  const char* name = tokens[0];
  int id = -1;
  if (!bw::Function_Find(name, &id)) id = bw::Script_FindByName(name);
  CInstance* global = bw::Value_AsInstance(bw::Value_GlobalObject());
  if (id < 0) {
    const int32_t variable = bw::BuiltinVariable_Find(name);
    if (variable >= 0) {
      RValue value;
      value.flags = 0;
      bw::Value_InitUndefined(&value);
      // The global struct is no instance: instance variables have no value for it, and their
      // getters must not read it as one.
      if (variable >= InstanceBuiltinCount) bw::BuiltinVariable_Get(global, variable, ARRAY_INDEX_NONE, &value);
      if ((value.kind & KIND_MASK) == KIND_UNSET) bw::Value_InitUndefined(&value);
      bw::Print(bw::ValueText(&value));
      RValue_ReleaseIfRef(&value);
    } else {
      bw::Base_ConsoleMain()->Output("ERROR : unknown command \"%s\"\n", name);
    }
    return;
  }
  std::vector<RValue> args(static_cast<size_t>(count));
  RValue_InitReal(&args[0], double(id));
  for (int32_t i = 1; i < count; ++i) bw::TokenValue(tokens[i], &args[size_t(i)]);
  RValue result;
  result.flags = 0;
  bw::Value_InitUndefined(&result);
  std::string output;
  try {
    bw::F_script_execute(result, global, global, count, args.data());
    output = bw::ValueText(&result);
  } catch (const VxBWSException& e) {
    output = bw::ExceptionText(e.Value());
  } catch (...) {
    output = "ERROR : unhandled exception";
  }
  RValue_ReleaseIfRef(&result);
  for (RValue& a : args) RValue_ReleaseIfRef(&a);
  bw::Print(output);
}

bool Console_CompareCompletions(const char* word, const char* a, const char* b) {
  const size_t n = std::strlen(word);
  const bool aStarts = std::strncmp(a, word, n) == 0;
  const bool bStarts = std::strncmp(b, word, n) == 0;
  if (aStarts != bStarts) return aStarts;
  const size_t la = std::strlen(a), lb = std::strlen(b);
  if (la != lb) return la < lb;
  return std::strcmp(a, b) < 0;
}

void Console_FindCompletions(const char* word, std::vector<const char*>* candidates) {
  candidates->clear();
  auto offer = [&](const char* name) {
    if (name != nullptr && std::strstr(name, word) != nullptr) candidates->push_back(name);
  };
  const bw::BuiltinFunctionTable& functions = bw::g_builtinFunctions;
  for (int32_t i = 0; i < functions.count; ++i) {
    const char* name = functions.entries[i].name;
    if (name == nullptr || name[0] == '@' || (name[0] != 0 && name[1] == '@')) continue;
    offer(name);
  }
  for (int32_t i = 0; i < BuiltinVariableCount; ++i) offer(BuiltinVariableTable[i].name);
  std::vector<int32_t> objects;
  bw::ObjectTable_ListIds(objects);
  for (int32_t object : objects) offer(bw::ObjectTable_GetName(object));
  int32_t stringCount = 0;
  const char* const* strings = bw::Interp_VMGameStrings(&stringCount);
  for (int32_t i = 0; i < stringCount; ++i) {
    const char* text = strings[i];
    if (text == nullptr || std::strpbrk(text, " \r\n@") != nullptr || std::strstr(text, word) == nullptr) continue;
    bool known = false;
    for (const char* c : *candidates) known = known || std::strcmp(c, text) == 0;
    if (!known) candidates->push_back(text);
  }
  std::sort(candidates->begin(), candidates->end(),
            [word](const char* a, const char* b) { return Console_CompareCompletions(word, a, b); });
}
}  // namespace bw
