#pragma once
// Ini files: sections of key/value texts, read whole into memory, changed in memory and written
// back whole.
//
// Sections and keys are ordered maps compared byte by byte (case-sensitive, a shorter name before
// a longer one with the same start); each also carries the number of its first appearance so the
// serialiser writes them back in the order of the file, new entries last. The serialised form
// quotes every value and drops comments and blank lines.
//
// Parsing never reads past the text; text with no '=' or ']' where one is needed ends the key or
// header that needed it.

#include <cstdint>
#include <map>
#include <string>

struct IniKey {
  std::string name;
  std::string value;
  int32_t number;  // order of appearance or creation within its section
};

struct IniSection {
  std::string name;
  int32_t number;    // order of first appearance or creation
  int32_t keyCount;  // the next key number
  std::map<std::string, IniKey> keys;
};

class IniFile {
 public:
  // Loads the named file: the save area when it exists there, else the bundle; a file found in
  // neither gives an empty ini. The preload flag is accepted for callers; the result is the same.
  IniFile(const char* name, bool preload);
  // A nameless ini parsed from the text (never stored).
  static IniFile* FromText(const char* text);

  IniSection* FindSection(const char* section);
  IniKey* FindKey(const char* section, const char* key);
  bool SetValue(const char* section, const char* key, const char* value);
  bool DeleteKey(const char* section, const char* key);
  bool DeleteSection(const char* section);
  // The whole file as a new NUL-terminated text (release with std::free); stores it under the
  // file's name when the file has changed and has one.
  char* Serialise();

  bool HasName() const { return hasName_; }
  const std::string& Name() const { return name_; }
  bool Changed() const { return changed_; }

  std::map<std::string, IniSection> sections;

 private:
  IniFile() = default;
  void Parse(const char* text, int32_t length);
  IniSection& AddSection(const std::string& name);

  std::string name_;
  bool hasName_ = false;
  bool changed_ = false;
  int32_t nextSection_ = 0;
};

namespace bw {
// Called by the runner's start-up with its own start-up ini; nothing to do on this platform.
void IniFile_PlatformHook(IniFile* ini);

// The one current ini file of the script built-ins (null when none is open).
IniFile* Io_IniCurrent();
// Serialises (storing when changed) and destroys the current file; returns its text.
std::string Io_IniCloseCurrent();
// Closes the current file as Io_IniCloseCurrent does and makes `next` current.
void Io_IniReplace(IniFile* next);

// The entry points compiled scripts call for ini_open and ini_read_real.
void Direct_ini_open(const char* name);
double Direct_ini_read_real(const char* section, const char* key, double defaultValue);
}  // namespace bw
