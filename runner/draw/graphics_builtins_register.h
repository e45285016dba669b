#pragma once
// The drawing family of the graphics group: every drawing, surface, texture, text and font
// built-in, with the skeleton built-ins among them.

namespace bw {
void Draw_GraphicsBuiltinsRegister();
}  // namespace bw
