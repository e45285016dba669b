/*
 * Turns the manifest's sprite, background and sound keys into records with generated pictures and
 * audio behind them. Sprites and sounds are first laid out by SlotList, so a record's position is
 * its asset number and a null slot still takes a place. Pictures go into a shared TextureAtlas,
 * which hands back entry numbers; the two Resolve functions later exchange those for the atlas's
 * labels, so they must run after the matching Prepare call. Sounds become audio blocks grouped by
 * audio group, with music encoded on several threads at the end. A Prepare function that fails
 * returns false with a message naming the key, and leaves its output partly filled.
 */
#include "tools/datawin/manifest_assets.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

#include "runner/audio/mixer/wav_writer.h"
#include "runner/base/utf8_text.h"
#include "tools/datawin/art_recipes.h"
#include "tools/datawin/contact_sheet.h"
#include "tools/datawin/hero_sheet_art.h"
#include "tools/datawin/manifest_json.h"
#include "tools/datawin/placeholder_art.h"
#include "tools/datawin/sound_synth.h"
#include "tools/datawin/sprite_font_glyph.h"
#include "tools/datawin/tile_art.h"

namespace bw::datawin {

using namespace manifest_json;

// Accepts either a plain array or an object with "entries", "count" and "fill". Null slots are
// left for the caller, which decides whether the fill entry stands in for them. A null value gives
// no slots and succeeds.
bool SlotList(json_object* value, std::vector<json_object*>* slots, json_object** fill,
              std::string* error) {
  json_object* entries = value;
  int64_t count = 0;
  *fill = nullptr;
  if (value != nullptr && json_object_is_type(value, json_type_object)) {
    entries = Get(value, "entries");
    count = Int(value, "count", 0);
    *fill = Get(value, "fill");
  }
  size_t next = 0;
  for (size_t i = 0; i < Length(entries); ++i) {
    json_object* e = At(entries, i);
    // An entry without an index takes the place after the previous one. Entries with the indices
    // 0, 5 and none land in slots 0, 5 and 6, and slots 1 to 4 stay null.
    const int64_t index = e != nullptr ? Int(e, "index", static_cast<int64_t>(next)) : static_cast<int64_t>(next);
    // Indices must rise strictly, so a duplicate or a step backwards is refused here. The upper
    // bound also keeps a mistyped index from allocating a huge table.
    if (index < static_cast<int64_t>(next) || index > 1000000) {
      *error = "entry " + std::to_string(i) + " has the index " + std::to_string(index) +
               ", which does not follow the previous entry";
      return false;
    }
    // At this point the list holds exactly `next` slots and index is at least that, so the resize
    // only ever adds null slots and the push lands at index.
    slots->resize(static_cast<size_t>(index), nullptr);
    slots->push_back(e);
    next = static_cast<size_t>(index) + 1;
  }
  if (count > 1000000) {
    *error = "the count " + std::to_string(count) + " is past 1000000 slots";
    return false;
  }
  // The count can only lengthen the list: a count of 10 with a last index of 5 adds four null
  // slots, while a count of 3 there changes nothing.
  if (count > static_cast<int64_t>(slots->size())) slots->resize(static_cast<size_t>(count), nullptr);
  return true;
}

namespace {

// A mask laid out for the full-image box: a set bit is an opaque pixel.
std::vector<uint8_t> MaskOf(const CBitmap32& p) {
  // Each row starts on a byte of its own, so a width of 17 takes 3 bytes. The leftmost pixel is
  // the highest bit: x = 10 sets 0x20 in the row's second byte.
  const int32_t bpr = (p.width + 7) >> 3;
  std::vector<uint8_t> mask(static_cast<size_t>(bpr) * p.height, 0);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      if ((p.pixels[static_cast<size_t>(y) * p.width + x] >> 24) != 0)
        mask[static_cast<size_t>(y) * bpr + (x >> 3)] |= static_cast<uint8_t>(0x80 >> (x & 7));
  return mask;
}

// Utf8_GetChar moves the pointer past the character it reads, which is what ends the loop. Text
// after an embedded zero character is not seen.
std::u32string Utf8ToCodes(const std::string& s) {
  std::u32string out;
  for (const char* p = s.c_str(); *p != 0;) out.push_back(Utf8_GetChar(&p));
  return out;
}

// The columns a sprite font's glyph frame spans: its inked columns and `gap` clear ones after
// them (the spacing of a font made with no separation), within the frame. A clear frame, the
// space, spans the left half of the frame.
struct GlyphColumns {
  int32_t left = 0, width = 0;
};
// In a frame 8 wide with ink in columns 2 to 5 and a gap of 1, the result is left 2, width 5. With
// ink up to column 7 the gap is cut off at the frame's edge and the width is 6.
GlyphColumns InkedColumns(const CBitmap32& p, int32_t gap) {
  int32_t first = p.width, last = -1;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      if ((p.pixels[static_cast<size_t>(y) * p.width + x] >> 24) != 0) first = std::min(first, x), last = std::max(last, x);
  // The lower limit of 1 keeps a blank glyph from having no width; a blank frame 16 wide gives 8
  // columns.
  if (last < 0) return {0, std::max(1, (p.width + 1) / 2)};
  return {first, std::min(p.width, last + 1 + gap) - first};
}

// The box round the opaque pixels of a sprite's frames, taken one frame at a time; right < 0
// while none has been seen.
struct DrawnBounds {
  int32_t left = 0, top = 0, right = -1, bottom = -1;
  void Take(const CBitmap32& p) {
    for (int32_t y = 0; y < p.height; ++y)
      for (int32_t x = 0; x < p.width; ++x) {
        if ((p.pixels[static_cast<size_t>(y) * p.width + x] >> 24) == 0) continue;
        // The first opaque pixel sets all four sides. Without this the starting left and top of 0
        // would hold the box to the corner.
        if (right < 0) {
          left = right = x, top = bottom = y;
          continue;
        }
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  }
};

}  // namespace

// Each slot adds one element to empty, records and frameEntries alike, so the three share the
// sprite's index. Frames are kept as atlas entry numbers until ResolveSpriteFrames runs. The
// contact sheet is optional and may be null.
bool PrepareSprites(json_object* value, TextureAtlas& atlas, PreparedSprites* out, std::string* error,
                    ContactSheet* sheet) {
  std::vector<json_object*> slots;
  json_object* fill = nullptr;
  if (!SlotList(value, &slots, &fill, error)) {
    *error = "sprites: " + *error;
    return false;
  }
  // The recipes allot looks over every name at once, so that no two species share one.
  std::vector<std::string> names;
  for (json_object* e : slots)
    if (e != nullptr) names.push_back(Str(e, "name"));
  const art::ArtRecipes recipes(names);
  int32_t heroSheets = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    json_object* x = slots[i] != nullptr ? slots[i] : fill;
    // These three pushes come before the early continue, so that an empty slot does not shift the
    // numbers of the sprites after it.
    out->empty.push_back(x == nullptr);
    out->records.emplace_back();
    out->frameEntries.emplace_back();
    if (x == nullptr) continue;
    SpriteRecordDesc& s = out->records.back();
    const int32_t index = static_cast<int32_t>(i);
    // A slot made from the fill entry is named by its number even if the fill has a name, since
    // one name would otherwise repeat across all filled slots.
    s.name = slots[i] != nullptr ? Str(x, "name", "sprite" + std::to_string(index)) : "sprite" + std::to_string(index);
    s.width = static_cast<int32_t>(Int(x, "width", 16));
    s.height = static_cast<int32_t>(Int(x, "height", 16));
    if (s.width < 1 || s.height < 1 || s.width > 4096 || s.height > 4096) {
      *error = "sprites: " + s.name + " has the size " + std::to_string(s.width) + "x" + std::to_string(s.height);
      return false;
    }
    const int64_t frames = Int(x, "frames", 1);
    // Frames of a sprite share the pages: keep one sprite within a few pages' worth of pixels.
    if (frames < 1 || frames > 4096 || frames * s.width * s.height > (int64_t{1} << 24)) {
      *error = "sprites: " + s.name + " has " + std::to_string(frames) + " frames";
      return false;
    }
    json_object* origin = Get(x, "origin");
    s.xOrigin = Length(origin) > 0 ? static_cast<int32_t>(json_object_get_int64(At(origin, 0))) : 0;
    s.yOrigin = Length(origin) > 1 ? static_cast<int32_t>(json_object_get_int64(At(origin, 1))) : 0;
    // Box sides are inclusive pixel positions, hence the minus one: a sprite 32 wide runs from 0
    // to 31.
    s.bboxLeft = 0;
    s.bboxTop = 0;
    s.bboxRight = s.width - 1;
    s.bboxBottom = s.height - 1;
    s.bboxMode = 1;  // the full image
    // A collision box of its own, [left, top, right, bottom] in the image's pixels, for a thing
    // that is solid over less than it draws; or "drawn", the box round what its frames draw, for
    // a thing that is solid just where it is drawn (a weapon held in a box larger than its blade).
    json_object* ownBox = Get(x, "bbox");
    const bool drawnBox = ownBox != nullptr && json_object_is_type(ownBox, json_type_string) &&
                          std::string(json_object_get_string(ownBox)) == "drawn";
    if (json_object* box = drawnBox ? nullptr : ownBox) {
      int64_t b[4] = {-1, -1, -1, -1};
      // Nothing is read unless the list has exactly four numbers; otherwise the values stay at -1
      // and the check below refuses them.
      for (size_t k = 0; k < 4 && Length(box) == 4; ++k) b[k] = json_object_get_int64(At(box, k));
      if (Length(box) != 4 || b[0] < 0 || b[1] < 0 || b[0] > b[2] || b[1] > b[3] || b[2] >= s.width ||
          b[3] >= s.height) {
        *error = "sprites: " + s.name + " has a collision box that is not left, top, right, bottom within its image";
        return false;
      }
      s.bboxLeft = static_cast<int32_t>(b[0]);
      s.bboxTop = static_cast<int32_t>(b[1]);
      s.bboxRight = static_cast<int32_t>(b[2]);
      s.bboxBottom = static_cast<int32_t>(b[3]);
      s.bboxMode = 2;  // manual
    }
    const std::string mask = Str(x, "mask", "box");
    if (mask != "box" && mask != "precise") {
      *error = "sprites: " + s.name + " has the mask kind " + mask;
      return false;
    }
    s.collisionKind = mask == "precise" ? 1 : 0;
    s.playbackSpeed = static_cast<float>(Num(x, "speed", 1.0));
    s.speedType = 1;  // frames per game frame
    const std::u32string glyphs = Utf8ToCodes(Str(x, "glyphs"));
    const int64_t glyphsFrom = Int(x, "glyphsFrom", -1);
    // Clamped while still 64 bits wide, so an outsize number cannot wrap when narrowed.
    const int32_t glyphGap = static_cast<int32_t>(std::clamp<int64_t>(Int(x, "glyphGap", 1), 0, 8));
    json_object* solid = Get(x, "solid");
    json_object* cells = Get(x, "cells");
    int32_t cellGrid = 0;
    std::vector<std::array<int32_t, 4>> pieces;
    bool heroFigures = false;
    if (cells != nullptr) {
      heroFigures = Str(cells, "draw") == "hero";
      cellGrid = static_cast<int32_t>(Int(cells, "grid", 16));
      if (cellGrid < 1 || cellGrid > 4096) {
        *error = "sprites: " + s.name + " has cells on a grid of " + std::to_string(cellGrid);
        return false;
      }
      json_object* list = Get(cells, "pieces");
      for (size_t k = 0; k < Length(list); ++k) {
        json_object* piece = At(list, k);
        if (Length(piece) != 4) {
          *error = "sprites: " + s.name + " has a cell piece that is not left, top, width, height";
          return false;
        }
        std::array<int32_t, 4> r{};
        for (size_t c = 0; c < 4; ++c) r[c] = static_cast<int32_t>(json_object_get_int64(At(piece, c)));
        pieces.push_back(r);
      }
    }
    const bool glyphFont = !glyphs.empty() || glyphsFrom >= 0;
    DrawnBounds drawn;
    const art::SpriteRecipe recipe = recipes.Choose(slots[i] != nullptr ? s.name : "");
    // Counts only the sprites drawn as hero figures, so adding other sprites between them leaves
    // each hero sheet's look as it was.
    const int32_t heroSheet = heroFigures ? heroSheets++ : 0;
    if (sheet != nullptr) sheet->StartSprite(std::to_string(index) + " " + s.name);
    for (int64_t f = 0; f < frames; ++f) {
      // The first source that applies wins: a solid colour, then hero figures, other cells, font
      // glyphs, and last the recipe chosen from the name. A sprite with both "solid" and "glyphs"
      // is therefore filled with plain colour.
      CBitmap32 p;
      if (solid != nullptr) {
        // The engine's colour integer (blue * 65536 + green * 256 + red) is the pixel word
        // without its alpha.
        const uint32_t bgr = static_cast<uint32_t>(json_object_get_int64(solid)) & 0xFFFFFFu;
        p = CBitmap32(s.width, s.height, bgr | 0xFF000000u);
      } else if (heroFigures) {
        p = art::HeroSheetArt(s.width, s.height, art::ArtRecipes::HeroLook(heroSheet));
      } else if (cells != nullptr) {
        p = CellSheet(s.width, s.height, cellGrid, pieces, index);
      } else if (glyphFont) {
        // Explicit glyphs take precedence over a starting code, and frames past the end of the
        // text become spaces. With glyphsFrom 65, frame 2 is code 67, the letter C.
        const char32_t c = !glyphs.empty() ? (static_cast<size_t>(f) < glyphs.size() ? glyphs[static_cast<size_t>(f)] : U' ')
                                           : static_cast<char32_t>(glyphsFrom + f);
        if (!SpriteFontGlyph(s.width, s.height, c, &p, error)) {
          *error = "sprites: " + s.name + ": " + *error;
          return false;
        }
      } else if (!art::DrawRecipe(recipe, s.width, s.height, index, static_cast<int32_t>(f),
                                  static_cast<int32_t>(frames), &p, error)) {
        *error = "sprites: " + s.name + ": " + *error;
        return false;
      }
      if (sheet != nullptr) sheet->AddFrame(p);
      if (s.collisionKind == 1) s.masks.push_back(MaskOf(p));
      if (drawnBox) drawn.Take(p);
      if (glyphFont) {
        // Only the glyph's own columns are handed to the atlas, which gives the font proportional
        // spacing although all its frames share one size.
        const GlyphColumns c = InkedColumns(p, glyphGap);
        out->frameEntries.back().push_back(atlas.AddColumns(p, c.left, c.width));
      } else {
        out->frameEntries.back().push_back(atlas.Add(p));
      }
    }
    // Waits until the frame loop is done because the box must enclose what every frame draws, not
    // just the first.
    if (drawnBox) {
      if (drawn.right < 0) {
        *error = "sprites: " + s.name + " has its collision box drawn, but its frames draw nothing";
        return false;
      }
      s.bboxLeft = drawn.left;
      s.bboxTop = drawn.top;
      s.bboxRight = drawn.right;
      s.bboxBottom = drawn.bottom;
      s.bboxMode = 0;  // automatic: round the opaque pixels
    }
  }
  return true;
}

// Appends to each record's frames, so it must run just once per set of sprites; a second call
// would list every frame twice.
void ResolveSpriteFrames(const TextureAtlas& atlas, PreparedSprites* sprites) {
  for (size_t i = 0; i < sprites->records.size(); ++i)
    for (int32_t e : sprites->frameEntries[i]) sprites->records[i].frames.push_back(atlas.EntryLabel(e));
}

// A null entry still gets a record, flagged in empty, to keep the numbering. An entry number of -1
// marks a background with no generated picture.
bool PrepareBackgrounds(json_object* arr, TextureAtlas& atlas, PreparedBackgrounds* out, std::string* error) {
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = At(arr, i);
    BackgroundRecord b;
    out->empty.push_back(x == nullptr);
    out->entry.push_back(-1);
    b.name = Str(x, "name");
    b.width = static_cast<int16_t>(Int(x, "width", 0));
    b.height = static_cast<int16_t>(Int(x, "height", 0));
    b.tileWidth = static_cast<int32_t>(Int(x, "tileWidth", b.tileWidth));
    b.tileHeight = static_cast<int32_t>(Int(x, "tileHeight", b.tileHeight));
    b.columns = static_cast<int32_t>(Int(x, "columns", b.columns));
    b.framesPerTile = static_cast<int32_t>(Int(x, "framesPerTile", b.framesPerTile));
    b.frameLengthMicros = static_cast<uint64_t>(Int(x, "frameLengthMicros", 0));
    b.frames = Ints<uint32_t>(Get(x, "frames"));
    if (json_object* g = Get(x, "generate")) {
      const int64_t columns = Int(g, "columns", 1), rows = Int(g, "rows", 1);
      // The tile sizes are checked along with the grid because they may come from the record's
      // defaults. 64 columns of 32 pixels make 2048, well within the limit; sides of up to 8192
      // also fit the 16-bit width and height.
      if (columns < 1 || rows < 1 || b.tileWidth < 1 || b.tileHeight < 1 || columns * b.tileWidth > 8192 ||
          rows * b.tileHeight > 8192) {
        *error = "backgrounds: " + b.name + " would be a picture of " + std::to_string(columns) + "x" +
                 std::to_string(rows) + " tiles of " + std::to_string(b.tileWidth) + "x" +
                 std::to_string(b.tileHeight) + " (up to 8192 pixels a side)";
        return false;
      }
      const CBitmap32 p = art::TilesetArt(static_cast<int32_t>(columns), static_cast<int32_t>(rows), b.tileWidth,
                                          b.tileHeight);
      out->entry.back() = atlas.Add(p);
      out->generated.push_back(p);
      // The generated picture overrides whatever size, column count and frames the manifest gave,
      // so that the record agrees with the pixels.
      b.width = static_cast<int16_t>(p.width);
      b.height = static_cast<int16_t>(p.height);
      b.columns = static_cast<int32_t>(columns);
      b.framesPerTile = 1;
      b.frames.clear();
      // With one frame per tile, each tile shows itself: 4 columns by 3 rows list 0 to 11.
      for (int64_t t = 0; t < columns * rows; ++t) b.frames.push_back(static_cast<uint32_t>(t));
    }
    out->records.push_back(std::move(b));
  }
  return true;
}

void ResolveBackgroundPages(const TextureAtlas& atlas, PreparedBackgrounds* backgrounds) {
  for (size_t i = 0; i < backgrounds->records.size(); ++i)
    if (backgrounds->entry[i] >= 0) backgrounds->records[i].pageEntry = atlas.EntryLabel(backgrounds->entry[i]);
}

// Makes a mono 16-bit sine that fades in a straight line towards silence, so it does not end in a
// click. At 0.25 seconds that is 5512 samples, or 11024 bytes.
std::vector<uint8_t> ToneWav(double hertz, double seconds) {
  constexpr uint32_t kRate = 22050;
  // At least one sample is made, so the fade never divides by zero.
  const uint32_t n = static_cast<uint32_t>(std::max(1.0, seconds * kRate));
  std::vector<uint8_t> samples;
  samples.reserve(n * 2);
  for (uint32_t i = 0; i < n; ++i) {
    const double fade = 1.0 - static_cast<double>(i) / n;
    const double v = std::sin(2.0 * M_PI * hertz * i / kRate) * 0.3 * fade;
    const int16_t s = static_cast<int16_t>(std::lround(v * 32767.0));
    // WAV stores 16-bit samples low byte first; splitting by hand gives that order on any machine.
    samples.push_back(static_cast<uint8_t>(s & 0xFF));
    samples.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  return WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 1, kRate, 16)}, {"data", samples}});
}

// Works in two passes: the slot loop fills the records and makes the short sounds at once, while
// music is only queued, to be encoded after every slot has its place.
bool PrepareSounds(json_object* value, const std::vector<std::string>& groups, PreparedSounds* out,
                   std::string* error) {
  const size_t groupCount = groups.size();
  std::vector<json_object*> slots;
  json_object* fill = nullptr;
  if (!SlotList(value, &slots, &fill, error)) {
    *error = "sounds: " + *error;
    return false;
  }
  // With no groups listed there is still group 0, the one a sound falls into by default.
  out->groupBlocks.assign(std::max<size_t>(groupCount, 1), {});
  struct Tune {
    size_t group, block;
    std::string name;
    uint32_t seed;
    double seconds;
  };
  std::vector<Tune> tunes;
  for (size_t i = 0; i < slots.size(); ++i) {
    json_object* x = slots[i] != nullptr ? slots[i] : fill;
    out->empty.push_back(x == nullptr);
    out->records.emplace_back();
    if (x == nullptr) continue;
    SoundRecord& s = out->records.back();
    const int32_t index = static_cast<int32_t>(i);
    s.name = slots[i] != nullptr ? Str(x, "name", "sound" + std::to_string(index)) : "sound" + std::to_string(index);
    s.flags = 101;
    s.volume = static_cast<float>(Num(x, "volume", 1.0));
    s.group = static_cast<int32_t>(Int(x, "group", 0));
    if (s.group < 0 || static_cast<size_t>(s.group) >= out->groupBlocks.size()) {
      *error = "sounds: " + *s.name + " is in the audio group " + std::to_string(s.group) +
               ", which the manifest lacks";
      return false;
    }
    const double seconds = Num(x, "seconds", 0.25);
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(seconds > 0 && seconds <= 600)) {
      *error = "sounds: " + *s.name + " lasts " + std::to_string(seconds) + " seconds (up to 600)";
      return false;
    }
    std::vector<std::vector<uint8_t>>& blocks = out->groupBlocks[static_cast<size_t>(s.group)];
    // The position within the sound's own group, not its sound number, and so taken before the
    // block is pushed: the third sound of a group gets 2.
    s.audioIndex = static_cast<int32_t>(blocks.size());
    s.duration = static_cast<float>(seconds);
    if (Get(x, "tone") != nullptr) {
      blocks.push_back(ToneWav(Num(x, "tone", 220.0), seconds));
    } else {
      // A synthesised effect of the sound's family, or a tune of its own in a music group. Music
      // streams: its tunes are kept as Ogg Vorbis and decoded while they play.
      const bool music = static_cast<size_t>(s.group) < groups.size() &&
                         groups[static_cast<size_t>(s.group)].find("music") != std::string::npos;
      const art::SoundFamily family = art::FamilyOfSound(*s.name, music, index);
      if (music) {
        // Tunes are made below, several at once: a minute of music takes a while to encode.
        tunes.push_back({static_cast<size_t>(s.group), blocks.size(), *s.name, static_cast<uint32_t>(index), seconds});
        // An empty block holds the tune's place, so later sounds in the group get the right
        // audioIndex. The tune keeps group and block numbers rather than a pointer, as the block
        // list may move while it grows.
        blocks.emplace_back();
        s.flags = 102;
      } else {
        blocks.push_back(art::SamplesWav(art::SynthSound(family, static_cast<uint32_t>(index), seconds)));
      }
    }
  }
  // The shared counter hands each tune to exactly one thread. No lock is needed for the results:
  // each thread writes a different block, and the lists no longer change size.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < tunes.size();) {
      const Tune& t = tunes[k];
      out->groupBlocks[t.group][t.block] = art::SamplesOgg(art::SynthSound(art::SoundFamily::Tune, t.seed, t.seconds));
    }
  };
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1. The
  // calling thread does its share, so ten tunes on eight cores use three extra threads; with no
  // tunes none start.
  const size_t workers = std::min<size_t>({tunes.size(), 4, std::max(1u, std::thread::hardware_concurrency())});
  std::vector<std::thread> threads;
  for (size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  // Every thread must finish before the blocks are examined, and before the counter and tune list
  // they refer to go out of scope.
  for (std::thread& t : threads) t.join();
  // An empty block is how a failed encoding shows. Checking here keeps the threads from writing to
  // *error at once, and the tune reported is the first failure in slot order.
  for (const Tune& t : tunes)
    if (out->groupBlocks[t.group][t.block].empty()) {
      *error = "sounds: " + t.name + ": the media library cannot encode Ogg Vorbis";
      return false;
    }
  return true;
}

}  // namespace bw::datawin
