#pragma once
// The file group's registration: runner/io's file, ini and parameter built-ins with the JSON, CSV,
// HTTP and zip ones of this folder, in one table whose order fixes their indexes.

namespace bw {
void FileFunctions_Register();
}  // namespace bw
