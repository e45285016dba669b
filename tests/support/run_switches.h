#pragma once
// Test support: switches for the programs a test starts while one of these lives, set in the
// test's environment for them to inherit. BW_...=0 in the test's own environment keeps a switch
// off, for comparing a row's run in both modes.
// - NoRasterRun: they drop the frame's drawing (BW_NO_RASTER=1; platform/gl_no_raster.h), for
//   rows that read no pixel of what they run. Their batches are still built and handed to the
//   device; only the rasterising is not paid, and a pixel read-back in them is refused.
// - UnpacedRun: their frames follow each other without the wait between them (BW_UNPACED=1;
//   platform/monotonic_clock.h), the clock moved on by each wait instead, for rows that play
//   their frames by recorded input or probe frame numbers rather than by wall time.

#include <cstdlib>
#include <optional>
#include <string>

namespace bw::test {

class RunSwitch {
 public:
  explicit RunSwitch(const char* name) : name_(name) {
    if (const char* was = std::getenv(name_)) before_ = was;
    if (!before_ || *before_ != "0") setenv(name_, "1", 1);
  }
  ~RunSwitch() {
    if (before_) setenv(name_, before_->c_str(), 1);
    else unsetenv(name_);
  }
  RunSwitch(const RunSwitch&) = delete;
  RunSwitch& operator=(const RunSwitch&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
};

class NoRasterRun : public RunSwitch {
 public:
  NoRasterRun() : RunSwitch("BW_NO_RASTER") {}
};

class UnpacedRun : public RunSwitch {
 public:
  UnpacedRun() : RunSwitch("BW_UNPACED") {}
};

}  // namespace bw::test
