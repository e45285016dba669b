#pragma once
// What the current OpenGL context says of the adapter it runs on.

#include <string>

namespace bw {

// The renderer and vendor texts of the current context; false (both empty) without one.
bool GlInfo_Read(std::string* renderer, std::string* vendor);

}  // namespace bw
