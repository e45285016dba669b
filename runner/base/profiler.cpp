/*
 * Measures how often sections of the running game are entered and how long they take, and reports
 * this as a text file or as bytes for a debugger. One global profiler holds a call tree:
 * BeginSection finds or adds a child of the current entry, and EndSection adds the elapsed time to
 * it and steps back to its parent. BeginFrame decides whether a frame is measured, so sections are
 * expected between it and EndFrame, with begins and ends paired. The time spent in BeginSection is
 * collected as overhead and left out of the figures. Dumping to a file keeps the totals, while
 * sending to the debugger starts them afresh.
 */
#include "runner/base/profiler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/monotonic_clock.h"
#include "runner/base/os_identity.h"
#include "runner/io/file_sandbox.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"

namespace bw {

// Only BeginFrame sets this, so measuring starts at a frame boundary. SetActive, SetSuspended and
// Shutdown can clear it at once, even in the middle of a frame.
bool g_profilerOn = false;

namespace {

Profiler g_profiler;
int64_t (*g_clock)() = &Platform_TimeMicroseconds;

constexpr size_t kFirstEntryRoom = 128;
constexpr size_t kFirstStackRoom = 10;
constexpr int kLineRoom = 1024;
constexpr int kPathRoom = 1024;

// Indexed by engine section id, so the order has to follow the ids.
const char* const kEngineNames[kEngineSectionCount] = {
    "HandleCollision", "Collision_Instance", "Compute_BoundingBox", "PreciseCollision",
    "HandleStep", "HandleInstanceMovement", "PhysicsWorldUpdate", "UpdateActiveLists",
    "HandleAlarm", "HandleMouse", "HandleOther", "ParticleSystem_UpdateAll", "DrawRoom",
    "DrawTheRoom", "GraphicsFlush", "SpriteDraw", "SpriteDrawSimple", "SoundTick",
    "ProcessMessages", "Mainloop_Process", "RoomSpeedSync", "DoAStep", "RoundTrip", "ProfileCode",
    "TickDebugger", "Start_Frame", "End_Frame"};

// Indexed by the system type; the upper bound 18 checked in DumpToFile has to match the last
// entry.
const char* const kPlatformNames[] = {
    "Win32", "MacOSX", "PSP", "iOS", "Android", "Symbian", "Linux", "WindowsPhone", "Tizen",
    "Windows8Native", "WiiU", "3DS", "PSVita", "BB10", "PS4", "XboxOne", "PS3", "Xbox360",
    "Windows UWP"};

inline int64_t Now() { return g_clock(); }

void FreshTree(Profiler& p) {
  p.entries.clear();
  p.entries.reserve(kFirstEntryRoom);
  // Entry 0 is the root, which stands for no section. Links are indices with -1 for none, so they
  // survive when the vector moves its storage.
  p.entries.push_back({0, 0, 0, -1, -1});
  p.stack.clear();
  p.stack.reserve(kFirstStackRoom);
  p.current = 0;
}

// One formatted report line (at most kLineRoom bytes, cut when longer) and its line break.
void WriteLine(std::FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WriteLine(std::FILE* file, const char* format, ...) {
  char line[kLineRoom];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fputs(line, file);
  std::fputc('\n', file);
}

// Fills a table from code index to name; if two units share an index, the first named one in the
// list is kept. The table is built once, at the first dump, and then reused until the profiler is
// reset.
void BuildCodeNames(Profiler& p) {
  p.codeNames.clear();
  for (CCode* unit = Value_CodeListHead(); unit != nullptr; unit = unit->next) {
    if (unit->index < 0) continue;
    const size_t at = size_t(unit->index);
    if (at >= p.codeNames.size()) p.codeNames.resize(at + 1);
    if (p.codeNames[at].empty() && unit->name != nullptr) p.codeNames[at] = unit->name;
  }
  p.codeNamesBuilt = true;
}

std::string SectionName(const Profiler& p, uint32_t key) {
  // The top 4 bits hold the category and the lower 28 the id, so category 1 with id 5 is
  // 0x10000005.
  const uint32_t category = key >> 28;
  const int32_t id = int32_t(key & 0x0FFFFFFFu);
  if (category == kProfileBuiltin) {
    const BuiltinFunctionTable& table = g_builtinFunctions;
    if (id < p.builtinCount && id < table.count && table.entries[id].name != nullptr)
      return table.entries[id].name;
    return "<?>";
  }
  if (category == kProfileCode) {
    if (size_t(id) < p.codeNames.size() && !p.codeNames[size_t(id)].empty())
      return p.codeNames[size_t(id)];
    return "<?>";
  }
  const char* engine = Base_ProfilerEngineSectionName(id);
  std::string name = "[";
  name += engine != nullptr ? engine : "<?>";
  name += "]";
  return name;
}

// Writes the lowest byte first, whatever the byte order of the machine.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
  uint32_t v;
  std::memcpy(&v, &f, sizeof v);
  PutU32(out, v);
}

}  // namespace

const char* Base_ProfilerEngineSectionName(int32_t id) {
  return id >= 0 && id < kEngineSectionCount ? kEngineNames[id] : nullptr;
}

const Profiler& Profiler::Get() { return g_profiler; }

// One section can sit under several parents, so its calls are summed over the whole tree. The root
// is skipped because its key 0 would match category 0 with id 0.
int64_t Profiler::CallsOf(int32_t category, int32_t id) {
  const uint32_t key = (uint32_t(category) << 28) | (uint32_t(id) & 0x0FFFFFFFu);
  int64_t calls = 0;
  for (size_t i = 1; i < g_profiler.entries.size(); ++i)
    if (g_profiler.entries[i].key == key) calls += g_profiler.entries[i].calls;
  return calls;
}

void Profiler::SetClock(int64_t (*clock)()) { g_clock = clock != nullptr ? clock : &Platform_TimeMicroseconds; }

void Profiler::Init(const char* fileName, int32_t intervalSeconds) {
  Profiler& p = g_profiler;
  // Drops the tree, totals and cached names of an earlier run before anything else is set.
  p = Profiler();
  p.initialised = true;
  p.dumpToFile = fileName != nullptr;
  p.lastDumpTime = 0;
  p.dumpInterval = intervalSeconds;
  FreshTree(p);
  p.builtinCount = g_builtinFunctions.count;
  p.codeCount = Value_CodeListCount();
  if (p.dumpToFile) {
    p.active = true;
    // A bare file name is resolved as a save path; one that contains a slash or backslash is used
    // as given.
    if (std::strpbrk(fileName, "/\\") == nullptr) {
      char resolved[kPathRoom];
      resolved[0] = '\0';
      LoadSave_ResolveSavePath(resolved, sizeof resolved, fileName);
      p.dumpFileName = resolved;
    } else {
      p.dumpFileName = fileName;
    }
  }
}

void Profiler::Shutdown() {
  g_profilerOn = false;
  if (!g_profiler.initialised) return;
  g_profiler = Profiler();
}

// Has to run before Shutdown, which clears the file name and the tree.
void Profiler::DumpAtExit() {
  if (g_profiler.initialised && g_profiler.dumpToFile) DumpToFile();
}

void Profiler::SetActive(bool on) {
  g_profiler.active = on;
  if (!on) g_profilerOn = false;
}

void Profiler::SetSuspended(bool on) {
  g_profiler.suspended = on;
  if (on) g_profilerOn = false;
}

void Profiler::BeginFrame() {
  Profiler& p = g_profiler;
  if (p.initialised && p.active && !p.suspended) {
    g_profilerOn = true;
    p.frameOpen = true;
    p.overhead = 0;
    // Sections left open by the previous frame are dropped without being counted, and the new
    // frame starts at the root.
    p.stack.clear();
    p.current = 0;
    const int64_t now = Now();
    // Adds the time from one frame start to the next, overhead included. The first frame has no
    // predecessor and adds nothing.
    if (p.frameStart != 0) p.totalBetweenFrames += now - p.frameStart;
    p.frameStart = now;
  } else {
    g_profilerOn = false;
    // Forgetting the start keeps a paused stretch from being counted as a gap when measuring
    // resumes.
    p.frameStart = 0;
  }
}

void Profiler::BeginSection(int32_t category, int32_t id) {
  Profiler& p = g_profiler;
  const int64_t start = Now();
  if (p.entries.empty()) FreshTree(p);  // sections opened before Init still land in a tree
  const uint32_t key = (uint32_t(category) << 28) | (uint32_t(id) & 0x0FFFFFFFu);
  int32_t last = -1;
  int32_t found = -1;
  for (int32_t child = p.entries[size_t(p.current)].firstChild; child != -1;
       child = p.entries[size_t(child)].nextSibling) {
    if (p.entries[size_t(child)].key == key) {
      found = child;
      break;
    }
    last = child;
  }
  if (found == -1) {
    found = int32_t(p.entries.size());
    // The room doubles shortly before it runs out, for example from 128 to 256 when 127 entries
    // are present.
    if (p.entries.size() + 1 >= p.entries.capacity()) p.entries.reserve(p.entries.capacity() * 2);
    p.entries.push_back({key, 0, 0, -1, -1});
    if (last == -1)
      p.entries[size_t(p.current)].firstChild = found;
    else
      p.entries[size_t(last)].nextSibling = found;
  }
  p.current = found;
  p.stack.push_back({category, id, found, 0});
  const int64_t end = Now();
  // Starts are kept on a clock without overhead. If the call begins at 100 with overhead 5 and
  // ends at 103, the start is 95 and the overhead 8; a section ending at 150 then measures 150 - 8
  // - 95 = 47, which is the time since 103.
  p.stack.back().start = start - p.overhead;
  p.overhead += end - start;
}

int32_t Profiler::EndSection() {
  Profiler& p = g_profiler;
  // An end without an open section is ignored, as happens when BeginFrame has already cleared the
  // stack.
  if (p.stack.empty()) return 0;
  const ProfilerOpenSection top = p.stack.back();
  p.stack.pop_back();
  const uint32_t d = uint32_t(Now() - p.overhead - top.start);
  ProfilerEntry& entry = p.entries[size_t(top.entry)];
  entry.calls += 1;
  // The time includes that of nested sections, so a parent's figure covers its children and the
  // figures do not add up to the frame time.
  entry.time += int64_t(d);
  p.current = p.stack.empty() ? 0 : p.stack.back().entry;
  return p.current;
}

void Profiler::BeginStep() {
  if (!g_profilerOn) return;
  Profiler& p = g_profiler;
  // Taken before the section opens; the cost of opening it enters the overhead and is subtracted
  // again in EndStep.
  p.stepStart = Now() - p.overhead;
  p.lastStepTime = 0;
  BeginSection(kProfileEngine, kEngineSectionDoAStep);
}

void Profiler::EndStep() {
  if (!g_profilerOn) return;
  Profiler& p = g_profiler;
  EndSection();
  const int64_t e = Now() - (p.overhead + p.stepStart);
  p.totalStepTime += e;
  p.lastStepTime = e;
}

void Profiler::EndFrame() {
  Profiler& p = g_profiler;
  p.frameOpen = false;
  // A frame during which measuring was switched off is not counted, so it adds neither to the
  // number of frames nor to their time.
  if (g_profilerOn) {
    p.frames += 1;
    p.totalFrameTime += Now() - p.overhead - p.frameStart;
  }
  if (p.dumpToFile && p.dumpInterval > 0) {
    const int64_t now = Now();
    // The first frame end only starts the interval. With an interval of 10, a dump follows at the
    // first frame end more than 10,000,000 microseconds later.
    if (p.lastDumpTime == 0) {
      p.lastDumpTime = now;
    } else if (now - p.lastDumpTime > int64_t(p.dumpInterval) * 1000000) {
      DumpToFile();
      p.lastDumpTime = now;
    }
  }
}

void Profiler::WriteToDebugger(std::vector<uint8_t>& out) {
  Profiler& p = g_profiler;
  // Inside a frame, or with no frame counted, a single 0 is sent and the figures are kept for a
  // later call.
  if (p.frameOpen || p.frames == 0) {
    PutU32(out, 0);
    return;
  }
  PutU32(out, uint32_t(p.frames));
  // The three totals go out as milliseconds, while the entry times below stay in microseconds.
  PutF32(out, float(double(p.totalFrameTime) / 1000.0));
  PutF32(out, float(double(p.totalStepTime) / 1000.0));
  PutF32(out, float(double(p.totalBetweenFrames) / 1000.0));
  const int32_t n = int32_t(p.entries.size());
  PutU32(out, uint32_t(n));
  if (n > 1) {
    for (const ProfilerEntry& e : p.entries) {
      // The key is sent in decimal form: category 1 with id 5 becomes 100005.
      PutU32(out, (e.key >> 28) * 100000u + (e.key & 0x0FFFFFFFu));
      PutU32(out, uint32_t(e.calls));
      PutU32(out, uint32_t(e.time));
      PutU32(out, uint32_t(e.firstChild));
      PutU32(out, uint32_t(e.nextSibling));
    }
  }
  PutU32(out, 0);
  p.frames = 0;
  p.totalFrameTime = 0;
  p.totalStepTime = 0;
  p.totalBetweenFrames = 0;
  // Sent figures are not sent again. Replacing the tree also clears the stack, which is why this
  // is done only between frames.
  FreshTree(p);
}

void Profiler::DumpToFile() {
  Profiler& p = g_profiler;
  tagIConsole* console = Base_ConsoleStartupLog();
  if (console != nullptr) console->Output("Dumping profile data to %s\n", p.dumpFileName.c_str());
  std::FILE* file = std::fopen(p.dumpFileName.c_str(), "w");
  if (file == nullptr) {
    if (console != nullptr) console->Output("...FAILED to open file\n");
    return;
  }
  if (!p.codeNamesBuilt) BuildCodeNames(p);

  struct Record {
    uint32_t key;
    int64_t calls;
    int64_t time;
  };
  std::vector<Record> records;
  std::unordered_map<uint32_t, size_t> byKey;
  for (size_t i = 1; i < p.entries.size(); ++i) {
    const ProfilerEntry& e = p.entries[i];
    // Entries with the same key under different parents are merged into one row; byKey maps a key
    // to its place in records.
    auto [it, fresh] = byKey.try_emplace(e.key, records.size());
    if (fresh)
      records.push_back({e.key, e.calls, e.time});
    else {
      records[it->second].calls += e.calls;
      records[it->second].time += e.time;
    }
  }
  // Longest total time first; rows with equal times keep the order in which they were first met in
  // the tree.
  std::stable_sort(records.begin(), records.end(),
                   [](const Record& a, const Record& b) { return a.time > b.time; });

  const int type = int(OS_GetType());
  const char* platform = type >= 0 && type <= 18 ? kPlatformNames[type] : "?";
  // With no frame counted the per-frame figures are 0, not a division by zero.
  const double frames = p.frames > 0 ? double(p.frames) : 0.0;
  auto perFrame = [frames](double v) { return frames > 0 ? v / frames : 0.0; };
  WriteLine(file, "%s (%s)", g_pGameFileName != nullptr ? g_pGameFileName : "", platform);
  WriteLine(file, "%-30s %d", "Frame Count:", p.frames);
  WriteLine(file, "%-30s %d", "Frame total ms:", int(p.totalFrameTime / 1000));
  WriteLine(file, "%-30s %.2f", "Average frame time(ms):", perFrame(double(p.totalFrameTime) / 1000.0));
  WriteLine(file, "%-30s %.2f", "Average step time(ms):", perFrame(double(p.totalStepTime) / 1000.0));
  WriteLine(file, "%s", "");
  WriteLine(file, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL", "CALLS/FRAME");
  for (const Record& r : records) {
    // Times are microseconds, hence the division by 1000. A section with 6000 microseconds and 12
    // calls over 3 frames shows 2.000 ms per frame, 0.500 ms per call and 4.000 calls per frame.
    const double perCall = r.calls > 0 ? double(r.time) / double(r.calls) / 1000.0 : 0.0;
    WriteLine(file, "%-50s %-12.3f %-12.3f %.3f", SectionName(p, r.key).c_str(),
              perFrame(double(r.time)) / 1000.0, perCall, perFrame(double(r.calls)));
  }
  std::fclose(file);
}

}  // namespace bw
