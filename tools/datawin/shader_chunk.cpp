/*
 * Writes each filled shader slot as a record of its name, type word, two stage texts and attribute
 * names, with an optional extension block last.
 */
#include "tools/datawin/shader_chunk.h"

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

void WriteShaderChunk(Writer& w, const std::vector<ShaderRecord>& shaders, const std::vector<bool>& emptySlots) {
  ChunkWriter& c = w.Chunk("SHDR");
  const uint32_t list = c.List(static_cast<uint32_t>(shaders.size()));
  for (size_t i = 0; i < shaders.size(); ++i) {
    if (EmptySlot(emptySlots, i)) continue;
    const ShaderRecord& s = shaders[i];
    c.BeginRecord(list, static_cast<uint32_t>(i));
    c.String(s.name);
    // Bit 31 is kept free to announce the extension block: type 1 with an extension is written as
    // 0x80000001.
    const uint32_t type = static_cast<uint32_t>(s.type) & 0x7FFFFFFFu;
    c.U32(s.extension.has_value() ? type | 0x80000000u : type);
    c.Zeros(6 * 4);  // the program texts of other devices
    for (const std::optional<std::string>* text : {&s.vertex, &s.fragment}) {
      // A stage that is present but empty still goes through String; a missing one becomes a null
      // reference.
      if (text->has_value()) c.String(**text);
      else c.NullRef();
    }
    c.I32(static_cast<int32_t>(s.attributes.size()));
    for (const std::string& a : s.attributes) c.String(a);
    if (s.extension.has_value()) {
      c.I32(*s.extension);
      if (*s.extension >= 1) c.Zeros(8 * 4);
    }
  }
}

}  // namespace bw::datawin
