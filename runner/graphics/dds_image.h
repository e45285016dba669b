#pragma once
// DDS files: the header check that gives size, mip count and surface format, and the payload
// after the header.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {
// False unless the header is a DDS header with a four-character-code pixel format the device
// takes ("DXT5" gives format 5, "DX10" naming BC7 gives 16 and any other DXGI format leaves the
// preset code, 0xFFFFFFFF gives 17 with the two reserved words to wordA and wordB).
bool DDS_CheckHeader(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                             int32_t* mipCount, int32_t* format, uint32_t* wordA, uint32_t* wordB);
// The bytes after the header (and the extended header of "DX10" files); empty when none.
std::vector<uint8_t> DDS_ExtractData(const uint8_t* data, size_t size);
}  // namespace bw
