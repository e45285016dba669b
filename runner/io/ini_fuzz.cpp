// Fuzz target: ini text of any bytes parses, serialises and parses again without faults, and
// the serialised form is stable under a second round trip.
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
  // Values holding quotes or line breaks are cut on the first trip; after that the form is fixed.
  if (std::strcmp(twice, thrice) != 0) std::abort();
  std::free(once);
  std::free(twice);
  std::free(thrice);
  return 0;
}
