#pragma once
// Writers of the general chunks: options, rooms, timelines, backgrounds (tilesets), languages,
// asset tags, function and variable names, code entries and the small tables (GLOB, FEAT).
// Each chunk is one record type and one Write...Chunk call; a later chunk is added the same way.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

struct OptionsChunk {
  int32_t marker = -1;  // negative: the newer layout
  int32_t version = 2;
  uint64_t flags = (1ull << 4) | (1ull << 9) | (1ull << 29);
  uint32_t windowColour = 0xFFFFFF;
  std::vector<std::pair<std::string, std::string>> constants;
};
void WriteOptionsChunk(Writer& w, const OptionsChunk& o);

struct RoomView {
  bool visible = false;
  int32_t viewX = 0, viewY = 0, viewW = 640, viewH = 480;
  int32_t portX = 0, portY = 0, portW = 640, portH = 480;
  int32_t borderH = 0, borderV = 0, speedH = -1, speedV = -1, follow = -1;
};
// A stored instance record (48 bytes). Non-empty `bytes` are written instead of the fields.
struct RoomInstance {
  int32_t x = 0, y = 0, object = 0, id = 100001, creationCode = -1;
  float xscale = 1, yscale = 1, imageSpeed = 1;
  int32_t imageIndex = 0, colour = -1;
  float angle = 0;
  int32_t preCreationCode = -1;
  std::vector<uint8_t> bytes;
};
struct RoomRecord {
  std::string name;
  std::string caption;
  int32_t width = 640, height = 480, speed = 30;
  bool persistent = false;
  uint32_t colour = 0;
  bool showColour = true;
  int32_t creationCode = -1;
  uint16_t flags = 0;
  int16_t recordVersion = 1;
  std::vector<RoomView> views;
  std::vector<RoomInstance> instances;
  bool physics = false;
  float gravityX = 0, gravityY = 10, pixelsToMetres = 0.1f;
  // Entries of the old-format background and tile lists (null references; rooms of this
  // format must have none, so only tests of that rule set them).
  uint32_t oldBackgrounds = 0, oldTiles = 0;
};
void WriteRoomChunk(Writer& w, const std::vector<RoomRecord>& rooms,
                    const std::vector<bool>& emptySlots = {});

// A moment's action list: with a code number, a list of one action record that names it (its
// ninth word); otherwise `action` holds the list's raw bytes, and no bytes write a null reference.
struct TimelineMoment {
  TimelineMoment(int32_t t, std::vector<uint8_t> list = {}, std::optional<int32_t> number = {})
      : time(t), action(std::move(list)), code(number) {}
  int32_t time;
  std::vector<uint8_t> action;
  std::optional<int32_t> code;
};
struct TimelineRecord {
  std::string name;
  std::vector<TimelineMoment> moments;
};
void WriteTimelineChunk(Writer& w, const std::vector<TimelineRecord>& timelines,
                        const std::vector<bool>& emptySlots = {});

struct BackgroundRecord {
  std::string name;
  bool flag4 = false, flag8 = false, preload = false;
  bool hasPage = true;
  int16_t width = 0, height = 0;  // the page entry's bounding width and height
  uint32_t tileVersion = 2;
  int32_t tileWidth = 16, tileHeight = 16, sepX = 0, sepY = 0, columns = 1;
  int32_t framesPerTile = 1;
  uint64_t frameLengthMicros = 0;
  std::vector<uint32_t> frames;  // tile count = frames.size() / framesPerTile
};
void WriteBackgroundChunk(Writer& w, const std::vector<BackgroundRecord>& backgrounds,
                          const std::vector<bool>& emptySlots = {});

struct LanguageChunk {
  std::vector<std::string> keys;
  struct Language {
    std::string name, second;
    std::vector<std::string> values;
  };
  std::vector<Language> languages;
};
void WriteLanguageChunk(Writer& w, const LanguageChunk& l);

struct TagsChunk {
  int32_t version = 1;
  std::vector<std::string> tags;
  std::vector<std::pair<int32_t, std::vector<std::string>>> assets;  // key, tags
};
void WriteTagsChunk(Writer& w, const TagsChunk& t);

// FUNC and VARI: names with their occurrence chains; `first` is the place of the first
// occurrence (in the code chunk, usually), written as its image offset.
struct NameUse {
  std::string name;
  uint32_t count = 0;
  Label first;
  int32_t instanceType = -1, id = -1;  // VARI newer layout
};
void WriteFunctionChunk(Writer& w, bool newer, const std::vector<NameUse>& functions);
void WriteVariableChunk(Writer& w, bool newer, uint32_t globals, uint32_t instances,
                        uint32_t locals, const std::vector<NameUse>& variables);

// CODE: one entry per code number. Older layout (V below 15): name, length, bytecode inline;
// newer: name, length, locals, argument count, bytecode offset relative to its field, 0.
struct CodeEntry {
  std::string name;
  std::vector<uint32_t> words;  // bytecode
  uint16_t locals = 0, arguments = 0;
};
// Returns, per entry, the place of its first bytecode word (for FUNC and VARI chains).
std::vector<Label> WriteCodeChunk(Writer& w, bool newer, const std::vector<CodeEntry>& code);

// A list of word tables: GLOB (code numbers), BwEN.
void WriteWordChunk(Writer& w, const char* tag, const std::vector<uint32_t>& words);
// FEAT: a list of strings.
void WriteFeatureChunk(Writer& w, const std::vector<std::string>& features);
// A chunk with raw bytes (tests of damaged or unknown chunks).
void WriteRawChunk(Writer& w, const char* tag, const std::vector<uint8_t>& bytes);

}  // namespace bw::datawin
