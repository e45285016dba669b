// The ini built-ins over the one current ini file, and the registration of the file group.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runner/io/file_builtins.h"
#include "runner/io/file_handles.h"
#include "runner/io/ini_file.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"

namespace bw {
namespace {

// Fetches the current file and reports the caller's text when none is open. It still returns null
// after reporting, so each caller has to test the pointer before using it.
IniFile* Current(const char* error) {
  IniFile* ini = Io_IniCurrent();
  if (!ini) Runtime_ReportErrorText(error);
  return ini;
}

// A value rendered as the script's text form (whole numbers without decimals).
std::string RenderText(const RValue* value) {
  // The append call works through these three variables: `start` is the buffer to release, and if
  // it stays null the result is an empty text.
  char* start = nullptr;
  char* cursor = nullptr;
  int32_t capacity = 0;
  RValue_AppendText(&cursor, &start, &capacity, value);
  std::string out = start ? start : "";
  MemoryManager::Free(start);
  return out;
}

}  // namespace
}  // namespace bw

// A null or empty name returns before anything is closed, so the file that was current stays open.
void bw::Direct_ini_open(const char* name) {
  if (!name || !*name) return;
  // The current file is stored first, so reopening it reads what was just written.
  bw::Io_IniCloseCurrent();
  // The constructor runs before Io_IniReplace is entered, so the close inside that call would come
  // too late for a reopened file; by now it finds nothing to close.
  bw::Io_IniReplace(new IniFile(name, true));
}

// The default covers a missing file, section or key only. A key that exists goes through the
// number parser whatever its text is.
double bw::Direct_ini_read_real(const char* section, const char* key, double defaultValue) {
  IniFile* ini = bw::Current("Trying to read from undefined INI file");
  if (!ini) return defaultValue;
  IniKey* k = ini->FindKey(section, key);
  if (!k) return defaultValue;
  double value = 0;
  bw::Io_ParseNumberPrefix(k->value.c_str(), static_cast<int32_t>(k->value.size()), &value);
  return value;
}

BW_FILE_BUILTIN(ini_open) {
  (void)self, (void)other, (void)argc, (void)result;
  bw::Direct_ini_open(bw::Arg_GetString(args, 0));
}

// The resulting ini has no name, so a later ini_close hands back its text without writing to the
// save area.
BW_FILE_BUILTIN(ini_open_from_string) {
  (void)self, (void)other, (void)argc, (void)result;
  std::string text = bw::Arg_GetString(args, 0);
  bw::Io_IniCloseCurrent();
  bw::Io_IniReplace(IniFile::FromText(text.c_str()));
}

BW_FILE_BUILTIN(ini_close) {
  (void)self, (void)other, (void)argc, (void)args;
  // With no file open this assigns an empty string. The temporary text lives until the assignment
  // has returned.
  bw::RValue_AssignString(&result, bw::Io_IniCloseCurrent().c_str());
}

BW_FILE_BUILTIN(ini_read_string) {
  (void)self, (void)other, (void)argc;
  IniFile* ini = bw::Current("Trying to read from undefined INI file");
  if (!ini) return;
  // Each argument is copied into its own string before the next is read, so nothing depends on how
  // long a returned pointer stays valid.
  std::string section = bw::Arg_GetString(args, 0);
  std::string key = bw::Arg_GetString(args, 1);
  IniKey* k = ini->FindKey(section.c_str(), key.c_str());
  // The third argument is rendered only when the key is missing; a fallback of 5 then comes back
  // as the text "5".
  bw::RValue_AssignString(&result, k ? k->value.c_str() : bw::RenderText(&args[2]).c_str());
}

BW_FILE_BUILTIN(ini_read_real) {
  (void)self, (void)other, (void)argc;
  std::string section = bw::Arg_GetString(args, 0);
  std::string key = bw::Arg_GetString(args, 1);
  double fallback = bw::Arg_GetReal(args, 2);
  // Set before the lookup so that the result already holds the fallback if the error report for a
  // missing file does not return here.
  bw::Value_AssignReal(&result, fallback);
  bw::Value_AssignReal(&result, bw::Direct_ini_read_real(section.c_str(), key.c_str(), fallback));
}

BW_FILE_BUILTIN(ini_write_string) {
  (void)self, (void)other, (void)argc, (void)result;
  IniFile* ini = bw::Current("Trying to write to undefined INI file");
  if (!ini) return;
  std::string section = bw::Arg_GetString(args, 0);
  std::string key = bw::Arg_GetString(args, 1);
  std::string value = bw::Arg_GetString(args, 2);
  ini->SetValue(section.c_str(), key.c_str(), value.c_str());
}

BW_FILE_BUILTIN(ini_write_real) {
  (void)self, (void)other, (void)argc, (void)result;
  IniFile* ini = bw::Current("Trying to write to undefined INI file");
  if (!ini) return;
  std::string section = bw::Arg_GetString(args, 0);
  std::string key = bw::Arg_GetString(args, 1);
  char text[512];
  // "%f" writes six decimals, so 0.5 is stored as 0.500000 and 0.0000001 as 0.000000. The longest
  // finite double needs a sign, 309 digits, a point and six decimals, 317 characters, which fits
  // the buffer.
  std::snprintf(text, sizeof text, "%f", bw::Arg_GetReal(args, 2));
  ini->SetValue(section.c_str(), key.c_str(), text);
}

BW_FILE_BUILTIN(ini_key_exists) {
  (void)self, (void)other, (void)argc;
  IniFile* ini = bw::Current("Trying to read from undefined INI file");
  if (!ini) return;
  std::string section = bw::Arg_GetString(args, 0);
  std::string key = bw::Arg_GetString(args, 1);
  // A line such as `k=` is not kept by the parser and answers 0, while `k=""` is a key with an
  // empty value and answers 1.
  bw::Value_AssignReal(&result, ini->FindKey(section.c_str(), key.c_str()) ? 1 : 0);
}

BW_FILE_BUILTIN(ini_section_exists) {
  (void)self, (void)other, (void)argc;
  IniFile* ini = bw::Current("Trying to read from undefined INI file");
  if (!ini) return;
  // A header alone is enough: a section without keys answers 1.
  bw::Value_AssignReal(&result, ini->FindSection(bw::Arg_GetString(args, 0)) ? 1 : 0);
}

BW_FILE_BUILTIN(ini_key_delete) {
  (void)self, (void)other, (void)argc, (void)result;
  IniFile* ini = bw::Current("Trying to change undefined INI file");
  if (!ini) return;
  std::string section = bw::Arg_GetString(args, 0);
  std::string key = bw::Arg_GetString(args, 1);
  // The outcome is not passed on: deleting an absent key is silent and does not mark the file as
  // changed.
  ini->DeleteKey(section.c_str(), key.c_str());
}

BW_FILE_BUILTIN(ini_section_delete) {
  (void)self, (void)other, (void)argc, (void)result;
  IniFile* ini = bw::Current("Trying to change undefined INI file");
  if (!ini) return;
  ini->DeleteSection(bw::Arg_GetString(args, 0));
}
