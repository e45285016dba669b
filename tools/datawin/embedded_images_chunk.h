#pragma once
// The embedded image chunk ("EMBI"): named texture page entries the runner itself uses, such as
// the fallback image shown while texture pages load.

#include <string>
#include <vector>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

struct EmbeddedImageRecord {
  std::string name;
  Label pageEntry;  // an entry written by WriteTexturePagesChunk
};
void WriteEmbeddedImagesChunk(Writer& w, const std::vector<EmbeddedImageRecord>& images,
                              uint32_t version = 1);

}  // namespace bw::datawin
