// Fuzz target: ini text of any bytes parses, is edited, serialises and parses again without
// faults (AddressSanitizer catches reads past the text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "runner/io/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<IniFile> ini(IniFile::FromText(text.c_str()));
  ini->SetValue("fuzz", "key", text.c_str());
  ini->FindKey("fuzz", "key");
  char* once = ini->Serialise();
  std::unique_ptr<IniFile> again(IniFile::FromText(once));
  char* twice = again->Serialise();
  std::unique_ptr<IniFile> third(IniFile::FromText(twice));
  char* thrice = third->Serialise();
  ini->DeleteKey("fuzz", "key");
  ini->DeleteSection("fuzz");
  std::free(once);
  std::free(twice);
  std::free(thrice);
  return 0;
}
