#pragma once
// The manifest's generated assets: sprites drawn by the recipe of their name (art_recipes.h) onto
// the texture atlas, generated tilesets (tile_art.h) and synthesised sounds (sound_synth.h). Each reader takes the manifest's value for
// its key and fills the records the chunk writers take.
//
//   "sprites": { "count", "fill": { defaults of a slot left out, named "sprite<N>" },
//                "entries": [ { "index", "name", "width", "height", "frames", "origin": [x, y],
//                               "mask": "box" | "precise", "speed",
//                               "glyphs": "text" (frame i draws character i), "glyphsFrom": code
//                               (frame i draws character code + i), "glyphScale" (kept; the
//                               glyphs, rasterised from a system font, fill their frames; each
//                               frame's page entry is cropped to its inked columns and one
//                               clear column, the widths a proportional font spaces by),
//                               "solid": colour (every pixel that colour, as the engine writes
//                               colours: blue * 65536 + green * 256 + red),
//                               "cells": { "grid", "pieces": [ [left, top, width, height], .. ] }
//                               (numbered cells whose pixels tell where they lie, CellSheet;
//                               with "draw": "hero" the hero's figure in the cells his sprites
//                               are cut from, hero_sheet_art.h) } ] }
//   A sprite with none of these keys is drawn by the recipe its name chooses (art_recipes.h).
//   "backgrounds": [ { ..., "generate": { "columns", "rows" } } ]  (tile size from the entry)
//   "audioGroups": [ name, .. ]
//   "sounds": { "count", "fill": { .. named "sound<N>" }, "entries": [ { "index", "name",
//               "group", "seconds", "tone" (Hz), "volume" } ] }
// A slot list's entries go at their "index" (or after the previous entry); a slot with no entry
// takes the "fill" record, or stays empty when there is none.

#include <json-c/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datawin/background_chunk.h"
#include "tools/datawin/sound_chunk.h"
#include "tools/datawin/sprite_chunk.h"
#include "tools/datawin/texture_atlas.h"

namespace bw::datawin {

// The slots of a slot list: entry JSON per slot, null for a slot with neither entry nor fill
// (`fill` receives the fill record or null). False with *error on an index that goes backwards.
bool SlotList(json_object* value, std::vector<json_object*>* slots, json_object** fill,
              std::string* error);

struct PreparedSprites {
  std::vector<SpriteRecordDesc> records;
  std::vector<std::vector<int32_t>> frameEntries;  // atlas entries per sprite
  std::vector<bool> empty;
};
class ContactSheet;
// With a sheet, every sprite's frames are added to it under the sprite's name.
bool PrepareSprites(json_object* value, TextureAtlas& atlas, PreparedSprites* out, std::string* error,
                    ContactSheet* sheet = nullptr);
// Points the records' frames at the written atlas entries.
void ResolveSpriteFrames(const TextureAtlas& atlas, PreparedSprites* sprites);

struct PreparedBackgrounds {
  std::vector<BackgroundRecord> records;
  std::vector<int32_t> entry;  // atlas entry of a generated tileset, -1 none
  std::vector<bool> empty;
  std::vector<CBitmap32> generated;  // the generated tilesets' pictures, in order
};
bool PrepareBackgrounds(json_object* value, TextureAtlas& atlas, PreparedBackgrounds* out,
                        std::string* error);
void ResolveBackgroundPages(const TextureAtlas& atlas, PreparedBackgrounds* backgrounds);

struct PreparedSounds {
  std::vector<SoundRecord> records;
  std::vector<bool> empty;
  std::vector<std::vector<std::vector<uint8_t>>> groupBlocks;  // per audio group
};
// Each sound's samples: a tone of the entry's "tone" (Hz) when given, else a synthesised effect
// of the sound's family, or a tune in a group whose name says music. Tones and effects are WAV
// played from a buffer; tunes stream: Ogg Vorbis kept compressed and decoded while playing.
bool PrepareSounds(json_object* value, const std::vector<std::string>& groups, PreparedSounds* out,
                   std::string* error);

// A mono 16-bit WAV file image of a sine tone that fades out.
std::vector<uint8_t> ToneWav(double hertz, double seconds);

}  // namespace bw::datawin
