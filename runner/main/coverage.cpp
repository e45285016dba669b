/*
 * Turns on counting at the start of a launch and appends the counts as one block to the -coverage
 * file. The program itself adds to the routine lines through the pointers its source returned;
 * here they are only cleared and printed. The end of played-back input or the finish, whichever
 * comes first, does the writing, and a shared flag keeps the other from writing again.
 */
#include "runner/main/coverage.h"

#include <cstdio>

#include "runner/base/command_line.h"
#include "runner/input/raw_input_file.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"

namespace bw {
namespace {

CoverageRoutineSource g_source = nullptr;
CoverageRoutines g_routines;
// A flag of its own, because an empty set of lines is a valid answer that must not lead to asking
// again.
bool g_routinesMade = false;
bool g_written = false;

// The program's lines, asked for the first time they are needed.
const CoverageRoutines& Routines() {
  if (!g_routinesMade) {
    g_routines = g_source != nullptr ? g_source() : CoverageRoutines{};
    g_routinesMade = true;
  }
  return g_routines;
}

void AddRoutine(std::string* out, const CoverageRoutine& r) {
  *out += "routine\t" + std::to_string(r.calls) + "\t" + r.name + "\t" + r.file + "\n";
}

struct ObjectLines {
  std::string* out;
  int32_t internal;
};

void AddObject(void* user, ObjectAsset* o) {
  const auto* lines = static_cast<ObjectLines*>(user);
  // The runner's own object is no object of the game data.
  if (o->index == lines->internal || o->name == nullptr || o->name[0] == 0) return;
  const char* parent = o->parent != nullptr && o->parent->name != nullptr && o->parent->name[0] != 0 ? o->parent->name : "-";
  *lines->out += "object\t" + std::to_string(o->instancesMade) + "\t" + o->name + "\t" + parent + "\n";
}

void Write() {
  if (g_written) return;
  // Set before the file is opened, so a failed write is reported once and not tried again after
  // every step.
  g_written = true;
  const std::string& path = Base_Switches().coverage;
  const std::string report = Main_CoverageReport();
  std::FILE* f = std::fopen(path.c_str(), "a");
  bool ok = f != nullptr && std::fwrite(report.data(), 1, report.size(), f) == report.size();
  // Buffered text may reach the disk only at the close, so a full disk can show up here after
  // fwrite succeeded.
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "coverage: cannot write %s\n", path.c_str());
    return;
  }
  // Said on standard output, where a program driving the run reads that the block is whole.
  std::printf("coverage: written to %s\n", path.c_str());
  std::fflush(stdout);
}

}  // namespace

void Main_CoverageSetRoutines(CoverageRoutineSource source) {
  g_source = source;
  g_routines = CoverageRoutines{};
  g_routinesMade = false;
}

void Main_CoverageStart() {
  if (Base_Switches().coverage.empty()) return;
  g_written = false;
  g_countInstancesMade = true;
  const CoverageRoutines& routines = Routines();
  // The lines are kept from one launch to the next, so without this a second launch's block would
  // include the first one's calls.
  for (size_t i = 0; i < routines.count; ++i) routines.lines[i].calls = 0;
  if (routines.counting != nullptr) *routines.counting = true;
}

void Main_CoverageStepDone() {
  if (Base_Switches().coverage.empty() || g_written) return;
  if (Input_RawInputFilePlaybackEnded()) Write();
}

void Main_CoverageFinish() {
  if (Base_Switches().coverage.empty()) return;
  Write();
  g_countInstancesMade = false;
}

std::string Main_CoverageReport() {
  std::string out = "# coverage\n";
  const CoverageRoutines& routines = Routines();
  for (size_t i = 0; i < routines.count; ++i) AddRoutine(&out, routines.lines[i]);
  ObjectLines lines{&out, Instance_ObjectTableInternalIndex()};
  Instance_ObjectTableForEach(&AddObject, &lines);
  return out;
}

}  // namespace bw
