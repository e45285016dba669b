#include "runner/io/digest_builtins.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/value/objects/function_registry.h"

namespace bw::digest_builtins_test {

class DigestBuiltins : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    Function_Clear();
    Io_DigestBuiltinsRegister();
  }
  void TearDown() override {
    Function_Clear();
    GameFolders::TearDown();
  }
  static std::string Text(const char* name, const std::string& arg) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id));
    const char* n = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(id, &n, &routine, &argc);
    testing_io::Called c = testing_io::Invoke(routine, {testing_io::Str(arg.c_str())});
    return c.text();
  }
};

TEST_F(DigestBuiltins, PublishedVectorsAndTheSixteenBitForm) {
  struct Case {
    const char* name;
    std::string arg, expected;
  };
  const Case cases[] = {
      {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"base64_encode", "abc", "YWJj"},
      {"base64_encode", "a", "YQ=="},
      {"base64_decode", "YWJj", "abc"},
      {"base64_decode", "YQBi", "a"},  // "a\0b": only the bytes before the zero
      {"base64_decode", "YW*Jj", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.name, c.arg), c.expected) << c.name << " " << c.arg;
  EXPECT_EQ(Io_DigestSixteenBitForm("abc"), std::string("a\0b\0c\0", 6));
  EXPECT_EQ(Io_DigestSixteenBitForm("\xF0\x9F\x98\x80"), std::string("\x00\xF6\x01\x00", 4));  // U+1F600
  EXPECT_EQ(Text("md5_string_unicode", "abc"), "ce1473cf80c6b3fda8e3dfc006adc315");  // md5 of 61 00 62 00 63 00
}

TEST_F(DigestBuiltins, FilesComeFromTheSaveAreaFirst) {
  Write(game_ + "f.txt", "bundle");
  EXPECT_EQ(Text("md5_file", "f.txt"), Text("md5_string_utf8", "bundle"));
  Write(save_ + "f.txt", "abc");
  EXPECT_EQ(Text("md5_file", "f.txt"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Text("sha1_file", "f.txt"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Text("md5_file", "missing.txt"), "");
}

}  // namespace bw::digest_builtins_test
