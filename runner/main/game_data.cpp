#include "runner/main/game_data.h"

#include "runner/io/file_sandbox.h"
#include "platform/driver_fault_guard.h"
#include "platform/host_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "runner/tiles/backgrounds.h"
#include "runner/desktop/file_dialog.h"
#include "runner/base/consoles.h"
#include "runner/main/data_file_form.h"
#include "runner/main/default_game_file.h"
#include "runner/main/function_binding.h"
#include "runner/base/instance.h"
#include "runner/base/game_data_view.h"
#include "runner/base/command_line.h"
#include "runner/base/global_object_setup.h"
#include "runner/main/launch_stages.h"
#include "runner/main/languages.h"
#include "runner/main/options.h"
#include "runner/main/options_ini.h"
#include "runner/room/room_views.h"
#include "runner/room/rooms.h"
#include "runner/audio/engine/sound_chunks.h"
#include "runner/interp/bytecode_index.h"
#include "runner/interp/vm_game_strings.h"
#include "runner/draw/effects_chunk.h"
#include "runner/draw/fonts.h"
#include "runner/draw/font_sdf.h"
#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/shader_table.h"
#include "runner/debug/windows/debug_overlay.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/textures_chunk.h"
#include "runner/main/tileset_pages.h"
#include "runner/instance/objects_chunk.h"
#include "runner/base/path_asset.h"
#include "runner/extensions/extension_packages.h"
#include "runner/main/main_loop.h"
#include "runner/desktop/dialogs.h"
#include "runner/graphics/camera_registry.h"
#include "runner/room/camera_view_area.h"
#include "runner/sequence/sequence_chunks.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_chunk.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/objects/scripts.h"
#include "runner/main/tag_manager.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/base/instance_id_map.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/variable_names.h"
#include "runner/base/frame_timing.h"


namespace bw {
namespace {

constexpr uint32_t kTagGEN7 = 0x374E4547;
constexpr uint32_t kTagGEN8 = 0x384E4547;
constexpr uint32_t kTagGENL = 0x4C4E4547;

// The CODE chunk as the pre-scan found it.
bw::CodeChunkView g_codeView;

uint32_t ReadLE32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The u32 words after a count at body offset `at`, checked against the body.
const uint32_t* WordTable(const ChunkView& c, uint32_t at, uint32_t* count) {
  *count = c.ListCount(at);
  return reinterpret_cast<const uint32_t*>(c.Body() + at + 4);
}

std::string CopyText(const char* text) { return text ? std::string(text) : std::string(); }

// Reads the header fields both passes take; `full` adds what only the main pass stores.
void ReadHeaderFields(const ChunkView& c, bool mainPass) {
  GameDataState& g = g_GameData;
  c.NeedInBody(0, 44, "the header");
  const uint32_t b = c.BodyOffset();
  g.header = c.Body();
  g.headerLength = c.Length();
  g.version = c.Body()[1];
  const uint8_t v = g.version;
  const uint32_t orderAt = Main_HeaderRoomOrderOffsetFor(v);
  c.NeedInBody(0, orderAt + 4, "the header");
  if (!mainPass) {
    g.quiet = c.Body()[0] != 0;
    const char* config = c.String(c.U32(b + 8));
    g.configName = config ? config : "Default";
    g.gameName = CopyText(c.String(c.U32(b + 40)));
    g.gameId = c.U32(b + 20);
    if (v >= 10) {
      uint32_t at = c.U32(b + 100);
      if (at != 0) g.displayName = CopyText(c.String(at));
    }
    if (v >= 11) g.word104 = c.U64(b + 104);
    g.featureFlags = v >= 12 ? c.U64(b + 112) : ~uint64_t{0};
    if (v >= 13) g.word120 = c.U32(b + 120);
    if (v >= 14) g.word124 = c.U32(b + 124);
    g.newFormat = v >= 15;
    Value_VariableNamesSetNewerFormat(g.newFormat);
  } else {
    std::memcpy(g.gameIdAndGuid, c.Body() + 20, 20);
    g.lastInstanceId = c.U32(b + 12);
    g.lastTileId = c.U32(b + 16);
    if (v >= 8) {
      g.word72 = c.U32(b + 72);
      std::memcpy(g.bytes76, c.Body() + 76, 16);
      g.buildTimestamp = c.U64(b + 92);
    }
  }
  if (v >= 8) {
    g.windowWidth = c.I32(b + 60);
    g.windowHeight = c.I32(b + 64);
    g.windowFlags = c.U32(b + 68);
    if (Base_GameDataInAWindow()) g.windowFlags &= ~1u;
  }
  // The save area is named for the game, the bundle area is the data file's folder, and header
  // flag 0x2000 puts the save area in the roaming per-user folder.
  if (!mainPass) {
    Io_FileSandboxSetGame(g.gameName, g_pGameFileName != nullptr ? g_pGameFileName : "",
                        (g.windowFlags & 0x2000) != 0);
  }
}

}  // namespace

uint32_t Main_HeaderRoomOrderOffsetFor(uint8_t version) {
  if (version < 8) return 44;
  if (version < 10) return 100;
  switch (version) {
    case 10: return 104;
    case 11: return 112;
    case 12: return 120;
    case 13: return 124;
    default: return 128;
  }
}

void Main_GameDataSetImage(uint8_t* image, uint32_t size, bool owned) {
  // The room assets' view cameras not made yet borrow their records from the image.
  if (image != g_GameData.image) bw::CameraRegistry::ForgetViewRecords();
  if (g_GameData.ownsImage) {
    if (g_GameData.imageMapped) {
      bw::host::UnmapFile(g_GameData.image, static_cast<int32_t>(g_GameData.size));
    } else {
      std::free(g_GameData.image);
    }
  }
  g_GameData.image = image;
  g_GameData.size = size;
  g_GameData.ownsImage = owned;
  g_GameData.imageMapped = false;
}

std::string Main_GameDataOptionsIniPath(const char* gamePath) {
  if (gamePath == nullptr) return {};
  std::string p(gamePath);
  size_t cut = p.rfind('/');
  if (cut == std::string::npos) cut = p.rfind('\\');
  if (cut == std::string::npos) return {};
  return p.substr(0, cut) + "/options.ini";
}

std::string Main_GameDataDebugInfoPath(const char* gamePath) {
  if (gamePath == nullptr) return {};
  std::string p(gamePath);
  size_t dot = p.rfind('.');
  if (dot == std::string::npos) return {};
  return p.substr(0, dot) + ".vxdebug";
}

// Walks the chunks of an image whose size was checked; calls visit(view) for each non-empty
// chunk and logEmpty(tag, length) first for every chunk. A chunk whose length runs past the
// end of the image is damage, named by its tag.
template <typename Visit>
void WalkChunks(uint8_t* image, uint32_t size, Visit&& visit) {
  uint64_t at = 8;
  while (at < size) {
    char tag[5] = {};
    if (size - at < 8) {
      std::memcpy(tag, image + at, static_cast<size_t>(size - at) < 4 ? size - at : 4);
      throw GameDataError("Game data chunk " + std::string(tag) +
                          " is damaged: its header runs past the end of the file");
    }
    std::memcpy(tag, image + at, 4);
    const uint32_t length = ReadLE32(image + at + 4);
    if (length > size - at - 8) {
      throw GameDataError("Game data chunk " + std::string(tag) + " is damaged: its length " +
                          std::to_string(length) + " runs past the end of the file");
    }
    ChunkView view(image, size, static_cast<uint32_t>(at + 8), length, tag);
    visit(view);
    at += 8 + uint64_t{length};
  }
}

namespace {

// The first room of the header's room order, -1 for none; a damaged order is left to the main
// pass's read of the header to report.
int32_t FirstRoomOfOrder(const bw::ChunkView& header) {
  try {
    const uint32_t orderAt = Main_HeaderRoomOrderOffsetFor(g_GameData.version);
    if (header.ListCount(orderAt) == 0) return -1;
    return static_cast<int32_t>(header.ListEntry(0, orderAt));
  } catch (const bw::GameDataError&) {
    return -1;
  }
}

// The window size of the first room in the room order, for the window to open at it. A damaged
// record leaves it unknown here: the room loader reads the chunk again and reports the damage.
void ReadFirstRoomWindowSize(const bw::ChunkView& c, int32_t first) {
  GameDataState& g = g_GameData;
  if (first < 0) return;
  try {
    if (static_cast<uint32_t>(first) >= c.ListCount()) return;
    int32_t w = 0, h = 0;
    if (bw::Room_RecordWindowSize(c, c.ListEntry(static_cast<uint32_t>(first)), &w, &h) && w > 0 && h > 0) {
      g.firstRoomWindowWidth = w;
      g.firstRoomWindowHeight = h;
    }
  } catch (const bw::GameDataError&) {
  }
}

// The file's pages start decoding while the window and its device are made and the rest is read,
// but for those only tilesets draw, which wait for the first room that shows them: the game's
// first frames (its loading screen, its title) would otherwise hold their pixels unused and pay
// for decoding them.
void DecodePagesAhead(const bw::ChunkView& pages, const bw::ChunkView* pageEntries, const bw::ChunkView* tilesets) {
  uint32_t count = 0;
  try {
    count = pages.ListCount();
  } catch (const bw::GameDataError&) {
    return;
  }
  bw::Graphics_TexturesDecodeAhead(pages, bw::Main_PagesOnlyTilesetsDraw(pageEntries, tilesets, count));
}

}  // namespace
}  // namespace bw

void bw::GameData_PreScan(uint8_t* image, uint32_t size) {
  using bw::DecodePagesAhead;
  using bw::FirstRoomOfOrder;
  using bw::ReadFirstRoomWindowSize;
  using bw::ReadHeaderFields;
  using bw::ReadLE32;
  using bw::WordTable;
  using bw::g_codeView;
  using bw::kTagGEN7;
  using bw::kTagGEN8;
  using bw::kTagGENL;
  GameDataState& g = g_GameData;
  g.image = image;
  g.size = size;
  g.damage.clear();
  // The launch refuses such a file as it reads it (Main_RunnerLoadGame); an image handed over
  // otherwise is refused here as damage, and nothing of it is read.
  if (const std::string fault = bw::Main_DataFileFault(image, size); !fault.empty()) {
    g.damage = bw::Main_DataFileRefusal(
        g_pGameFileName != nullptr && g_pGameFileName[0] != 0 ? g_pGameFileName : "(in memory)", fault);
    bw::Value_ErrorConsoleWrite((g.damage + "\n").c_str());
    return;
  }
  int32_t firstRoom = -1;
  std::optional<bw::ChunkView> pages, pageEntries, tilesets;
  try {
    bw::WalkChunks(image, size, [&](const bw::ChunkView& c) {
      if (c.Length() == 0) return;
      const uint32_t tag = ReadLE32(image + c.BodyOffset() - 8);
      if (tag == kTagGEN8 || tag == kTagGEN7 || tag == kTagGENL) {
        bw::Value_MainConsolePrintf("Get Header Information\n");
        ReadHeaderFields(c, false);
        firstRoom = FirstRoomOfOrder(c);
        bw::Value_MainConsolePrintf("InitBWSFunctions\n");
        Builtins_RegisterAll();
      } else if (std::memcmp(c.Tag(), "STRG", 4) == 0) {
        bw::Value_MainConsolePrintf("ID_STRG\n");
        g.stringOffsets = WordTable(c, 0, &g.stringCount);
        bw::Interp_VMLoadGameStrings(c);
      } else if (std::memcmp(c.Tag(), "CODE", 4) == 0) {
        bw::Value_MainConsolePrintf("Code_Load()\n");
        g.hasCodeChunk = true;
        if (g.compiled == nullptr || g.compiled->routineCount == 0) {
          g.codeOffsets = WordTable(c, 0, &g.codeCount);
          for (uint32_t i = 0; i < g.codeCount; ++i) c.Record(g.codeOffsets[i], 8);
          g_codeView = {image, size, static_cast<int32_t>(g.codeCount), g.codeOffsets, false};
          bw::Value_SetGameDataCodeChunk(&g_codeView);
        }
      } else if (std::memcmp(c.Tag(), "VARI", 4) == 0) {
        bw::Value_MainConsolePrintf("VARI_Load()\n");
        Variables_BindChunk(image + c.BodyOffset(), c.Length(), image);
        g.variBody = c.Body();
        g.variWords = c.Length() / 4;
      } else if (std::memcmp(c.Tag(), "EXTN", 4) == 0) {
        if (!bw::Extensions_LoadChunk(c.Body(), c.Length(), image, size)) c.Fail(bw::Extensions_ExtensionChunkDamage());
      } else if (std::memcmp(c.Tag(), "ROOM", 4) == 0) {
        ReadFirstRoomWindowSize(c, firstRoom);
      } else if (std::memcmp(c.Tag(), "TXTR", 4) == 0) {
        pages = c;
      } else if (std::memcmp(c.Tag(), "TPAG", 4) == 0) {
        pageEntries = c;
      } else if (std::memcmp(c.Tag(), "BGND", 4) == 0) {
        tilesets = c;
      }
    });
  } catch (const bw::GameDataError& e) {
    g.damage = e.what();
    bw::Value_ErrorConsoleWrite((g.damage + "\n").c_str());
  }
  if (pages) DecodePagesAhead(*pages, pageEntries ? &*pageEntries : nullptr, tilesets ? &*tilesets : nullptr);
  if (bw::Value_GameDataCodeChunk() == &g_codeView) g_codeView.newFormat = g.newFormat;
}

namespace bw {
namespace {

bool TagIs(const ChunkView& c, const char* tag) { return std::memcmp(c.Tag(), tag, 4) == 0; }

// The opcode map of the older bytecode, indexed by the old opcode.
constexpr uint8_t kOldOpcodeMap[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                       15, 16, 17, 18, 19, 20, 21, 21, 21, 21, 21,
                                       21, 22, 23, 24, 25, 26, 27, 28, 29, 31};

// Walks one bytecode run, instruction by instruction; an instruction whose operand bytes run
// past the run is damage.
void WalkBytecode(const ChunkView& c, uint64_t start, uint64_t length) {
  c.Need(start, length, "bytecode");
  uint64_t at = 0;
  while (at + 4 <= length) {
    const uint32_t word = c.U32(start + at);
    at += 4;
    if (word & 0x40000000u) at += static_cast<uint32_t>(Interp_BytecodeOperandSize((word >> 16) & 0xFF));
  }
  if (at > length) c.Fail("an instruction's operands run past its code entry");
}

// The main pass over CODE: converts older bytecode in place and walks every entry.
void ProcessCodeChunk(const ChunkView& c) {
  const uint32_t n = c.ListCount();
  uint8_t* image = c.WritableImage();
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = c.ListEntry(i);
    if (entry == 0) continue;
    if (g_GameData.newFormat) {
      c.Need(entry, 20, "a code entry");
      if (c.U32(uint64_t{entry} + 16) != 0) continue;
      const int64_t start = int64_t{entry} + 12 + c.I32(uint64_t{entry} + 12);
      if (start < 0) c.Fail("a code entry's bytecode starts before the file");
      WalkBytecode(c, static_cast<uint64_t>(start), c.U32(uint64_t{entry} + 4));
    } else {
      c.Need(entry, 8, "a code entry");
      const uint64_t start = uint64_t{entry} + 8;
      const uint32_t length = c.U32(uint64_t{entry} + 4);
      c.Need(start, length, "bytecode");
      for (uint64_t at = start; at + 4 <= start + length; at += 4) {
        uint32_t word = ReadLE32(image + at);
        const uint32_t oldOp = (word >> 24) & 0x1F;
        const uint32_t newOp = kOldOpcodeMap[oldOp];
        uint32_t out = (word & 0xE0FFFFFFu) | (newOp << 24);
        if (newOp == 21) out = (out & 0xFFFF00FFu) | ((((word >> 24) - 16) & 0xFF) << 8);
        std::memcpy(image + at, &out, 4);
      }
      WalkBytecode(c, start, length);
    }
  }
}

// The main pass's readers, one per chunk tag; each takes the bounds-checked chunk and throws
// GameDataError on damaged data. Tags read elsewhere (the pre-scan) or not at all have an empty
// reader, so the main pass knows them.
//
// A reader marked `walks` reads through its chunk's records at load (every room, tileset,
// timeline, bytecode entry): the pages of a mapped file's chunk are entered in one call before
// it starts, rather than one fault at a time. Chunks of bulk data read later or elsewhere
// (sounds, texture pages, sprites' collision masks) are left to be faulted in as they are used.
using ChunkReader = void (*)(const ChunkView&);
struct ChunkEntry {
  char tag[5];
  ChunkReader read;
  bool walks = false;
};

void SkipChunk(const ChunkView&) {}

const ChunkEntry kChunkReaders[] = {
    {"GEN8", [](const ChunkView& c) { GameData_ReadHeader(c.Body(), c.Length(), c.Image()); }},
    {"OPTN", &Main_OptionsLoadChunk},
    {"LANG", &bw::Languages_LoadChunk},
    {"EXTN", &SkipChunk},
    {"DAFL", &SkipChunk},
    {"HELP", &SkipChunk},
    {"PSPS", &SkipChunk},
    {"RASP", &SkipChunk},
    {"STAT", &SkipChunk},
    {"STRG", &SkipChunk},
    {"VARI", &SkipChunk},
    {"SOND", [](const ChunkView& c) { Audio_LoadSounds(c); }, true},
    {"AGRP", [](const ChunkView& c) { Audio_LoadGroups(c); }, true},
    {"SPRT", [](const ChunkView& c) { Sprite_LoadChunk(c); }},
    {"BGND", &bw::Backgrounds_LoadChunk, true},
    {"PATH", &bw::Path_LoadChunk, true},
    {"SCPT",
     [](const ChunkView& c) {
       if (!Script_LoadChunk(c.Body(), c.Length(), c.Image(), c.ImageSize()))
         c.Fail("its script table reaches outside the file");
     }},
    {"GLOB",
     [](const ChunkView& c) {
       g_GameData.globalCodes = WordTable(c, 0, &g_GameData.globalCodeCount);
     }},
    {"SHDR", [](const ChunkView& c) { Shader_LoadChunk(c); }},
    {"FONT", [](const ChunkView& c) { bw::Font_LoadChunk(c, g_GameData.version); }, true},
    {"TMLN", &bw::Timelines_LoadChunk, true},
    {"OBJT", &Objects_LoadChunk, true},
    {"ACRV", &AnimCurve_LoadChunk},
    {"SEQN", &bw::Sequence_LoadChunk, true},
    {"TAGS", &Main_TagsLoadChunk},
    {"ROOM", &bw::Rooms_LoadChunk, true},
    {"TPAG",
     [](const ChunkView& c) {
       g_GameData.texturePages = c.Body();
       g_GameData.texturePagesLength = c.Length();
     }},
    {"TXTR", &bw::Textures_LoadChunk},
    {"CODE", &ProcessCodeChunk, true},
    {"FUNC", &Main_FunctionsLoadChunk, true},
    {"AUDO", [](const ChunkView& c) { Audio_LoadSoundData(c, 0); }},
    {"EMBI",
     [](const ChunkView& c) {
       Graphics_EmbeddedTexturesLoadChunk(c);
       Particles_FindShapeTextures();
     }},
    {"TGIN", [](const ChunkView& c) { TextureGroups_LoadChunk(c); }},
    {"FEAT",
     [](const ChunkView& c) {
       GameDataState& g = g_GameData;
       const uint32_t n = c.ListCount();
       std::free(g.features);
       g.features = static_cast<const char**>(std::calloc(n ? n : 1, sizeof(char*)));
       for (uint32_t i = 0; i < n; ++i) g.features[i] = c.String(c.ListEntry(i));
       g.featureCount = n;
     }},
    {"FEDS", &Effects_LoadChunk},
    {"PSEM", &Draw_PartEmittersLoadChunk},
    {"PSYS", &Draw_PartSystemsLoadChunk},
    {"NINE", [](const ChunkView&) { Value_ErrorConsoleWrite("Nine-slice resource type not handled yet\n"); }},
    {"BwEN",
     [](const ChunkView& c) { g_GameData.gameEndCodes = WordTable(c, 0, &g_GameData.gameEndCount); }},
};

// The entry for a chunk's tag; null for an unknown tag.
const ChunkEntry* FindChunkReader(const char* tag) {
  for (const ChunkEntry& e : kChunkReaders)
    if (std::memcmp(e.tag, tag, 4) == 0) return &e;
  return nullptr;
}

}  // namespace
}  // namespace bw

bool bw::GameData_ProcessChunks(uint8_t* image, uint32_t size) {
  using bw::ChunkEntry;
  using bw::FindChunkReader;
  using bw::ReadLE32;
  GameDataState& g = g_GameData;
  bw::Value_MainConsolePrintf("initialise everything! %p, %u\n", static_cast<const void*>(image), size);
  Sprite_Init();
  bw::Backgrounds_Init();
  bw::Path_FreeAll();
  bw::Script_Init();
  bw::Font_Init();
  bw::Instance_TimelinesInitTables();
  bw::Objects_Init();
  bw::Room_RoomsInitTables();
  bw::Draw_PartSystemAssetsFree();
  Options_Reset();
  bw::CameraRegistry::Clear();
  bw::Camera_CreateDefault();
  if (g.compiled != nullptr) bw::Main_CompiledBindingEnterGlobals();
  bw::g_instanceVariableCount =
      static_cast<uint32_t>(g.instanceVarCount > 0 ? g.instanceVarCount : 2);
  bw::Base_GameDataCreateGlobalObject(g.globalVarCount > g.instanceVarCount ? g.globalVarCount
                                                                          : g.instanceVarCount);
  if (image == nullptr) return false;
  bool result = true;
  if (!g.damage.empty()) {
    // The pre-scan already met damaged data: nothing of this image is trusted.
    result = false;
  } else if (size > 8 && uint64_t{ReadLE32(image + 4)} + 8 == size) {
    try {
      bw::WalkChunks(image, size, [&](const bw::ChunkView& c) {
        // The start-up log: a line per chunk, empty ones too, which only "-debugoutput" keeps.
        bw::Base_ConsoleStartupLog()->Output(
            "Process Chunk: %s   %u  (%4.2fMB)\n", c.Tag(), c.Length(),
            static_cast<double>(static_cast<float>(c.Length()) * (1.0f / 1048576.0f)));
        if (c.Length() == 0) return;
        const ChunkEntry* reader = FindChunkReader(c.Tag());
        if (reader != nullptr) {
          if (reader->walks && g.imageMapped) bw::host::MapInPages(c.Body(), c.Length());
          reader->read(c);
        } else {
          char line[64];
          std::snprintf(line, sizeof line, "unknown Chunk %s:%d\n", c.Tag(),
                        static_cast<int>(ReadLE32(image + c.BodyOffset() - 8)));
          bw::Value_ErrorConsoleWrite(line);
          result = false;
        }
      });
    } catch (const bw::GameDataError& e) {
      g.damage = e.what();
      bw::Value_ErrorConsoleWrite((g.damage + "\n").c_str());
      result = false;
    }
  }
  bw::GR_Texture_FindFallback();
  bw::Font_FindSDFShaders();
  if (g.compiled != nullptr) bw::Main_CompiledBindingBindReferences();
  bw::Base_GameDataEndLoadGeneration();
  return result;
}

bool bw::Main_LoadGameData() {
  bw::Value_MainConsolePrintf("LoadGameData()\n");
  return GameData_ProcessChunks(g_GameData.image, g_GameData.size);
}

void bw::GameData_ReadHeader(const uint8_t* body, uint32_t length, const uint8_t* image) {
  using bw::ReadHeaderFields;
  GameDataState& g = g_GameData;
  const uint32_t bodyOffset = static_cast<uint32_t>(body - image);
  bw::ChunkView c(image, g.size, bodyOffset, length, "GEN8");
  ReadHeaderFields(c, true);
  Instance_LastId = static_cast<int32_t>(g.lastInstanceId);
  const uint32_t orderAt = bw::Main_HeaderRoomOrderOffsetFor(g.version);
  const uint32_t n = c.ListCount(orderAt);
  bw::Room_OrderSet(reinterpret_cast<const int32_t*>(body + orderAt + 4), n);
  g.headerRead = true;
  if (g.version >= 14) {
    const uint32_t speedAt = orderAt + 4 + 4 * n + 8 + 32;
    c.NeedInBody(speedAt, 4, "the game speed");
    g.gameSpeed = c.F32(uint64_t{bodyOffset} + speedAt);
    // The header's game speed holds until the first room's speed replaces it when the game is
    // prepared.
    bw::Base_FrameSetSpeed(g.gameSpeed);
  }
}

namespace bw {
namespace {

// Reads a whole regular file with malloc'd storage; null when it cannot be read (a FIFO or a
// device is refused without waiting for it).
uint8_t* ReadWholeFile(const std::string& path, uint32_t* size) {
  int32_t n = 0;
  uint8_t* data = File_ReadWhole(path.c_str(), &n);
  *size = static_cast<uint32_t>(n);
  return data;
}

// Stores the DBGI, SCPT and INST tables of the debug-information image; damaged tables are
// left out rather than trusted.
void ReadDebugInfo(uint8_t* image, uint32_t size) {
  GameDataState& g = g_GameData;
  g.debugImage = image;
  g.debugSize = size;
  if (size < 8 || uint64_t{ReadLE32(image + 4)} + 8 != size) return;
  try {
    bw::WalkChunks(image, size, [&](const bw::ChunkView& c) {
      Base_ConsoleStartupLog()->Output("Process Chunk: %s   %d\n", c.Tag(), static_cast<int>(c.Length()));
      if (c.Length() == 0) return;
      if (TagIs(c, "DBGI")) {
        g.dbgIndexes = WordTable(c, 0, &g.dbgIndexCount);
        g.dbgOffsets = WordTable(c, 4 + 4 * g.dbgIndexCount, &g.dbgOffsetCount);
      } else if (TagIs(c, "SCPT")) {
        g.dbgScripts = WordTable(c, 0, &g.dbgScriptCount);
      } else if (TagIs(c, "INST")) {
        g.dbgInstances = WordTable(c, 0, &g.dbgInstanceCount);
      }
    });
  } catch (const bw::GameDataError& e) {
    Value_ErrorConsoleWrite((std::string(e.what()) + " (debug information)\n").c_str());
    g.dbgIndexCount = g.dbgOffsetCount = g.dbgScriptCount = g.dbgInstanceCount = 0;
  }
  // The code units bound from now on take their debug tables and source texts from here.
  static bw::DebugInfoView view;
  view = {g.debugImage, g.debugSize, g.dbgIndexes, g.dbgIndexCount,
          g.dbgOffsets, g.dbgOffsetCount, g.dbgScripts, g.dbgScriptCount};
  bw::Value_SetDebugInfo(&view);
}

}  // namespace
}  // namespace bw

void bw::Main_RunnerLoadGame() {
  using bw::ReadDebugInfo;
  using bw::ReadWholeFile;
  GameDataState& g = g_GameData;
  if (g_pGameFileName != nullptr) bw::Value_MainConsolePrintf("RunnerLoadGame: %s\n", g_pGameFileName);
  bw::Main_CompiledBindingCreate();
  if (g.compiled->image != nullptr) {
    bw::Value_MainConsolePrintf("Reading File %s\n", "(in memory)");
    // The program's own image may be read-only data: the loader patches a copy.
    const uint32_t n = g.compiled->imageSize;
    auto* copy = static_cast<uint8_t*>(std::malloc(n > 0 ? n : 1));
    if (copy == nullptr) {
      bw::Value_MainConsolePrintf("FAILED to load File %s\n", "(in memory)");
      bw::Desktop_ShowMessageBox("Unable to find game!!: (in memory)");
      throw bw::LaunchExit(1);
    }
    if (n > 0) std::memcpy(copy, g.compiled->image, n);
    bw::Main_GameDataSetImage(copy, n, true);
    return;
  }
  // The file is read through the sandbox: from the game's own folder when it is there, else
  // from the save area.
  bool inBundle = true;
  std::string path;
  auto resolve = [&](const char* name) {
    bw::WorkingDirectory_Init(name);
    bw::Io_FileSandboxSetGame(g.gameName, name, false);
    char resolved[4096];
    inBundle = bw::LoadSave_BundleFileExists(name);
    if (inBundle) {
      bw::LoadSave_ResolveBundlePath(resolved, sizeof resolved, name);
    } else {
      bw::LoadSave_ResolveSavePath(resolved, sizeof resolved, name);
      bw::Value_MainConsolePrintf("not in bundle\n");
    }
    path = resolved;
  };
  if (g_pGameFileName != nullptr && g_pGameFileName[0] != 0) {
    resolve(g_pGameFileName);
  } else {
    bw::Value_ErrorConsoleWrite(bw::Main_DefaultGameFileNoneFound().c_str());
    const char* chosen = bw::Base_Switches().headless ? nullptr : bw::Runner_AskForGameFile();
    if (chosen == nullptr) throw bw::LaunchExit(1);
    const std::string name = chosen;
    resolve(name.c_str());
    bw::Value_MainConsolePrintf("RunnerLoadGame() - %s\n", path.c_str());
  }
  // A name the sandbox refused keeps its own text for the messages below; nothing is read.
  const bool refused = path.empty();
  if (refused) path = g_pGameFileName != nullptr ? g_pGameFileName : "";
  bw::Base_GameFileSet(path.c_str());
  bw::WorkingDirectory_Init(path.c_str());
  bw::Value_MainConsolePrintf("VXG Game launching. Game file: %s\n", path.c_str());
  const std::string ini = bw::Main_GameDataOptionsIniPath(path.c_str());
  if (!ini.empty()) {
    bw::Value_MainConsolePrintf("Checking if INIFile exists at %s\n", ini.c_str());
    bw::Main_GameDataUseOptionsIni(ini);
  }
  const std::string debugPath = bw::Main_GameDataDebugInfoPath(path.c_str());
  if (!debugPath.empty()) {
    uint32_t dsize = 0;
    if (uint8_t* dimage = ReadWholeFile(debugPath, &dsize)) ReadDebugInfo(dimage, dsize);
  }
  bw::Value_MainConsolePrintf("Reading File %s\n", path.c_str());
  int32_t size = 0;
  uint8_t* image = nullptr;
  if (!refused) {
    // Mapped, not read: the loader uses the records in place and patches only a few of them.
    const std::string host = inBundle ? bw::Io_ResolveBundlePath(path) : bw::Io_ResolveSavePath(path);
    if (!host.empty()) image = bw::host::MapFileCopyOnWrite(host, &size);
  }
  if (image != nullptr) {
    bw::Value_MainConsolePrintf("Loaded File %s(%d)\n", path.c_str(), static_cast<int>(size));
    // A file that is no whole game data file is refused here, before the window and before any
    // of its scripts: nothing in it is read.
    const std::string fault = bw::Main_DataFileFault(image, static_cast<uint32_t>(size));
    if (!fault.empty()) {
      bw::host::UnmapFile(image, size);
      bw::Main_RefuseDataFile(bw::Main_DataFileRefusal(path, fault));
      throw bw::LaunchExit(1);
    }
    bw::Main_GameDataSetImage(image, static_cast<uint32_t>(size), true);
    g.imageMapped = true;
    return;
  }
  bw::Value_MainConsolePrintf("FAILED to load File %s\n", path.c_str());
  bw::Value_ErrorConsoleWrite(("The game data file " + path + " cannot be read. Name another with -game FILE.\n").c_str());
  char message[1024];
  std::snprintf(message, sizeof message, "Unable to find game!!: %s", path.c_str());
  bw::Desktop_ShowMessageBox(message);
  throw bw::LaunchExit(1);
}

bool bw::GameData_InitGraphics() {
  bw::Value_MainConsolePrintf("GR_D3D_Init()\n");
  bool created = false;
  {
    bw::DriverFaultGuard guard("Failed to create the graphics device");
    created = bw::Graphics_GameDataCreateGraphicsDevice(g_GameData.windowWidth, g_GameData.windowHeight,
                                                g_GameData.windowFlags);
  }
  if (!created) {
    bw::Value_MainConsolePrintf("Failed to create the graphics device\n");
    return false;
  }
  if (bw::Graphics_DeviceExists()) bw::DebugOverlay_Init();
  bw::Value_MainConsolePrintf("Tileset_InitTextures()\n");
  bw::Tileset_InitTextures();
  bw::Value_MainConsolePrintf("Sprite_InitTextures()\n");
  Sprite_InitTextures();
  return true;
}

void bw::GameData_Free() {
  GameDataState& g = g_GameData;
  bw::Path_FreeAll();
  bw::Timelines_Free();
  bw::Main_GameDataSetImage(nullptr, 0, false);
  bw::Main_CompiledBindingFree();
  bw::Value_SetGameDataCodeChunk(nullptr);
  bw::Value_SetDebugInfo(nullptr);
  bw::Interp_VMForgetGameStrings();
  bw::g_localSlotCount = 0;
  bw::g_instanceVariableCount = 2;
  std::free(g.debugImage);
  std::free(g.features);
  g = GameDataState{};
}
