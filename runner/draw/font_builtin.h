#pragma once
// The built-in default font's one instance.

namespace bw {
// Destroys the built-in font (with its texture); the next Font_GetBuiltin makes it again.
void Font_ReleaseBuiltin();
}  // namespace bw
