// Stands in for decoding the run-length masks stored with vector sprites until the collision
// mask building lands: no masks are made. Weak, so the real definition takes its place at link
// time; delete this file then.

#include "runner/sprite/sprite.h"

__attribute__((weak)) void CSprite::DecodeMasks(const uint8_t* const*, const uint32_t*, int32_t) {}
