/*
 * Decodes the options chunk into the shared g_Options and hands some values on to the window,
 * audio, drawing, timing and collision code as they are read. Both loading entry points end in
 * ReadChecked: Options_Read first wraps raw pointers in a ChunkView, while Main_OptionsLoadChunk
 * receives one ready made. Options_Reset writes g_Options alone and calls none of those setters.
 */
#include "runner/main/options.h"

#include <cstdlib>
#include <cstring>

#include "runner/main/game_data.h"
#include "runner/base/command_line.h"
#include "runner/base/frame_state.h"
#include "runner/base/game_data_view.h"
#include "runner/base/draw_state.h"
#include "runner/extensions/runner_interface.h"
#include "runner/audio/engine/audio_guard.h"
#include "runner/io/platform_support.h"
#include "runner/graphics/window_placement.h"

namespace bw {

namespace {
bool Bit(uint64_t flags, int bit) { return (flags >> bit) & 1; }
bool ReadChecked(const ChunkView& c) {
  GameOptions& o = g_Options;
  uint32_t count = 0;
  uint32_t listAt = 0;
  // A negative first word marks the newer layout. The word after it must be 2, or the read fails
  // before g_Options has been touched.
  const bool newer = c.BodyI32(0) < 0;
  if (newer) {
    if (c.BodyI32(4) != 2) return false;
    uint64_t f = c.U64(uint64_t{c.BodyOffset()} + 8);
    c.NeedInBody(0, 64, "the options");
    // Cleared in the local copy before storedBits is built, so a game in a window never stores bit
    // 0.
    if (Base_GameDataInAWindow()) f &= ~uint64_t{1};
    // The kept bits stay at their file positions: flags of 0x13 store 0x03, and bit 4 goes to
    // showCursor instead.
    o.storedBits = f & ((1ull << 0) | (1ull << 1) | (1ull << 3) | (1ull << 5) | (1ull << 20) |
                        (1ull << 22));
    o.showCursor = Bit(f, 4);
    o.altEnterFullscreen = Bit(f, 9);
    o.pauseInBackground = Bit(f, 15);
    // Native extensions read bit 16 through their record, which keeps its own copy.
    g_extensionOptionFlag = Bit(f, 16);
    o.abortOnError = Bit(f, 21);
    o.integerCollisions = Bit(f, 27);
    // The bounding-box code reads its own switch on every collision test.
    g_integerCollisionMode = o.integerCollisions;
    o.sandboxOff = Bit(f, 28) && !Base_GameDataLiveWallpaper();
    o.copyOnWriteArrays = Bit(f, 29);
    o.lenientJsonEnd = Bit(f, 30);
    o.lenientNumbers = Bit(f, 31);
    o.methodsPassOther = Bit(f, 32);
    o.audioErrorsOff = Bit(f, 33);
    // The audio library's misuse codes raise as script errors unless the game turned that off.
    Audio_SetThrowOnError(!o.audioErrorsOff);
    o.windowColour = c.BodyU32(20);
    Window_SetColour(o.windowColour);
    count = c.BodyU32(60);
    listAt = 64;
    // Widened before multiplying: a count of 0x20000000 would wrap to a length of 0 in 32 bits.
    c.NeedInBody(listAt, uint64_t{count} * 8, "the constant list");
  } else {
    o.constants.resize(o.constants.size());
    return true;
  }
  // Two constants drive the runner; the four version numbers go to their own fields; the rest
  // are kept in file order.
  o.constants.clear();
  // Entries are 8 bytes, name offset then value offset, so entry 2 is read at 80 and 84. A
  // repeated "@@" name handled here overwrites the earlier value; other repeats are all kept.
  for (uint32_t i = 0; i < count; ++i) {
    const char* name = c.String(c.BodyU32(listAt + 8 * i));
    const char* value = c.String(c.BodyU32(listAt + 8 * i + 4));
    if (name == nullptr) name = "";
    if (value == nullptr) value = "";
    if (std::strcmp(name, "@@SleepMargin") == 0) {
      o.sleepMargin = std::atoi(value);
      Io_PlatformSetSleepMargin(o.sleepMargin);
    } else if (std::strcmp(name, "@@DrawColour") == 0) {
      o.hasDrawColour = true;
      // Base 0 accepts decimal, 0x hex and leading-zero octal, so "010" gives 8.
      o.drawColour = static_cast<uint32_t>(std::strtoll(value, nullptr, 0));
      Base_DrawSetDefaultColour(o.drawColour);
    } else if (std::strcmp(name, "@@VersionMajor") == 0) {
      o.version[0] = std::atoi(value);
    } else if (std::strcmp(name, "@@VersionMinor") == 0) {
      o.version[1] = std::atoi(value);
    } else if (std::strcmp(name, "@@VersionBuild") == 0) {
      o.version[2] = std::atoi(value);
    } else if (std::strcmp(name, "@@VersionRevision") == 0) {
      o.version[3] = std::atoi(value);
    } else {
      o.constants.emplace_back(name, value);
    }
  }
  return true;
}
}  // namespace

// Drops the result, so a refused layout goes unreported here.
void Main_OptionsLoadChunk(const ChunkView& c) { ReadChecked(c); }

}  // namespace bw

// The body must lie within image, and g_GameData.size must already be set, since the view is built
// from both.
bool bw::Options_Read(const uint8_t* body, uint32_t length, const uint8_t* image) {
  bw::ChunkView c(image, g_GameData.size, static_cast<uint32_t>(body - image), length, "OPTN");
  return bw::ReadChecked(c);
}

void bw::Options_Reset() {
  bw::GameOptions& o = bw::g_Options;
  const bw::GameOptions defaults;
  o.storedBits = 0;
  o.showCursor = defaults.showCursor;
  o.altEnterFullscreen = defaults.altEnterFullscreen;
  o.pauseInBackground = false;
  o.abortOnError = false;
  o.windowColour = 0xFFFFFF;
  o.sleepMargin = -1;
  o.hasDrawColour = false;
  o.constants.clear();
  o.showErrors = true;
}
