#pragma once
// Test support: the programs a test starts while one of these lives drop the frame's drawing
// (BW_NO_RASTER=1 in their environment; platform/gl_no_raster.h), for rows that read no pixel of
// what they run. Their batches are still built and handed to the device; only the rasterising is
// not paid, and a pixel read-back in them is refused. BW_NO_RASTER=0 in the test's own
// environment keeps the frames drawn, for comparing a row's run in both modes.

#include <cstdlib>
#include <optional>
#include <string>

namespace bw::test {

class NoRasterRun {
 public:
  NoRasterRun() {
    if (const char* was = std::getenv(kName)) before_ = was;
    if (!before_ || *before_ != "0") setenv(kName, "1", 1);
  }
  ~NoRasterRun() {
    if (before_) setenv(kName, before_->c_str(), 1);
    else unsetenv(kName);
  }
  NoRasterRun(const NoRasterRun&) = delete;
  NoRasterRun& operator=(const NoRasterRun&) = delete;

 private:
  static constexpr const char* kName = "BW_NO_RASTER";
  std::optional<std::string> before_;
};

}  // namespace bw::test
