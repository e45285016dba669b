#include "runner/main/coverage.h"

#include <cstdio>

#include "runner/base/command_line.h"
#include "runner/input/raw_input_file.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"

namespace bw::coverage_detail {

CoverageRoutines g_routines;
bool g_written = false;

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
  g_written = true;
  const std::string& path = Switches().coverage;
  const std::string report = Main_CoverageReport();
  std::FILE* f = std::fopen(path.c_str(), "a");
  bool ok = f != nullptr && std::fwrite(report.data(), 1, report.size(), f) == report.size();
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "coverage: cannot write %s\n", path.c_str());
    return;
  }
  // Said on standard output, where a program driving the run reads that the block is whole.
  std::printf("coverage: written to %s\n", path.c_str());
  std::fflush(stdout);
}

}  // namespace bw::coverage_detail

namespace bw {

namespace cov = coverage_detail;

void Main_CoverageSetRoutines(const CoverageRoutines& routines) { cov::g_routines = routines; }

void Main_CoverageStart() {
  if (Switches().coverage.empty()) return;
  cov::g_written = false;
  g_countInstancesMade = true;
  for (size_t i = 0; i < cov::g_routines.count; ++i) cov::g_routines.lines[i].calls = 0;
  if (cov::g_routines.counting != nullptr) *cov::g_routines.counting = true;
}

void Main_CoverageStepDone() {
  if (Switches().coverage.empty() || cov::g_written) return;
  if (Input_RawInputFilePlaybackEnded()) cov::Write();
}

void Main_CoverageFinish() {
  if (Switches().coverage.empty()) return;
  cov::Write();
  g_countInstancesMade = false;
}

std::string Main_CoverageReport() {
  std::string out = "# coverage\n";
  for (size_t i = 0; i < cov::g_routines.count; ++i) cov::AddRoutine(&out, cov::g_routines.lines[i]);
  cov::ObjectLines lines{&out, Instance_ObjectTableInternalIndex()};
  Instance_ObjectTableForEach(&cov::AddObject, &lines);
  return out;
}

}  // namespace bw
