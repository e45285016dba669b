#include "platform/lazy_library.h"

#include <gtest/gtest.h>

#include <string>

namespace bw::lazy_library_test {

// A library that is not there fails to open, and keeps failing, with the loader's text; none of
// its functions is found.
TEST(LazyLibrary, MissingLibraryFailsWithTheLoadersText) {
  host::LazyLibrary missing("libbrasswick-not-installed.so.0");
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    EXPECT_FALSE(missing.Open(&error));
    EXPECT_NE(error.find("libbrasswick-not-installed.so.0"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_EQ(missing.Find("cos", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// An installed library opens on first use and gives its functions; a name it lacks is null with
// a text.
TEST(LazyLibrary, InstalledLibraryGivesItsFunctions) {
  host::LazyLibrary math("libm.so.6");
  std::string error;
  auto* cosine = reinterpret_cast<double (*)(double)>(math.Find("cos", &error));
  ASSERT_NE(cosine, nullptr) << error;
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(math.Find("bw_no_such_function", &error), nullptr);
  EXPECT_NE(error.find("bw_no_such_function"), std::string::npos) << error;
}

}  // namespace bw::lazy_library_test
