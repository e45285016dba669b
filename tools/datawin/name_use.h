#pragma once
// A name of the function or variable names chunk with its occurrence chain.

#include <cstdint>
#include <string>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

// `first` is the place of the first occurrence (in the code chunk, usually), written as its
// image offset.
struct NameUse {
  std::string name;
  uint32_t count = 0;
  Label first;
  int32_t instanceType = -1, id = -1;  // VARI newer layout
};

}  // namespace bw::datawin
