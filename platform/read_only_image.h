#pragma once
// Whether an address lies in the program's own read-only image: the segments of the executable
// that the loader maps without write access (its code and constant data, string literals among
// them). What lies there never changes for the life of the process.

namespace bw::host {

bool InReadOnlyImage(const void* address);

}  // namespace bw::host
