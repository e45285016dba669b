#include "tools/datawin/compiled_routine_chunks.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tools/datawin/code_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/word_chunk.h"

namespace bw::datawin {

void WriteCompiledRoutineChunks(Writer& w, bool newer, const std::vector<std::string>& routines,
                                const std::vector<std::string>* globalsToRun) {
  constexpr std::string_view kScript = "bws_Script_";
  constexpr std::string_view kGlobalScript = "bws_GlobalScript_";
  std::vector<CodeEntry> code;
  struct Script {
    std::string name;
    uint32_t code;
  };
  std::vector<Script> scripts;
  std::vector<uint32_t> globals;
  for (uint32_t i = 0; i < routines.size(); ++i) {
    const std::string& name = routines[i];
    code.push_back({name, {}, 0, 0});
    if (name.starts_with(kScript)) {
      scripts.push_back({name.substr(kScript.size()), i});
    } else if (name.starts_with(kGlobalScript)) {
      const std::string asset = name.substr(kGlobalScript.size());
      scripts.push_back({asset, i});
      if (globalsToRun == nullptr || std::find(globalsToRun->begin(), globalsToRun->end(), asset) != globalsToRun->end())
        globals.push_back(i);
    }
  }
  WriteCodeChunk(w, newer, code);
  ChunkWriter& c = w.Chunk("SCPT");
  const uint32_t list = c.List(static_cast<uint32_t>(scripts.size()));
  for (uint32_t i = 0; i < scripts.size(); ++i) {
    c.BeginRecord(list, i);
    c.String(scripts[i].name);
    c.U32(scripts[i].code);
  }
  WriteWordChunk(w, "GLOB", globals);
}

}  // namespace bw::datawin
