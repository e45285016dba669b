#pragma once
// The extension packages chunk ("EXTN"): packages, their files with the functions each offers,
// and their options (values as base64 text).

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct ExtensionFunction {
  std::string name;
  int32_t id = 0;
  int32_t kind = 12;
  int32_t returnKind = 2;
  std::string externalName;
  std::vector<int32_t> argKinds;  // 1 text, else number
};

struct ExtensionFile {
  std::string fileName;
  std::string finalName;
  std::string initName;
  int32_t kind = 1;
  std::vector<ExtensionFunction> functions;
};

struct ExtensionOption {
  std::string name;
  std::string value;  // base64
  int32_t type = 2;   // 0 bool, 1 number, 2 string
};

struct ExtensionPackage {
  std::string folder;
  std::string name;
  std::string version;
  std::string className;
  std::vector<ExtensionFile> files;
  std::vector<ExtensionOption> options;
};

struct ExtensionChunk {
  std::vector<ExtensionPackage> packages;
  std::vector<bool> emptySlots;
};
void WriteExtensionChunk(Writer& w, const ExtensionChunk& e);

}  // namespace bw::datawin
