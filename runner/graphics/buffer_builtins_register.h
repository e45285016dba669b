#pragma once
// The buffer built-ins' registration: runner/io's buffer built-ins, the asynchronous saves and
// loads of runner/async and the surface and vertex-buffer transfers of this folder, in one
// table whose order fixes their indexes.

namespace bw {
void Buffer_RegisterBuiltins();
}  // namespace bw
