#pragma once
// The built-in default font's one instance.

namespace bw {
// Destroys the built-in font (with its texture); the next Draw_FontGetBuiltin makes it again.
void Draw_FontReleaseBuiltin();
}  // namespace bw
