// Loading a large game data file (many rooms, strings and tilesets) against reading the same
// bytes into memory: the loader walks the image in place, so the two should stay close.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runner/main/game_data.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/timeline_chunk.h"

// The large file, and its parts the load-process benchmark (bench/data_load_process_bench.cpp)
// writes a small file of.
namespace bw::bench {

// Writes one synthetic data file per process, then times two loops over it: a plain read into
// memory, and the same read followed by the loader's two calls. As both loops open, size, allocate
// and read alike, the gap between them is the loader's own work. The header lists room 0 alone in
// its room order, however many rooms follow, so a file made with it needs at least one room.
void WriteHeader(bw::datawin::Writer& w) {
  bw::datawin::GameHeader h;
  h.roomOrder = {0};
  bw::datawin::WriteHeaderChunk(w, h);
}

void WriteRooms(bw::datawin::Writer& w, size_t count) {
  std::vector<bw::datawin::RoomRecord> rooms(count);
  for (size_t i = 0; i < rooms.size(); ++i) {
    // The index in the name and the caption makes every string different, so none can be shared
    // between rooms.
    rooms[i].name = "room_" + std::to_string(i);
    rooms[i].caption = "Caption of room " + std::to_string(i);
    rooms[i].views.resize(8);
    rooms[i].instances.resize(8);
  }
  bw::datawin::WriteRoomChunk(w, rooms);
}

// About 50 MB: rooms with views, tilesets with frame tables, timelines, many distinct strings.
const std::string& LargeFile() {
  // The initializer runs on the first call only; later calls return the path of the file already
  // written.
  static const std::string path = [] {
    namespace dw = bw::datawin;
    dw::Writer w;
    WriteHeader(w);
    std::vector<dw::BackgroundRecord> backgrounds(4000);
    for (size_t i = 0; i < backgrounds.size(); ++i) {
      backgrounds[i].name = "tileset_" + std::to_string(i);
      backgrounds[i].width = 256;
      backgrounds[i].height = 256;
      backgrounds[i].framesPerTile = 4;
      // 2048 numbers of 4 bytes are 8 KiB for each tileset, about 33 MB over the 4000 of them.
      backgrounds[i].frames.assign(2048, static_cast<uint32_t>(i));
    }
    dw::WriteBackgroundChunk(w, backgrounds);
    WriteRooms(w, 20000);
    std::vector<dw::TimelineRecord> timelines(5000);
    for (size_t i = 0; i < timelines.size(); ++i) {
      timelines[i].name = "timeline_" + std::to_string(i);
      // Forty moments at steps 0, 10, up to 390, each with an empty second member.
      for (int m = 0; m < 40; ++m) timelines[i].moments.push_back({m * 10, {}});
    }
    dw::WriteTimelineChunk(w, timelines);
    const std::string p = "/tmp/bw_data_bench.win";
    w.WriteFile(p);
    return p;
  }();
  return path;
}

}  // namespace bw::bench

static void BM_ReadDataFileIntoMemory(benchmark::State& state) {
  // Asked for before the loop, so that writing the file is not timed.
  const std::string& path = bw::bench::LargeFile();
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // SetBytesProcessed replaces the total, so each iteration adds its bytes to the earlier count.
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(bytes.size()));
  }
}
BENCHMARK(BM_ReadDataFileIntoMemory)->Unit(benchmark::kMillisecond);

static void BM_LoadDataFile(benchmark::State& state) {
  const std::string& path = bw::bench::LargeFile();
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // Both calls take a 32-bit size, so the file must stay below 4 GiB. The buffer is freed when
    // the iteration ends; nothing pointing into it may be used after that.
    bw::GameData_PreScan(bytes.data(), static_cast<uint32_t>(bytes.size()));
    benchmark::DoNotOptimize(bw::GameData_ProcessChunks(bytes.data(), static_cast<uint32_t>(bytes.size())));
    state.SetBytesProcessed(state.bytes_processed() + static_cast<int64_t>(bytes.size()));
  }
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);
