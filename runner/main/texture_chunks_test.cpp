// Texture pages, page entries, texture groups and embedded images written with the data file
// writer and read back by the runner, on a real device context.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/embedded_images.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/job_manager.h"
#include "platform/monotonic_clock.h"
#include "runner/main/game_data.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/embedded_images_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/texture_groups_chunk.h"
#include "tools/datawin/texture_page_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"

namespace bw::texture_chunks_test {

using datawin::PageImageKind;

// One colour over the whole image, so a single pixel read back is enough to tell which page was
// decoded. The width is widened before the multiplication, so the product is computed in size_t.
std::vector<uint32_t> Flat(int32_t w, int32_t h, uint32_t colour) {
  return std::vector<uint32_t>(static_cast<size_t>(w) * h, colour);
}

// Pages 0-3 stored in the file, one per image kind; page 4 belongs to the dynamic group
// "level2" and lives in tex/level2_0.vxtex.
constexpr uint32_t kColours[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF};

// Texture table, texture groups, loader and sandbox are shared by the whole process, so the
// fixture clears them both before and after each test. Every test gets its own window and
// temporary folder.
class TextureChunks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Window_Create(32, 32, "chunks", &error)) << error;
    char tmpl[] = "/tmp/bw_texchunks_XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why the template is a writable array
    // and not a string literal.
    root_ = mkdtemp(tmpl);
    mkdir((root_ + "/game").c_str(), 0777);
    mkdir((root_ + "/game/tex").c_str(), 0777);
    Io_FileSandboxSetEnabled(true);
    // No data.win is ever written there. The path only tells the sandbox which folder holds the
    // game's own files, such as tex/level2_0.vxtex.
    Io_FileSandboxSetGame("TextureChunks", root_ + "/game/data.win", false);
    GR_Texture_FreeAll();
    Graphics_TextureGroupsClear();
    Graphics_TextureLoaderDestroy();
    Graphics_TextureLoaderCreate();
  }
  void TearDown() override {
    // The data file goes first: textures whose pages lie inside it must not free them.
    GameData_Free();
    GR_Texture_FreeAll();
    Graphics_TextureGroupsClear();
    Graphics_EmbeddedTexturesClear();
    Graphics_TextureLoaderDestroy();
    Graphics_TextureLoaderCreate();
    Io_FileSandboxSetEnabled(false);
    (void)!system(("rm -rf '" + root_ + "'").c_str());
    // The window goes last because the textures freed above belong to its device.
    Window_Destroy();
  }

  // Builds a whole data file in memory. The page entries are written before the embedded images,
  // because those refer to entries by the labels that the entry chunk returns. The two versions
  // stay at 1 except in the test of refused versions.
  std::vector<uint8_t> File(int32_t groupVersion = 1, uint32_t embeddedVersion = 1) {
    datawin::Writer w;
    datawin::GameHeader h;
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    std::vector<datawin::TexturePageEntryRecord> entries;
    // Entry p covers page p, and the entry added after the loop covers page 4. EntryTexture(p) can
    // therefore be compared with the texture of page p.
    for (int16_t p = 0; p < 4; ++p) entries.push_back(datawin::WholeFrame(0, 0, 2, 2, p));
    entries.push_back(datawin::WholeFrame(0, 0, 8, 8, 4));
    const std::vector<datawin::Label> labels = datawin::WriteTexturePagesChunk(w, entries);
    datawin::WriteEmbeddedImagesChunk(w, {{"the_fallbacktexture", labels[0]}, {"particle_fire", labels[1]}},
                                      embeddedVersion);
    // The lists begin with page numbers, sprites and fonts, in that order: the round trip test
    // finds 7 among the sprites of "Default" and 2 among the fonts of "level2".
    datawin::TextureGroupRecord def{"Default", "", ".vxtex", 0, {0, 1, 2, 3}, {7}, {}, {}};
    datawin::TextureGroupRecord level{"level2", "tex", ".vxtex", 1, {4}, {}, {2}, {3}};
    datawin::WriteTextureGroupsChunk(w, {def, level}, groupVersion);
    const PageImageKind kinds[4] = {PageImageKind::Png, PageImageKind::Bzip2Qoif,
                                    PageImageKind::Raw, PageImageKind::Qoif};
    std::vector<datawin::TexturePageRecord> pages;
    for (int i = 0; i < 4; ++i) {
      datawin::TexturePageRecord page;
      // Page i pairs image kind i with colour i, so a decoder that fails or a page that gets
      // swapped shows up as a wrong colour.
      page.image = datawin::EncodePageImage(kinds[i], 2, 2, Flat(2, 2, kColours[i]));
      pages.push_back(page);
    }
    // This page carries a size but no image bytes. The size alone must fill the entry's imageWidth
    // and texelWidth before any file is read.
    datawin::TexturePageRecord dynamic;
    dynamic.width = 8;
    dynamic.height = 8;
    pages.push_back(dynamic);
    datawin::WriteTexturePageChunk(w, pages);
    return w.Finish();
  }
  // The runner works on the copy in file_, not on the argument, and writes texture indices into
  // it. The copy must stay in place until TearDown has called GameData_Free.
  bool Load(std::vector<uint8_t>& file) {
    file_ = file;
    GameData_Free();
    GameData_PreScan(file_.data(), static_cast<uint32_t>(file_.size()));
    const bool ok = GameData_ProcessChunks(file_.data(), static_cast<uint32_t>(file_.size()));
    // The header names the game afresh; its files stay in the test's folder.
    Io_FileSandboxSetGame("TextureChunks", root_ + "/game/data.win", false);
    return ok;
  }
  // The texture index written over a page entry's page number.
  int16_t EntryTexture(uint32_t i) const {
    uint32_t at;
    // The chunk body is a 4-byte count followed by 4-byte entry offsets from the start of the
    // file, so for i = 2 the offset is read at 4 + 8 = 12. The page number is the 16-bit field at
    // byte 20 of the entry. memcpy is used because neither place has to be aligned.
    std::memcpy(&at, g_GameData.texturePages + 4 + 4 * i, 4);
    int16_t v;
    std::memcpy(&v, file_.data() + at + 20, 2);
    return v;
  }
  // Prepares the texture on the device before reading, so a call also moves the page towards the
  // loaded state that TextureGroup_GetStatus reports. A read of the wrong size gives 0, which
  // matches none of kColours.
  static uint32_t FirstPixel(int32_t index) {
    GPUTexture* t = GR_Texture_GetEntry(index)->texture;
    Graphics::PrepareTexture(t);
    const std::vector<uint8_t> px = Graphics::ReadTextureRegion(t, 0, 0, 1, 1);
    uint32_t v = 0;
    if (px.size() == 4) std::memcpy(&v, px.data(), 4);
    return v;
  }
  void WritePageFile(const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader can be asked to open it.
    std::ofstream(root_ + "/game/tex/level2_0.vxtex", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::string root_;
  std::vector<uint8_t> file_;
};

TEST_F(TextureChunks, PagesEntriesGroupsAndImagesRoundTrip) {
  std::vector<uint8_t> file = File();
  ASSERT_TRUE(Load(file));
  for (uint32_t p = 0; p < 5; ++p) {
    const int32_t index = Graphics_TextureTablePageTexture(static_cast<int32_t>(p));
    EXPECT_EQ(EntryTexture(p), index);
    EXPECT_EQ(GR_Texture_GetEntry(index)->pageIndex, static_cast<int32_t>(p));
    // Page 4 has no texture yet, so there is no pixel to read.
    if (p < 4) {
      EXPECT_EQ(FirstPixel(index), kColours[p]) << "page " << p;
    }
  }
  const TextureEntry* dynamic = GR_Texture_GetEntry(Graphics_TextureTablePageTexture(4));
  EXPECT_EQ(dynamic->texture, nullptr) << "kept in a file, not loaded yet";
  EXPECT_EQ(dynamic->imageWidth, 8);
  // One texel of an 8 pixel wide page is 1 / 8 = 0.125.
  EXPECT_FLOAT_EQ(dynamic->texelWidth, 0.125f);

  int32_t index = -1;
  // The group is stored as "level2", so this lookup also checks that case is ignored.
  const TextureGroup* level = TextureGroup_Find("LEVEL2", &index);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_STREQ(level->directory, "tex");
  // The file lists page 4; after loading, the list holds that page's texture index instead.
  EXPECT_EQ(level->textures, std::vector<int32_t>{Graphics_TextureTablePageTexture(4)});
  EXPECT_EQ(level->fonts, std::vector<int32_t>{2});
  EXPECT_EQ(TextureGroup_Find("Default", nullptr)->sprites, std::vector<int32_t>{7});
  EXPECT_EQ(dynamic->textureGroup, 1);
  // This holds only because the loop above ran FirstPixel on pages 0 to 3.
  EXPECT_EQ(TextureGroup_GetStatus(0), 3) << "every default page is on the device now";
  EXPECT_EQ(TextureGroup_GetStatus(1), 0);

  // With the flag set, "fire" matches the image stored as "particle_fire"; without it the full
  // name is needed and the same lookup finds nothing.
  const EmbeddedImage* fire = EmbeddedTexture_Find("fire", true);
  ASSERT_NE(fire, nullptr);
  EXPECT_STREQ(fire->name, "particle_fire");
  EXPECT_EQ(EmbeddedTexture_Find("fire", false), nullptr);
  ASSERT_NE(Graphics_TextureFallbackImage(), nullptr);
  EXPECT_EQ(Graphics_TextureFallbackImage()->textureIndex, Graphics_TextureTablePageTexture(0));
}

// A dynamic page borrows the fallback image while its group loads, then gets its own texture
// from its file.
TEST_F(TextureChunks, DynamicPagesBorrowTheFallbackUntilTheirFileIsLoaded) {
  std::vector<uint8_t> file = File();
  ASSERT_TRUE(Load(file));
  const int32_t page = Graphics_TextureTablePageTexture(4);
  // One call does two things: it lends the entry the fallback's texture and puts in a request for
  // the page's group, seen below as status 1.
  TextureEntry* e = GR_Texture_Get(page, false, false, false, true);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->borrowed, 1);
  // Borrowing shares the texture pointer itself; no copy of the fallback is made.
  EXPECT_EQ(e->texture, GR_Texture_GetEntry(Graphics_TextureTablePageTexture(0))->texture);
  EXPECT_EQ(TextureGroup_GetStatus(1), 1) << "a group request is pending";

  // The file appears only after the checks above, so the borrowed state cannot be the result of a
  // load that has already finished.
  WritePageFile(datawin::EncodePageImage(PageImageKind::Png, 8, 8, Flat(8, 8, 0xFF123456)));
  if (g_pJobManager == nullptr) {  // the file is read on a worker
    Platform_InitClock();
    // The job manager is created once and left running, so a later test in the same process finds
    // it and skips this block.
    g_pJobManager = new JobManager;
    g_pJobManager->Init(2);
  }
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  // The worker reads while Update moves the group forward on this thread. The loop gives up after
  // 200 steps of at least 1 ms each, and the status check after it then fails instead of hanging.
  for (int step = 0; step < 200 && TextureGroup_GetStatus(1) != 3; ++step) {
    m->Update();
    usleep(1000);
  }
  EXPECT_EQ(TextureGroup_GetStatus(1), 3);
  // The same entry is filled in place, so e is still valid and now owns a texture of its own.
  EXPECT_EQ(e->borrowed, 0);
  EXPECT_EQ(FirstPixel(page), 0xFF123456u);

  // The texture is dropped at once, while the group's status is checked only after two more
  // updates.
  ASSERT_TRUE(m->UnloadGroup(1));
  EXPECT_EQ(e->texture, nullptr);
  m->Update();
  m->Update();
  EXPECT_EQ(TextureGroup_GetStatus(1), 0);
}

// Covers two ways for a page file to fail, absent and undecodable. Both must make LoadGroup return
// false without disturbing the fallback.
TEST_F(TextureChunks, AMissingOrDamagedPageFileKeepsTheFallback) {
  std::vector<uint8_t> file = File();
  ASSERT_TRUE(Load(file));
  TextureLoadManager* m = Graphics_TextureLoaderGet();
  const int32_t page = Graphics_TextureTablePageTexture(4);
  // Keeps the messages of the two expected failures out of the test's output; the captured text is
  // not checked.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m->LoadGroup(1, true, false)) << "no file";
  EXPECT_EQ(GR_Texture_GetEntry(page)->loadFailed, -1);
  EXPECT_EQ(Graphics_TextureGroupsAt(1)->error, 1);

  // Clears the failure mark left by the missing file, so that the second load is a fresh attempt.
  GR_Texture_GetEntry(page)->loadFailed = 0;
  // The first four bytes begin a PNG signature, but the rest does not continue it, so the content
  // cannot be decoded.
  WritePageFile({0x89, 'P', 'N', 'G', 1, 2, 3});
  EXPECT_FALSE(m->LoadGroup(1, true, false));
  testing::internal::GetCapturedStderr();
  TextureEntry* e = GR_Texture_Get(page, false, false, true, true);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(FirstPixel(Graphics_TextureTablePageTexture(0)), kColours[0]);
  EXPECT_NE(TextureGroup_GetStatus(1), 3) << "a page that cannot be made does not count as loaded";
}

// A surface read back and written as a PNG file into a folder that does not exist yet.
TEST_F(TextureChunks, SurfacePixelsSaveAsPngFiles) {
  const int32_t index = GR_Texture_Create(3, 2, true, false, 6);
  GPUTexture* surface = GR_Texture_GetEntry(index)->texture;
  // Six pixels for 3 x 2, including a half transparent and a fully zero one, so that a change to
  // the alpha or to the row order would show.
  const std::vector<uint32_t> pixels = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF, 0, 0xFF123456};
  Graphics::WriteTextureRegion(pixels.data(), surface, 0, 0, 3, 2);
  const std::vector<uint8_t> back = Graphics::ReadTextureRegion(surface, 0, 0, 3, 2);
  ASSERT_EQ(back.size(), 24u);
  // The relative name goes through the sandbox. Neither "shots" nor "shots/new" exists in the
  // fresh folder, so the write has to create both.
  EXPECT_EQ(write_png_file("shots/new/s.png", back.data(), 3, 2), 1);
  int32_t size = 0;
  uint8_t* bytes = LoadSave_ReadSaveFile("shots/new/s.png", &size);
  ASSERT_NE(bytes, nullptr);
  CBitmap32 decoded;
  EXPECT_TRUE(Graphics_ImageDecode(bytes, static_cast<size_t>(size), &decoded));
  // The caller owns the buffer that was read, and releases it with free.
  std::free(bytes);
  EXPECT_EQ(decoded.width, 3);
  // 0x80FFFFFF comes back unchanged, so colours are not multiplied by alpha on the way to the file
  // or back.
  EXPECT_EQ(decoded.pixels, pixels);
  EXPECT_EQ(write_png_file("", back.data(), 3, 2), 0);
}

// An unknown version makes the runner skip that chunk, not reject the file: Load still succeeds,
// but no groups, embedded images or fallback image exist afterwards.
TEST_F(TextureChunks, NewerChunkVersionsAreRefused) {
  std::vector<uint8_t> file = File(2, 2);
  ASSERT_TRUE(Load(file));
  EXPECT_EQ(Graphics_TextureGroupsCount(), 0);
  EXPECT_EQ(EmbeddedTexture_Find("fire", true), nullptr);
  EXPECT_EQ(Graphics_TextureFallbackImage(), nullptr);
}

}  // namespace bw::texture_chunks_test
