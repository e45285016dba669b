/*
 * Builds GIF animations in memory with giflib, one GifFileType per recording id. gif_open creates
 * an output buffer and a GifFileType whose UserData carries that buffer's index; gif_add_surface
 * reads a surface, turns it into palette indices and appends a frame. Encoding waits until
 * GifRecorderFinish runs EGifSpew, which sends its bytes through Gif_WriteToBuffer into the
 * buffer. gif_save then writes the buffer to a file and deletes it, while gif_save_buffer returns
 * its index. The entry points share g_slots, and an id is usable only from gif_open until either
 * save.
 */
#include "runner/builtins/gif_recorder.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/builtins/gif_recorder_neuquant.h"
#include "runner/graphics/surface_table.h"
#include "runner/io/buffer_builtins.h"
#include "runner/io/buffer_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The only format gif_add_surface accepts, because it reads the surface as one 32-bit word per
// pixel.
constexpr int32_t kSurfaceFormatRgba8 = 6;
constexpr int32_t kMinimumQuantisedPixels = 503;
// GIF sizes are 16-bit.
constexpr int32_t kLargestSide = 65535;

// Recordings by id; an empty slot is null. Saving empties the slot.
std::vector<GifFileType*> g_slots;

// Finds the lowest empty slot, or doubles the table and returns the first new one: a full table of
// 4 grows to 8 and gives 4. The slot is not reserved, since it stays null until gif_open stores
// the recording there.
int32_t TakeSlot() {
  for (size_t i = 0; i < g_slots.size(); ++i) {
    if (g_slots[i] == nullptr) return static_cast<int32_t>(i);
  }
  const size_t first = g_slots.size();
  g_slots.resize(first == 0 ? 1 : first * 2, nullptr);
  return static_cast<int32_t>(first);
}

// Gives null both for an id outside the table and for a slot already emptied, so callers need a
// single test.
GifFileType* Recording(int32_t id) {
  return id >= 0 && static_cast<size_t>(id) < g_slots.size() ? g_slots[static_cast<size_t>(id)] : nullptr;
}

// UserData holds the index itself, cast to a pointer by gif_open; it must not be dereferenced.
int32_t BufferOf(const GifFileType* gif) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(gif->UserData)); }

// The encoder's output: appended to the recording's buffer, every byte reported written.
int Gif_WriteToBuffer(GifFileType* gif, const GifByteType* bytes, int count) {
  Buffer_WriteBytes(BufferOf(gif), bytes, count);
  return count;
}

// The fixed palette's index of a colour word (red in the low byte).
int32_t FixedPaletteIndex(uint32_t colour) {
  // Keeps the top three bits of red and green and the top two of blue, so the index stays within
  // 0-255. Red 200, green 100, blue 50 gives 6 * 32 + 3 * 4 + 0 = 204.
  const uint32_t r = colour & 0xff, g = (colour >> 8) & 0xff, b = (colour >> 16) & 0xff;
  return static_cast<int32_t>((r >> 5) * 32 + (g >> 5) * 4 + (b >> 6));
}

// Entry order must match FixedPaletteIndex. Each channel takes the middle of its range of inputs:
// entry 204 is red 13 * 255 / 16 = 207, green 111 and blue 31. GifMakeMapObject copies the local
// array.
ColorMapObject* FixedPalette() {
  GifColorType colours[256];
  for (int32_t r = 0; r < 8; ++r) {
    for (int32_t g = 0; g < 8; ++g) {
      for (int32_t b = 0; b < 4; ++b) {
        GifColorType& c = colours[r * 32 + g * 4 + b];
        c.Red = static_cast<GifByteType>((r * 2 + 1) * 255 / 16);
        c.Green = static_cast<GifByteType>((g * 2 + 1) * 255 / 16);
        c.Blue = static_cast<GifByteType>((b * 2 + 1) * 255 / 8);
      }
    }
  }
  return GifMakeMapObject(256, colours);
}

// The three blocks every frame carries: loop for ever, then the frame's delay.
bool AddFrameExtensions(SavedImage* frame, int32_t delay) {
  // The loop count follows as a continuation of this application block, so the two must be added
  // one after the other.
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoop[] = {1, 0, 0};
  GraphicsControlBlock gcb;
  gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
  gcb.UserInputFlag = false;
  // GIF counts delays in hundredths of a second, so 10 shows the frame for a tenth of a second.
  gcb.DelayTime = delay;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType control[4];
  EGifGCBToExtension(&gcb, control);
  // The graphics control block comes last so that it directly precedes the image it applies to.
  // giflib copies the bytes of each block, which is why the local control array can be passed. The
  // chain stops at the first block that fails.
  return GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, APPLICATION_EXT_FUNC_CODE,
                              sizeof kApplication, const_cast<GifByteType*>(kApplication)) == GIF_OK &&
         GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, CONTINUE_EXT_FUNC_CODE,
                              sizeof kLoop, const_cast<GifByteType*>(kLoop)) == GIF_OK &&
         GifAddExtensionBlock(&frame->ExtensionBlockCount, &frame->ExtensionBlocks, GRAPHICS_EXT_FUNC_CODE,
                              sizeof control, control) == GIF_OK;
}

// The quality argument's level: 0 selects the fixed palette, any other the learnt colours.
int32_t QualityLevel(int32_t quality) {
  switch (quality) {
    case 0: return 0;
    case 1: return 30;
    case 3: return 1;
    default: return 10;
  }
}

// Encodes the recording into its buffer and closes it; the slot is emptied. The buffer index,
// or -1 when the encoder failed (its buffer is then deleted).
int32_t GifRecorderFinish(int32_t id) {
  // There is no range or null check here: callers must have had a non-null answer from Recording
  // for this id.
  GifFileType* gif = g_slots[static_cast<size_t>(id)];
  g_slots[static_cast<size_t>(id)] = nullptr;
  // Read before encoding, because a successful EGifSpew also closes the GifFileType and frees it.
  const int32_t buffer = BufferOf(gif);
  if (EGifSpew(gif) != GIF_OK) {
    Buffer_Free(buffer);
    return -1;
  }
  return buffer;
}

}  // namespace
}  // namespace bw

void gif_open(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Set first so that every early return below reports failure.
  bw::RValue_InitReal(&result, -1);
  if (argc < 2) {
    bw::Runtime_ReportError("gif_open: must specify dimensions for gif");
    return;
  }
  const int32_t width = bw::Arg_GetInt32(args, 0), height = bw::Arg_GetInt32(args, 1);
  // A frame's raster is width x height bytes: sizes a GIF cannot hold are refused.
  if (width < 1 || height < 1 || width > bw::kLargestSide || height > bw::kLargestSide) return;
  // The background is kept as a fixed palette index, not a colour; without the argument it is
  // entry 0, the darkest one.
  const int32_t background = argc >= 3 ? bw::FixedPaletteIndex(bw::Arg_GetUInt32(args, 2)) : 0;
  // If creating the buffer or opening the encoder fails below, the slot is still null and a later
  // gif_open can take it.
  const int32_t id = bw::TakeSlot();
  const int32_t buffer = bw::Buffer_Create(16384, 1, 1);
  if (buffer < 0) return;
  int error = 0;
  GifFileType* gif = EGifOpen(reinterpret_cast<void*>(static_cast<intptr_t>(buffer)), bw::Gif_WriteToBuffer, &error);
  if (gif == nullptr) {
    bw::Buffer_Free(buffer);
    return;
  }
  gif->SWidth = width;
  gif->SHeight = height;
  gif->SColorResolution = 8;
  gif->SBackGroundColor = background;
  // gif_add_surface looks the background index up in this map and copies it for fixed-palette
  // frames, so it must be the palette FixedPaletteIndex answers for.
  gif->SColorMap = bw::FixedPalette();
  gif->ExtensionBlockCount = 0;
  gif->ExtensionBlocks = nullptr;
  bw::g_slots[static_cast<size_t>(id)] = gif;
  bw::RValue_InitReal(&result, id);
}

void gif_add_surface(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::RValue_InitReal(&result, -1);
  const int32_t surface = Arg_GetHandleChecked(args, 1, bw::kHandleSurface, nullptr, true, false);
  // The offsets count only when both are given; with x alone, both stay 0.
  const int32_t x = argc >= 5 ? bw::Arg_GetInt32(args, 3) : 0;
  const int32_t y = argc >= 5 ? bw::Arg_GetInt32(args, 4) : 0;
  // A missing quality is passed as 2, which gets the default level.
  const int32_t quality = bw::QualityLevel(argc >= 6 ? bw::Arg_GetInt32(args, 5) : 2);
  GifFileType* gif = bw::Recording(bw::Arg_GetInt32(args, 0));
  const SurfaceEntry* entry = bw::Surface_Exists(surface) ? bw::Surface_Get(surface) : nullptr;
  if (gif == nullptr || entry == nullptr) return;
  if (entry->format != bw::kSurfaceFormatRgba8) {
    bw::Console_DebugPrintf("gif_add_surface - can't add surface with format %s, must be %s\n",
                                 bw::Surface_FormatName(entry->format), bw::Surface_FormatName(bw::kSurfaceFormatRgba8));
    return;
  }
  const int32_t delay = bw::Arg_GetInt32(args, 2);
  bw::RValue_InitReal(&result, 0);
  const int32_t sw = entry->width, sh = entry->height;
  std::vector<uint32_t> read(static_cast<size_t>(sw) * static_cast<size_t>(sh));
  if (read.empty() || !bw::Graphics_SurfaceReadPixels(surface, false, reinterpret_cast<uint8_t*>(read.data()),
                                              static_cast<int32_t>(read.size() * 4))) {
    return;
  }
  // A frame has the size of the recording, not of the surface; the surface is cropped or padded to
  // fit.
  const int32_t w = gif->SWidth, h = gif->SHeight;
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  // The surface pixel a frame pixel shows, or null outside the surface.
  const auto source = [&](int32_t column, int32_t row) -> const uint32_t* {
    // The sums are made in 64 bits because a large offset plus a column could overflow 32. With x
    // = -10, columns 0 to 9 fall left of the surface and give null, and column 10 shows surface
    // column 0.
    const int64_t sx = int64_t{x} + column, sy = int64_t{y} + row;
    if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) return nullptr;
    return &read[static_cast<size_t>(sy * sw + sx)];
  };
  if (quality != 0 && pixels < static_cast<size_t>(bw::kMinimumQuantisedPixels)) {
    // Reported, and when the report returns the frame is still quantised and added.
    bw::Runtime_ReportError("Gif too small");
  }
  // Allocated with malloc because giflib releases a saved image's raster with free.
  auto* raster = static_cast<GifByteType*>(std::malloc(pixels));
  if (raster == nullptr) return;
  // In the fixed palette branch, pixels the surface does not cover keep this value; the learnt
  // branch overwrites every byte.
  std::memset(raster, gif->SBackGroundColor, pixels);
  ColorMapObject* map = nullptr;
  if (quality == 0) {
    // The frame gets its own copy, so that the recording's map and the frame's map can be freed
    // separately.
    map = GifMakeMapObject(256, gif->SColorMap->Colors);
    for (int32_t i = 0; i < h; ++i) {
      for (int32_t j = 0; j < w; ++j) {
        const uint32_t* p = source(j, i);
        if (p != nullptr) raster[size_t(i) * size_t(w) + size_t(j)] = static_cast<GifByteType>(bw::FixedPaletteIndex(*p));
      }
    }
  } else {
    // Pixels outside the surface take the background's colour.
    const GifColorType& bg = gif->SColorMap->Colors[gif->SBackGroundColor];
    // Packed like the surface's words, red lowest. Background entry 0 is red 15, green 15, blue
    // 31, which gives 0x1F0F0F.
    const uint32_t outside = bg.Red | uint32_t{bg.Green} << 8 | uint32_t{bg.Blue} << 16;
    // The padding is part of what the network samples, so the background competes for palette
    // colours too. NeuQuantNet keeps only a pointer to these pixels, so region has to outlive net.
    std::vector<uint32_t> region(pixels, outside);
    for (int32_t i = 0; i < h; ++i) {
      for (int32_t j = 0; j < w; ++j) {
        if (const uint32_t* p = source(j, i)) region[size_t(i) * size_t(w) + size_t(j)] = *p;
      }
    }
    NeuQuantNet net(region.data(), static_cast<int32_t>(pixels));
    net.Quantise();
    GifColorType colours[256];
    // Must follow Quantise, which sorts the colours: MapColour below answers with positions in
    // that same order.
    for (int32_t k = 0; k < 256; ++k) net.PaletteEntry(k, &colours[k].Red, &colours[k].Green, &colours[k].Blue);
    map = GifMakeMapObject(256, colours);
    for (size_t k = 0; k < pixels; ++k) {
      const uint32_t p = region[k];
      raster[k] = static_cast<GifByteType>(net.MapColour((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff));
    }
  }
  // Appends an empty frame to the recording. Until it succeeds, the map and raster still belong to
  // this function, so the failure path frees both.
  SavedImage* frame = map != nullptr ? GifMakeSavedImage(gif, nullptr) : nullptr;
  if (frame == nullptr) {
    GifFreeMapObject(map);
    std::free(raster);
    return;
  }
  // The frame belongs to the recording from here: closing it frees the map, raster and blocks.
  frame->ImageDesc.Left = 0;
  frame->ImageDesc.Top = 0;
  frame->ImageDesc.Width = w;
  frame->ImageDesc.Height = h;
  frame->ImageDesc.Interlace = false;
  frame->ImageDesc.ColorMap = map;
  frame->RasterBits = raster;
  bw::AddFrameExtensions(frame, delay);
}

void gif_save(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::RValue_InitReal(&result, -1);
  const int32_t id = bw::Arg_GetInt32(args, 0);
  if (bw::Recording(id) == nullptr) return;
  // The id is spent from here on, whether or not encoding succeeds.
  const int32_t buffer = bw::GifRecorderFinish(id);
  if (buffer < 0) return;
  // These are the arguments of the two builtins called below: buffer and file name for the save,
  // and the buffer alone for the delete.
  RValue call[2];
  call[0].flags = call[1].flags = 0;
  bw::Io_BufferMakeReference(call[0], buffer);
  bw::RValue_InitString(&call[1], bw::Arg_GetString(args, 1));
  RValue ignored;
  ignored.flags = 0;
  bw::Value_InitUndefined(&ignored);
  bw::Io_Builtin_buffer_save(ignored, nullptr, nullptr, 2, call);
  bw::Io_Builtin_buffer_delete(ignored, nullptr, nullptr, 1, call);
  bw::RValue_ReleaseIfRef(&call[1]);
  bw::RValue_ReleaseIfRef(&ignored);
  bw::RValue_InitReal(&result, 0);
}

void gif_save_buffer(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::RValue_InitReal(&result, -1);
  const int32_t id = bw::Arg_GetInt32(args, 0);
  if (bw::Recording(id) == nullptr) return;
  const int32_t buffer = bw::GifRecorderFinish(id);
  // The buffer is not deleted here, unlike in gif_save; its index passes to the caller.
  if (buffer >= 0) bw::RValue_InitReal(&result, buffer);
}
