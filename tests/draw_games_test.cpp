// End-to-end drawing: the runner program draws a room read from a data file (a background
// colour, a tilemap with mirrored, flipped and rotated tiles, instances drawn by their default
// self-draw and a particle system placed in the room) headless, saves the window's picture and
// the test compares it with a reference picture within a tolerance.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/particle_chunks.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/sequence_chunks.h"
#include "tools/datawin/sprite_chunk.h"
#include "tools/datawin/texture_page_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"

namespace bw::draw_games_test {

namespace fs = std::filesystem;

using test::FindFile;

constexpr int32_t kRoomW = 96, kRoomH = 64;
constexpr uint32_t kMirror = 1u << 28, kFlip = 1u << 29, kRotate = 1u << 30;

// Pixels as the page images take them: red in the low byte, alpha in the high one.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 0xFF000000u; }
constexpr uint32_t kRed = Rgb(220, 40, 40), kBlue = Rgb(40, 60, 220), kYellow = Rgb(240, 220, 40),
                   kGreen = Rgb(40, 200, 60), kMagenta = Rgb(200, 40, 200), kWhite = Rgb(255, 255, 255);

// One page of 48 x 32: the block sprite (16 x 16, magenta with a white edge) at the top left;
// below it the tileset's three tiles: tile 0 empty, tile 1 red on its left half and blue on its
// right, tile 2 yellow on its top half and green below, each with a white corner pixel at its
// top left so turns show.
std::vector<uint32_t> PageImage() {
  std::vector<uint32_t> page(48 * 32, 0);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const bool edge = x < 2 || y < 2 || x > 13 || y > 13;
      page[y * 48 + x] = edge ? kWhite : kMagenta;
    }
  }
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      const bool corner = x < 3 && y < 3;
      page[(16 + y) * 48 + 16 + x] = corner ? kWhite : x < 8 ? kRed : kBlue;
      page[(16 + y) * 48 + 32 + x] = corner ? kWhite : y < 8 ? kYellow : kGreen;
    }
  }
  return page;
}

fs::path WriteGame(const fs::path& dir) {
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  h.windowWidth = kRoomW;
  h.windowHeight = kRoomH;
  h.lastInstanceId = 100003;
  datawin::WriteHeaderChunk(w, h);

  const std::vector<datawin::Label> entries = datawin::WriteTexturePagesChunk(
      w, {datawin::WholeFrame(0, 0, 16, 16, 0), datawin::WholeFrame(0, 16, 48, 16, 0)});
  datawin::SpriteRecordDesc block;
  block.name = "sBlock";
  block.width = block.height = 16;
  block.bboxRight = block.bboxBottom = 15;
  block.frames = {entries[0]};
  datawin::WriteSpriteChunk(w, {block});
  datawin::BackgroundRecord tiles;
  tiles.name = "tsColours";
  tiles.pageEntry = entries[1];
  tiles.width = 48;
  tiles.height = 16;
  tiles.columns = 3;
  tiles.frames = {0, 1, 2};
  datawin::WriteBackgroundChunk(w, {tiles});
  datawin::TexturePageRecord page;
  page.image = datawin::EncodePageImage(datawin::PageImageKind::Png, 48, 32, PageImage());
  datawin::WriteTexturePageChunk(w, {page});

  // A stream of white disks from one point: every particle lands on the same place, so the
  // picture does not depend on the random numbers.
  datawin::ParticleEmitterRecord emitter;
  emitter.name = "emDots";
  emitter.width = emitter.height = 0;
  emitter.shape = 1;  // disk
  emitter.sizeXMin = emitter.sizeXMax = emitter.sizeYMin = emitter.sizeYMax = 0.125f;
  emitter.lifeMin = emitter.lifeMax = 1000;
  datawin::WriteParticleEmittersChunk(w, {emitter});
  datawin::ParticleSystemRecord system;
  system.name = "psDots";
  system.emitters = {0};
  datawin::WriteParticleSystemsChunk(w, {system});

  datawin::ObjectRecord blockObject;
  blockObject.name = "oBlock";
  blockObject.sprite = 0;
  datawin::ObjectRecord camera;
  camera.name = "oCamera";
  camera.events = {{8, 64, 0}};  // draw GUI: routine 0
  datawin::WriteObjectsChunk(w, {blockObject, camera}, h.version);

  datawin::RoomRecord room;
  room.name = "rPicture";
  room.width = kRoomW;
  room.height = kRoomH;
  room.speed = 60;
  room.recordVersion = 2;  // a record with layers
  const struct {
    int32_t object, x, y;
  } placed[] = {{0, 40, 20}, {0, 60, 44}, {1, 0, 0}};
  datawin::RoomLayer instances;
  instances.name = "Instances";
  instances.id = 1;
  instances.depth = 0;
  for (const auto& p : placed) {
    datawin::RoomInstance inst;
    inst.object = p.object;
    inst.x = p.x;
    inst.y = p.y;
    inst.id = 100001 + static_cast<int32_t>(room.instances.size());
    inst.colour = -1;
    room.instances.push_back(inst);
    instances.instanceIds.push_back(inst.id);
  }
  datawin::RoomLayer effects;
  effects.name = "Effects";
  effects.id = 2;
  effects.type = 3;
  effects.depth = -100;
  datawin::RoomLayerParticleSystem dots;
  dots.name = "dots";
  dots.system = 0;
  dots.x = 84;
  dots.y = 12;
  effects.particleSystems = {dots};
  datawin::RoomLayer tileLayer;
  tileLayer.name = "Tiles";
  tileLayer.id = 3;
  tileLayer.type = 4;
  tileLayer.depth = 100;
  tileLayer.tileset = 0;
  tileLayer.tilesWide = 6;
  tileLayer.tilesHigh = 4;
  std::vector<uint32_t> cells(6 * 4, 0);
  const uint32_t row0[] = {1, 1 | kMirror, 1 | kFlip, 1 | kRotate, 2 | kMirror | kFlip, 2 | kRotate | kMirror};
  for (int32_t i = 0; i < 6; ++i) cells[i] = row0[i];
  cells[3 * 6 + 0] = 2;
  cells[3 * 6 + 5] = 2 | kFlip;
  tileLayer.tileData = datawin::EncodeTileRuns(cells);
  datawin::RoomLayer background;
  background.name = "Background";
  background.id = 4;
  background.type = 1;
  background.depth = 200;
  background.bgColour = Rgb(30, 30, 30);
  room.layers = {instances, effects, tileLayer, background};
  datawin::WriteRoomChunk(w, {room});
  const fs::path path = dir / "data.win";
  EXPECT_TRUE(w.WriteFile(path.string()));
  return path;
}

CBitmap32 ReadPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CBitmap32 image;
  if (!Graphics_ImageDecode(bytes.data(), bytes.size(), &image)) image = CBitmap32();
  return image;
}

int32_t ChannelDifference(uint32_t a, uint32_t b) {
  int32_t most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t d = std::abs(static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF));
    most = d > most ? d : most;
  }
  return most;
}

// Runs the game in the drawing program and answers the picture it saved (empty when it saved
// none). BW_DRAWGAME_KEEP names a file that receives the picture, to look at or to make a new
// reference.
CBitmap32 RunAndReadFrame(const fs::path& game) {
  test::TemporarySaveHome saveHome;
  test::ProcessRunner r(test::BuildProgramPath("brasswick_drawgame"), {"-game", game.string()});
  const int status = r.Finish();
  const fs::path saved = FindFile(saveHome.Path(), "frame.png");
  if (status != 0 || saved.empty()) {
    ADD_FAILURE() << "status " << status << ": " << r.Output();
    return CBitmap32();
  }
  if (const char* keep = std::getenv("BW_DRAWGAME_KEEP")) fs::copy_file(saved, keep, fs::copy_options::overwrite_existing);
  return ReadPng(saved);
}

TEST(DrawGames, ARoomOfADataFileDrawsAsItsReferencePicture) {
  const fs::path dir = fs::temp_directory_path() / ("bw_drawgame_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const CBitmap32 frame = RunAndReadFrame(WriteGame(dir));

  const fs::path referencePath = fs::path(__FILE__).parent_path() / "data" / "room_frame.png";
  const CBitmap32 reference = ReadPng(referencePath);
  ASSERT_EQ(reference.width, kRoomW) << referencePath;
  ASSERT_EQ(frame.width, reference.width);
  ASSERT_EQ(frame.height, reference.height);
  // Rasterisers may differ by a step of rounding on edges: a few pixels may stray a little.
  int32_t off = 0;
  for (int32_t y = 0; y < frame.height; ++y) {
    for (int32_t x = 0; x < frame.width; ++x) {
      if (ChannelDifference(frame.Row(y)[x], reference.Row(y)[x]) > 24) ++off;
    }
  }
  EXPECT_LE(off, kRoomW * kRoomH / 100) << "pixels differing from the reference";
  fs::remove_all(dir);
}

// A room whose assets layer plays a sequence: its graphic track shows the block sprite where the
// element's position and the track's position sub-track put it, evaluated by the frame's update
// and drawn by the layer, in the picture the game saves.
fs::path WriteSequenceGame(const fs::path& dir) {
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  h.windowWidth = kRoomW;
  h.windowHeight = kRoomH;
  h.lastInstanceId = 100001;
  datawin::WriteHeaderChunk(w, h);
  const std::vector<datawin::Label> entries =
      datawin::WriteTexturePagesChunk(w, {datawin::WholeFrame(0, 0, 16, 16, 0)});
  datawin::SpriteRecordDesc block;
  block.name = "sBlock";
  block.width = block.height = 16;
  block.bboxRight = block.bboxBottom = 15;
  block.frames = {entries[0]};
  datawin::WriteSpriteChunk(w, {block});
  datawin::TexturePageRecord page;
  page.image = datawin::EncodePageImage(datawin::PageImageKind::Png, 48, 32, PageImage());
  datawin::WriteTexturePageChunk(w, {page});

  const auto key = [](int32_t channel, std::vector<datawin::KeyWord> words) {
    datawin::KeyDesc k;
    k.channel = channel;
    k.words = std::move(words);
    return k;
  };
  const auto real = [&](int32_t channel, float value) {
    return key(channel, {datawin::KeyWord::F(value), datawin::KeyWord::I(0), datawin::KeyWord::I(-1)});
  };
  datawin::TrackDesc position;
  position.kind = "RealTrack";
  position.name = "position";
  position.subType = 14;
  position.keyframes = {{0, 60, false, false, {real(0, 30), real(1, 8)}}};
  datawin::TrackDesc graphic;
  graphic.kind = "GraphicTrack";
  graphic.name = "block";
  graphic.children = {position};
  graphic.keyframes = {{0, 60, false, false, {key(0, {datawin::KeyWord::I(0)})}}};
  datawin::SequenceDesc sequence;
  sequence.name = "seqBlock";
  sequence.playbackMode = 1;
  sequence.playbackSpeed = 60;
  sequence.length = 60;
  sequence.tracks = {graphic};
  datawin::WriteSequenceChunk(w, {sequence});

  datawin::ObjectRecord camera;
  camera.name = "oCamera";
  camera.events = {{8, 64, 0}};  // draw GUI: routine 0
  datawin::WriteObjectsChunk(w, {datawin::ObjectRecord{}, camera}, h.version);

  datawin::RoomRecord room;
  room.name = "rSequence";
  room.width = kRoomW;
  room.height = kRoomH;
  room.speed = 60;
  room.recordVersion = 2;
  datawin::RoomLayer instances;
  instances.name = "Instances";
  instances.id = 1;
  datawin::RoomInstance inst;
  inst.object = 1;
  inst.id = 100001;
  inst.colour = -1;
  room.instances.push_back(inst);
  instances.instanceIds.push_back(inst.id);
  datawin::RoomLayer assets;
  assets.name = "Assets";
  assets.id = 2;
  assets.type = 3;
  datawin::RoomLayerSequence element;
  element.name = "playing";
  element.sequence = 0;
  element.x = 10;
  element.y = 20;
  assets.sequences = {element};
  room.layers = {instances, assets};
  datawin::WriteRoomChunk(w, {room});
  const fs::path path = dir / "data.win";
  EXPECT_TRUE(w.WriteFile(path.string()));
  return path;
}

TEST(DrawGames, ASequenceElementDrawsItsSpriteTrackInTheRunningGame) {
  const fs::path dir = fs::temp_directory_path() / ("bw_seqgame_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const CBitmap32 frame = RunAndReadFrame(WriteSequenceGame(dir));
  ASSERT_EQ(frame.width, kRoomW);
  // The block's top left at the element's (10, 20) plus the track's (30, 8): (40, 28).
  const auto at = [&](int32_t x, int32_t y) { return frame.Row(y)[x]; };
  EXPECT_LE(ChannelDifference(at(41, 29), kWhite), 24) << "the block's white edge";
  EXPECT_LE(ChannelDifference(at(48, 36), kMagenta), 24) << "its magenta middle";
  EXPECT_GT(ChannelDifference(at(38, 26), kMagenta), 24) << "nothing outside it";
  EXPECT_GT(ChannelDifference(at(8, 18), kWhite), 24) << "not at the element's place alone";
  fs::remove_all(dir);
}

}  // namespace bw::draw_games_test
