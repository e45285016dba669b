#include "runner/main/startup_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace bw::startup_settings_test {

const char* FromMap(const char* key, void* context) {
  auto* keys = static_cast<std::map<std::string, std::string>*>(context);
  auto it = keys->find(key);
  return it == keys->end() ? nullptr : it->second.c_str();
}

TEST(StartupSettings, ValuesAndAbsentKeys) {
  std::map<std::string, std::string> keys = {{"OrientLandscape", "True"},
                                             {"OrientLandscapeFlipped", "False"},
                                             {"OrientPortrait", "2"},
                                             {"OrientPortraitFlipped", "true"},
                                             {"Debug", "0"}};
  StartupSettings s = Main_ReadStartupSettings(FromMap, &keys);
  EXPECT_EQ(s.orientLandscape, 1);
  EXPECT_EQ(s.orientLandscapeFlipped, 0);
  EXPECT_EQ(s.orientPortrait, 1);
  EXPECT_EQ(s.orientPortraitFlipped, 0);  // neither "True" nor a number
  EXPECT_EQ(s.debug, 0);                  // present and 0 turns it off
  EXPECT_EQ(s.trace, -1);                 // absent: unchanged
  EXPECT_EQ(s.secureMapKey, nullptr);
  keys["SecureMapKey"] = "3,1,2";
  EXPECT_STREQ(Main_ReadStartupSettings(FromMap, &keys).secureMapKey, "3,1,2");
}

}  // namespace bw::startup_settings_test
