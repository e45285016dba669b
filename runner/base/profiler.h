#pragma once
// The frame profiler: code all over the runner opens and closes sections around its work, and the
// profiler builds a call tree of them with call counts and accumulated times (microseconds), its
// own bookkeeping excluded. The debugger receives the tree with each update reply; the command
// line can ask for a text report rewritten at a fixed interval.
//
// A section key is a 32-bit word: category in the top 4 bits, id in the low 28. Categories:
// 0 a built-in function's index, 1 a code entry's index, 6 an engine section (kEngineSection*).
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

// Whether sections are recorded in this frame. Instrumented code tests it before opening or
// closing a section, so a switched-off profiler costs one load and branch per section.
extern bool g_profilerOn;

enum ProfilerCategory : int32_t {
  kProfileBuiltin = 0,
  kProfileCode = 1,
  kProfileEngine = 6,
};

// Ids of the engine sections (category 6).
enum EngineSection : int32_t {
  kEngineSectionHandleCollision = 0,
  kEngineSectionCollisionInstance = 1,
  kEngineSectionComputeBoundingBox = 2,
  kEngineSectionPreciseCollision = 3,
  kEngineSectionHandleStep = 4,
  kEngineSectionHandleAlarm = 8,
  kEngineSectionHandleOther = 10,
  kEngineSectionDoAStep = 21,
  kEngineSectionCount = 27,
};

// The report's name of an engine section, null past the table.
const char* Base_ProfilerEngineSectionName(int32_t id);

struct ProfilerEntry {
  uint32_t key;
  int64_t calls;
  int64_t time;
  int32_t firstChild;   // -1: none
  int32_t nextSibling;  // -1: none
};

struct ProfilerOpenSection {
  int32_t category;
  int32_t id;
  int32_t entry;
  int64_t start;  // on the overhead-free clock
};

class Profiler {
 public:
  // Called once when the main loop is entered: a file name (or null) and its interval in seconds.
  // A name without a directory part goes to the save area. Dumping to a file makes it active.
  static void Init(const char* fileName, int32_t intervalSeconds);
  // Frees everything when initialised; every flag goes back to off.
  static void Shutdown();
  // Writes the report once more when dumping to a file.
  static void DumpAtExit();
  // The debugger's switch; off also stops this frame's recording.
  static void SetActive(bool on);
  // Set while a modal dialog runs the debugger's service thread; on stops this frame's recording.
  static void SetSuspended(bool on);

  // Around the whole frame and around its update-and-draw part.
  static void BeginFrame();
  static void EndFrame();
  static void BeginStep();
  static void EndStep();

  // Opened and closed in matched pairs while g_profilerOn. EndSection returns the new current
  // entry; without an open section it changes nothing and returns 0.
  static void BeginSection(int32_t category, int32_t id);
  static int32_t EndSection();

  // Appends the profile block of a debugger update reply (little-endian), then starts the totals
  // and the tree afresh.
  static void WriteToDebugger(std::vector<uint8_t>& out);
  // Rewrites the report file with the totals since the debugger last read them.
  static void DumpToFile();

  // Reading the record (tests, the debug overlay).
  static const Profiler& Get();
  // Calls of a section summed over every place it appears in the tree.
  static int64_t CallsOf(int32_t category, int32_t id);
  // The clock the profiler reads (microseconds); null restores the runner's clock. Test support.
  static void SetClock(int64_t (*clock)());

  int64_t overhead = 0;
  std::vector<ProfilerOpenSection> stack;
  std::vector<ProfilerEntry> entries;
  bool initialised = false;
  bool active = false;
  bool suspended = false;
  bool frameOpen = false;
  bool dumpToFile = false;
  std::string dumpFileName;
  int64_t lastDumpTime = 0;
  std::vector<std::string> codeNames;  // by code entry index, built at the first dump
  bool codeNamesBuilt = false;
  int32_t dumpInterval = 0;
  int32_t frames = 0;
  int32_t builtinCount = 0;
  int32_t codeCount = 0;
  int64_t frameStart = 0;
  int64_t totalFrameTime = 0;
  int64_t totalBetweenFrames = 0;
  int64_t stepStart = 0;
  int64_t totalStepTime = 0;
  int64_t lastStepTime = 0;
  int32_t current = 0;
};

// Closes the innermost section when recording in this frame.
inline void Profiler_EndSampleIfEnabled() {
  if (g_profilerOn) Profiler::EndSection();
}

// Times a scope as a section while recording; one test of the flag otherwise.
class ProfiledScope {
 public:
  ProfiledScope(int32_t category, int32_t id) : on_(g_profilerOn) {
    if (on_) Profiler::BeginSection(category, id);
  }
  ~ProfiledScope() {
    if (on_) Profiler::EndSection();
  }
  ProfiledScope(const ProfiledScope&) = delete;
  ProfiledScope& operator=(const ProfiledScope&) = delete;

 private:
  bool on_;
};

}  // namespace bw
