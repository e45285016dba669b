// The GIF recorder on real surfaces: recordings decode back (through giflib) to the frames that
// were added, in the fixed palette and in learnt colours, and the errors leave -1.

#include "runner/builtins/gif_recorder.h"

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/surface_table.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/io/file_sandbox.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"

namespace bw::gif_recorder_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// The fixed palette's colour word of index k.
uint32_t PaletteColour(int32_t k) {
  // An index packs three bits of red, three of green and two of blue, and each channel takes the
  // middle of its band. Index 5 has red band 0, green band 1 and blue band 1, which gives 15, 47
  // and 95.
  const uint32_t r = ((k >> 5) * 2 + 1) * 255 / 16, g = (((k >> 2) & 7) * 2 + 1) * 255 / 16, b = ((k & 3) * 2 + 1) * 255 / 8;
  return 0xff000000u | b << 16 | g << 8 | r;
}

// Owns the giflib handle and closes it on destruction, so the helpers fill one in through a
// pointer and the test keeps it while it reads frames.
struct Decoded {
  GifFileType* gif = nullptr;
  std::string version;
  ~Decoded() {
    if (gif != nullptr) DGifCloseFile(gif, nullptr);
  }
  // The colour word frame f shows at (x, y).
  uint32_t Pixel(int32_t f, int32_t x, int32_t y) const {
    const SavedImage& s = gif->SavedImages[f];
    // A frame's own colour table overrides the file-wide one, as the GIF format has it; without
    // this choice the indices would be looked up in the wrong palette.
    const ColorMapObject* map = s.ImageDesc.ColorMap != nullptr ? s.ImageDesc.ColorMap : gif->SColorMap;
    const GifColorType& c = map->Colors[s.RasterBits[y * s.ImageDesc.Width + x]];
    return 0xff000000u | uint32_t{c.Blue} << 16 | uint32_t{c.Green} << 8 | c.Red;
  }
  // The raw palette index, for tests that must tell which entry was chosen and not just which
  // colour it shows.
  int32_t Index(int32_t f, int32_t x, int32_t y) const {
    const SavedImage& s = gif->SavedImages[f];
    return s.RasterBits[y * s.ImageDesc.Width + x];
  }
};

// A read position in bytes that somebody else owns; at never passes size, so size - at cannot
// wrap.
struct Reader {
  const uint8_t* data;
  size_t size, at;
};
// giflib's input callback. Near the end it hands over fewer bytes than asked for, and 0 once the
// data is used up, so a truncated recording shows up as a decoding error.
int ReadBytes(GifFileType* gif, GifByteType* out, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const size_t take = std::min(static_cast<size_t>(n), r->size - r->at);
  std::memcpy(out, r->data + r->at, take);
  r->at += take;
  return static_cast<int>(take);
}

// Decodes bytes with giflib's reader; the version is the file's first six bytes.
void Decode(const uint8_t* data, size_t size, Decoded* out) {
  ASSERT_GE(size, 6u);
  out->version.assign(reinterpret_cast<const char*>(data), 6);
  // Lives on this stack frame, which is enough because DGifSlurp reads the whole file before the
  // function returns.
  Reader reader{data, size, 0};
  int error = 0;
  out->gif = DGifOpen(&reader, ReadBytes, &error);
  ASSERT_NE(out->gif, nullptr) << error;
  ASSERT_EQ(DGifSlurp(out->gif), GIF_OK) << out->gif->Error;
  // The handle outlives reader, so the pointer to it is dropped here.
  out->gif->UserData = nullptr;
}

// Saves the recording into a buffer and returns its bytes; the buffer is deleted.
void SaveToBytes(int32_t id, std::vector<uint8_t>* bytes) {
  const double buffer = Call(gif_save_buffer, {Num(id)}).real();
  ASSERT_GE(buffer, 0);
  // b points into the buffer table, so its bytes are copied out before Buffer_Free. m_UsedSize
  // bounds the copy to what was written.
  const IBuffer* b = Buffer_Get(static_cast<int32_t>(buffer));
  ASSERT_NE(b, nullptr);
  bytes->assign(b->m_pData, b->m_pData + b->m_UsedSize);
  Buffer_Free(static_cast<int32_t>(buffer));
}

// A failed ASSERT leaves just the function it stands in, so the first step is wrapped to stop here
// before decoding bytes that were never filled.
void SaveAndDecode(int32_t id, Decoded* out) {
  std::vector<uint8_t> bytes;
  ASSERT_NO_FATAL_FAILURE(SaveToBytes(id, &bytes));
  Decode(bytes.data(), bytes.size(), out);
}

// In a throw-away game layout, so that gif_save writes into a save area of its own.
class GifRecorder : public testing_io::GameFolders {
 protected:
  // One device serves the whole suite; the surfaces are made per test and freed per test.
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(16, 16)); }
  static void TearDownTestSuite() {
    // Surfaces go before the device they were created on.
    Surface_FreeAll();
    device_test_support::CloseDevice();
  }
  void TearDown() override {
    Surface_FreeAll();
    GameFolders::TearDown();
  }
  // A surface filled by colour(x, y).
  template <typename F>
  static int32_t Filled(int32_t w, int32_t h, F colour) {
    const int32_t id = Surface_Create(w, h, -1, 6);
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void and this
    // one returns the id.
    EXPECT_GE(id, 0);
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = colour(x, y);
    // The size is in bytes, four to a pixel: an 8 by 8 surface passes 256.
    EXPECT_TRUE(Graphics_SurfaceWritePixels(id, false, reinterpret_cast<const uint8_t*>(pixels.data()),
                                    static_cast<int32_t>(pixels.size() * 4)));
    return id;
  }
};

TEST_F(GifRecorder, ThreeFramesDecodeBackToThoseFrames) {
  const int32_t id = static_cast<int32_t>(Call(gif_open, {Num(8), Num(8)}).real());
  ASSERT_GE(id, 0);
  for (int32_t k = 0; k < 3; ++k) {
    // Each frame starts 70 palette entries after the one before, so the frames differ at every
    // pixel and a mixed-up order is caught. The highest index is 63 + 140 = 203.
    const int32_t surface = Filled(8, 8, [k](int32_t x, int32_t y) { return PaletteColour((y * 8 + x + 70 * k) % 256); });
    // The last argument, 0, selects the fixed palette, which is why the decoded pixels can be
    // compared exactly. The delays are 5, 15 and 25.
    EXPECT_EQ(Call(gif_add_surface, {Num(id), Num(surface), Num(5 + 10 * k), Num(0), Num(0), Num(0)}).real(), 0);
  }
  Decoded d;
  ASSERT_NO_FATAL_FAILURE(SaveAndDecode(id, &d));
  EXPECT_EQ(d.version, "GIF89a");
  EXPECT_EQ(d.gif->SWidth, 8);
  EXPECT_EQ(d.gif->SHeight, 8);
  ASSERT_EQ(d.gif->ImageCount, 3);
  int32_t loops = 0;
  for (int32_t k = 0; k < 3; ++k) {
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x)
        ASSERT_EQ(d.Pixel(k, x, y), PaletteColour((y * 8 + x + 70 * k) % 256)) << "frame " << k << " at " << x << "," << y;
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(d.gif, k, &gcb), GIF_OK);
    EXPECT_EQ(gcb.DelayTime, 5 + 10 * k);
    EXPECT_EQ(gcb.TransparentColor, NO_TRANSPARENT_COLOR);
    const SavedImage& s = d.gif->SavedImages[k];
    EXPECT_NE(s.ImageDesc.ColorMap, nullptr) << "every frame has its own colour table";
    for (int32_t e = 0; e < s.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = s.ExtensionBlocks[e];
      // Adds 1 for a matching block. The length is tested first, so memcmp never runs over a
      // shorter block.
      loops += b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0;
    }
  }
  EXPECT_EQ(loops, 3) << "every frame carries the loop block";
  // SaveAndDecode has already saved this recording, which ended it, so the id no longer names one.
  EXPECT_EQ(Call(gif_save_buffer, {Num(id)}).real(), -1) << "saved once";
}

// The fixed palette: the background colour's index outside the surface, and a frame that shows
// the surface from (x, y).
TEST_F(GifRecorder, FixedFramesShowTheRegionAndTheBackgroundAroundIt) {
  // The third argument is the background, with red in the low byte. Full red with no green or blue
  // falls in red band 7, and 7 << 5 is index 224.
  const int32_t id = static_cast<int32_t>(Call(gif_open, {Num(8), Num(8), Num(0x0000ff)}).real());
  ASSERT_GE(id, 0);
  const int32_t small = Filled(4, 4, [](int32_t, int32_t) { return PaletteColour(5); });
  // Every pixel holds its own index, row * 16 + column, so a decoded index tells exactly which
  // surface pixel was shown.
  const int32_t large = Filled(16, 16, [](int32_t x, int32_t y) { return PaletteColour(y * 16 + x); });
  EXPECT_EQ(Call(gif_add_surface, {Num(id), Num(small), Num(1), Num(0), Num(0), Num(0)}).real(), 0);
  // Starting at (10, 10) leaves six columns and six rows of the surface, so frame positions 0 to 5
  // show it and 6 and 7 fall outside.
  EXPECT_EQ(Call(gif_add_surface, {Num(id), Num(large), Num(1), Num(10), Num(10), Num(0)}).real(), 0);
  Decoded d;
  ASSERT_NO_FATAL_FAILURE(SaveAndDecode(id, &d));
  EXPECT_EQ(d.gif->SBackGroundColor, 224) << "pure red";
  ASSERT_EQ(d.gif->ImageCount, 2);
  EXPECT_EQ(d.Index(0, 3, 3), 5);
  // The small surface covers columns 0 to 3, so column 4 is the first background one.
  EXPECT_EQ(d.Index(0, 4, 0), 224);
  EXPECT_EQ(d.Index(0, 7, 7), 224);
  EXPECT_EQ(d.Index(1, 0, 0), 10 * 16 + 10);
  // Frame position (5, 2) is surface column 15, row 12, the last column that still exists.
  EXPECT_EQ(d.Index(1, 5, 2), 12 * 16 + 15);
  EXPECT_EQ(d.Index(1, 6, 0), 224) << "past the surface's right edge";
}

// Learnt colours (the default quality): a frame of four colours comes back close to them.
TEST_F(GifRecorder, QuantisedFramesKeepTheirColours) {
  const uint32_t colours[4] = {0xff2020c8u, 0xff30b040u, 0xffd04010u, 0xff20e0e0u};
  // Right half adds 1 and lower half adds 2, so (20, 20) gives colours[3].
  const auto quadrant = [&](int32_t x, int32_t y) { return colours[(x >= 16) + 2 * (y >= 16)]; };
  const int32_t id = static_cast<int32_t>(Call(gif_open, {Num(32), Num(32)}).real());
  const int32_t surface = Filled(32, 32, quadrant);
  // Leaves out the offset and the quality to exercise their defaults; the next call passes them,
  // with a quality of 3.
  EXPECT_EQ(Call(gif_add_surface, {Num(id), Num(surface), Num(3)}).real(), 0);
  EXPECT_EQ(Call(gif_add_surface, {Num(id), Num(surface), Num(3), Num(0), Num(0), Num(3)}).real(), 0);
  Decoded d;
  ASSERT_NO_FATAL_FAILURE(SaveAndDecode(id, &d));
  ASSERT_EQ(d.gif->ImageCount, 2);
  for (int32_t f = 0; f < 2; ++f) {
    // A step of 3 samples 0 to 30 on both axes, which reaches all four quadrants without testing
    // each pixel.
    for (int32_t y = 0; y < 32; y += 3) {
      for (int32_t x = 0; x < 32; x += 3) {
        const uint32_t got = d.Pixel(f, x, y), want = quadrant(x, y);
        // Compares blue, green and red one by one and leaves alpha out. Learnt palettes are
        // approximate, hence the tolerance of 12 per channel.
        for (int32_t shift = 0; shift < 24; shift += 8)
          ASSERT_NEAR(static_cast<int>((got >> shift) & 0xff), static_cast<int>((want >> shift) & 0xff), 12)
              << "frame " << f << " at " << x << "," << y << std::hex << ": " << got << " for " << want;
      }
    }
  }
}

TEST_F(GifRecorder, ErrorsLeaveMinusOne) {
  EXPECT_EQ(Call(gif_open, {Num(8)}).error, "gif_open: must specify dimensions for gif");
  EXPECT_EQ(Call(gif_open, {Num(-4), Num(8)}).real(), -1) << "a size no GIF can hold";
  const double a = Call(gif_open, {Num(64), Num(64)}).real();
  const double b = Call(gif_open, {Num(64), Num(64)}).real();
  // Two recordings opened in a row take neighbouring slots, which the slot reuse further down
  // relies on.
  EXPECT_EQ(b, a + 1);
  const int32_t surface = Filled(4, 4, [](int32_t, int32_t) { return 0xffffffffu; });
  // Just one surface was made in this test, so an id 40 higher names none.
  EXPECT_EQ(Call(gif_add_surface, {Num(a), Num(surface + 40), Num(1)}).real(), -1) << "no such surface";
  EXPECT_EQ(Call(gif_add_surface, {Num(99), Num(surface), Num(1)}).real(), -1) << "no such recording";
  EXPECT_EQ(Call(gif_add_surface, {Num(-1), Num(surface), Num(1)}).real(), -1);
  // The device may not offer this format, and then there is no surface to refuse and the check is
  // skipped.
  if (GR_Surface_FormatSupported(14)) {
    const int32_t wide = Surface_Create(4, 4, -1, 14);
    EXPECT_EQ(Call(gif_add_surface, {Num(a), Num(wide), Num(1), Num(0), Num(0), Num(0)}).real(), -1)
        << "only RGBA8 surfaces";
  }
  // A recording too small for learnt colours reports it.
  const double tiny = Call(gif_open, {Num(10), Num(10)}).real();
  // Three arguments mean the default quality, so this asks for learnt colours; 10 by 10 is refused
  // where the 32 by 32 recording of the earlier test is accepted.
  EXPECT_EQ(Call(gif_add_surface, {Num(tiny), Num(surface), Num(1)}).error, "Gif too small");
  // A recording saved without frames: the screen and its palette, then the trailer.
  std::vector<uint8_t> empty;
  ASSERT_NO_FATAL_FAILURE(SaveToBytes(static_cast<int32_t>(a), &empty));
  // Signature, screen descriptor, 256 palette entries of three bytes and the trailer: 782 bytes.
  ASSERT_EQ(empty.size(), 6u + 7u + 768u + 1u);
  // With no frame there are no extension blocks, so the older signature stands; recordings with
  // frames read GIF89a.
  EXPECT_EQ(std::string(empty.begin(), empty.begin() + 6), "GIF87a");
  EXPECT_EQ(empty.back(), 0x3b);
  // From here on a names this new 4 by 4 recording, while b is still open in the next slot.
  EXPECT_EQ(Call(gif_open, {Num(4), Num(4)}).real(), a) << "the saved slot is taken again";
  // Saved to a file, once.
  EXPECT_EQ(Call(gif_add_surface, {Num(b), Num(surface), Num(1), Num(0), Num(0), Num(0)}).real(), 0);
  EXPECT_EQ(Call(gif_save, {Num(b), Str("gif_recorder_test.gif")}).real(), 0);
  EXPECT_EQ(Call(gif_save, {Num(b), Str("gif_recorder_test.gif")}).real(), -1) << "saved twice";
  int32_t size = 0;
  uint8_t* file = LoadSave_ReadSaveFile("gif_recorder_test.gif", &size);
  ASSERT_NE(file, nullptr);
  Decoded saved;
  // An ASSERT failing inside Decode does not stop this test, so saved.gif is checked again before
  // it is used.
  Decode(file, static_cast<size_t>(size), &saved);
  // The decoder has taken in the whole file by now, so saved stays usable after the bytes are
  // freed.
  std::free(file);
  EXPECT_EQ(saved.version, "GIF89a");
  ASSERT_NE(saved.gif, nullptr);
  EXPECT_EQ(saved.gif->ImageCount, 1);
  // Saving is what ends a recording, so the two still open are saved into buffers that are thrown
  // away at once.
  for (const double id : {a, tiny}) Buffer_Free(static_cast<int32_t>(Call(gif_save_buffer, {Num(id)}).real()));
}

}  // namespace bw::gif_recorder_test
