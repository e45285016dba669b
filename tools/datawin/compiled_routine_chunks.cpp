/*
 * Turns a list of routine names into the code, script and global-code chunks. One pass over the
 * names sorts them by prefix into scripts and global code, the globals are then reordered, and the
 * three chunks are written last. The index of a name in the list is its code number throughout, so
 * the list must keep its order.
 */
#include "tools/datawin/compiled_routine_chunks.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tools/datawin/code_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/word_chunk.h"

namespace bw::datawin {

namespace {

// A null globalsToRun lets every global script into GLOB; an empty list lets in none.
void Write(Writer& w, bool newer, const std::vector<std::string>& routines,
           const std::vector<std::string>* globalsToRun, const CompiledRoutineSettings& settings) {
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
    // Every routine gets an entry, whatever its prefix, which keeps entry i equal to code number
    // i.
    code.push_back({name, {}, 0, 0});
    if (name.starts_with(kScript)) {
      const std::string function = name.substr(kScript.size());
      const bool constructor = std::find(settings.constructors.begin(), settings.constructors.end(), function) !=
                               settings.constructors.end();
      // Bit 31 marks a constructor, so routine 5 is stored as 0x80000005 and code numbers must
      // stay below that bit.
      scripts.push_back({function, i | (constructor ? 0x80000000u : 0u)});
    } else if (name.starts_with(kGlobalScript)) {
      const std::string asset = name.substr(kGlobalScript.size());
      // The script record is written even when globalsToRun keeps the asset out of GLOB.
      scripts.push_back({asset, i});
      if (globalsToRun == nullptr || std::find(globalsToRun->begin(), globalsToRun->end(), asset) != globalsToRun->end())
        globals.push_back(i);
    }
  }
  // The assets named first run first, in the order named.
  std::vector<uint32_t> first;
  for (const std::string& asset : settings.globalsFirst) {
    auto it = std::find_if(globals.begin(), globals.end(),
                           [&](uint32_t g) { return routines[g] == std::string(kGlobalScript) + asset; });
    if (it == globals.end()) continue;
    first.push_back(*it);
    // Erasing keeps a routine from running twice and makes a repeated name find nothing the second
    // time. With globals 2, 5, 9 and only 9's asset named, the result is 9, 2, 5.
    globals.erase(it);
  }
  globals.insert(globals.begin(), first.begin(), first.end());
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

}  // namespace

void WriteCompiledRoutineChunks(Writer& w, bool newer, const std::vector<std::string>& routines,
                                const std::vector<std::string>* globalsToRun,
                                const std::vector<std::string>& constructors) {
  Write(w, newer, routines, globalsToRun, {{}, constructors});
}

void WriteCompiledRoutineChunks(Writer& w, bool newer, const std::vector<std::string>& routines,
                                const CompiledRoutineSettings& settings) {
  Write(w, newer, routines, nullptr, settings);
}

}  // namespace bw::datawin
