// The picture requests of a test run ("-pictures FILE"): which lines name a step and a path.

#include "runner/main/frame_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace bw::frame_pictures_test {

TEST(FramePicturesRequest, ALineNamesAStepAndAPathOrNothing) {
  struct Case {
    const char* line;
    bool taken;
    int32_t step;
    const char* path;
  } cases[] = {
      {"12 /tmp/title.png", true, 12, "/tmp/title.png"},
      {"7 /tmp/a folder/with blanks.png", true, 7, "/tmp/a folder/with blanks.png"},
      {"2147483647 p", true, 2147483647, "p"},
      {"2147483648 p", false, 0, ""},    // past int32: no wrap to a step long gone
      {"99999999999999999999 p", false, 0, ""},
      {"0 p", false, 0, ""},             // steps count from 1
      {"-3 p", false, 0, ""},
      {" 12 p", false, 0, ""},
      {"12abc p", false, 0, ""},
      {"12", false, 0, ""},
      {"12 ", false, 0, ""},             // no path
      {"", false, 0, ""},
      {"title.png", false, 0, ""},
  };
  for (const Case& c : cases) {
    int32_t step = 0;
    std::string path;
    EXPECT_EQ(Main_FramePicturesParseRequest(c.line, &step, &path), c.taken) << "\"" << c.line << "\"";
    if (!c.taken) continue;
    EXPECT_EQ(step, c.step) << c.line;
    EXPECT_EQ(path, c.path) << c.line;
  }
}

}  // namespace bw::frame_pictures_test
