/*
 * Checks which texts the url_open built-ins hand to the desktop's opener, and in what form. The
 * slash folding is tested directly on strings; the rest goes through the registered built-ins,
 * with a small script in the opener's place that records its arguments in a file. A test calls a
 * built-in, then reads that file to see what was opened. The file outlives a call, so it has to be
 * removed before the next opening is checked.
 */
#include "runner/net/url_builtins.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/value/objects/function_registry.h"

namespace bw::url_builtins_test {

using testing_io::Str;

TEST(UrlText, SlashesFoldExceptAfterTheSchemesColon) {
  EXPECT_EQ(Net_UrlFoldSlashes("http://a.b//c\\\\d/e"), "http://a.b/c/d/e");
  // The search resumes where a slash was erased, so a longer run shrinks one slash at a time:
  // "/x///y" becomes "/x//y", then "/x/y".
  EXPECT_EQ(Net_UrlFoldSlashes("//x///y"), "/x/y");
  EXPECT_EQ(Net_UrlFoldSlashes("mailto:me@x"), "mailto:me@x");
  EXPECT_EQ(Net_UrlFoldSlashes("file:///tmp//a"), "file:///tmp/a");
}

// The opener is a script that writes its arguments where the test can read them.
class UrlOpen : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    Write(root_ + "opener.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.out\"\n");
    chmod((root_ + "opener.sh").c_str(), 0755);
    setenv("BRASSWICK_URL_OPENER", (root_ + "opener.sh").c_str(), 1);
    Function_Clear();
    Net_UrlBuiltinsRegister();
  }
  void TearDown() override {
    // The environment and the function registry belong to the whole process, so both are cleared
    // for the tests that follow.
    unsetenv("BRASSWICK_URL_OPENER");
    Function_Clear();
    GameFolders::TearDown();
  }
  testing_io::CallResult Call(const char* name, std::vector<RValue> args) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id));
    const char* n = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(id, &n, &routine, &argc);
    return testing_io::Call(routine, std::move(args));
  }
  // The script may still be running when the built-in returns, so this retries for about two
  // seconds. An empty file counts as not ready, because the shell creates it before printf writes.
  std::string Opened() {
    for (int i = 0; i < 200; ++i) {
      const std::string out = Read(root_ + "opener.sh.out");
      if (out != "<missing>" && !out.empty()) return out;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "<nothing>";
  }
};

TEST_F(UrlOpen, TheAddressIsOneArgumentOfTheOpenerNeverAShellLine) {
  // The space and the semicolon must arrive inside the single argument, and only the double slash
  // is folded. Had a shell read the text, "touch pwned" could have left a file.
  EXPECT_EQ(Call("url_open", {Str("https://x.test/a b;touch pwned//c")}).real(), 0);
  EXPECT_EQ(Opened(), "1|https://x.test/a b;touch pwned/c|");
  EXPECT_EQ(access((game_ + "pwned").c_str(), F_OK), -1);
}

TEST_F(UrlOpen, SandboxFilesOpenByPathAndOtherProtocolsAreRefused) {
  Write(save_ + "page.html", "<p>");
  // Without a colon the text is looked up as a file, first among the saved ones. The "_blank" has
  // no effect, since url_open_ext passes on only its first argument.
  EXPECT_EQ(Call("url_open_ext", {Str("page.html"), Str("_blank")}).real(), 0);
  EXPECT_EQ(Opened(), "1|file://" + save_ + "page.html|");
  // A file of the game's folder: a file URL with no host, its bytes escaped.
  Write(game_ + "a page#1.html", "<p>");
  unlink((root_ + "opener.sh.out").c_str());
  EXPECT_EQ(Call("url_open", {Str("a page#1.html")}).real(), 0);
  // The space (0x20) becomes %20 and '#' (0x23) becomes %23; an unescaped '#' would start a
  // fragment and cut the file name short.
  EXPECT_EQ(Opened(), "1|file://" + game_ + "a%20page%231.html|");
  struct Case {
    const char* text;
    const char* error;
  };
  // A colon at index 1 is taken for a drive letter, so "C:\\nowhere.html" fails as a missing file
  // and not as a protocol. The others are judged by what stands before their first colon after
  // trimming and lower-casing: "fi\nle:" is read as "file".
  const Case cases[] = {
      {"nowhere.html", "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file."},
      {"C:\\nowhere.html", "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file."},
      {"JavaScript:alert(1)", "Requested URI protocol is not supported."},
      {"FILE:/etc/passwd", "Requested URI protocol is not supported."},
      // Whatever the spelling, no file, script or other handler reaches the opener.
      {"file:\\etc\\passwd", "Requested URI protocol is not supported."},
      {" file:///etc/passwd", "Requested URI protocol is not supported."},
      {"\tFile:///etc/passwd", "Requested URI protocol is not supported."},
      {"fi\nle:///etc/passwd", "Requested URI protocol is not supported."},
      {"file:etc/passwd", "Requested URI protocol is not supported."},
      {"view-source:file:///etc/passwd", "Requested URI protocol is not supported."},
      {"data:text/html,<script>x</script>", "Requested URI protocol is not supported."},
      {"smb://host/share", "Requested URI protocol is not supported."},
  };
  unlink((root_ + "opener.sh.out").c_str());
  for (const Case& c : cases) EXPECT_EQ(Call("url_open", {Str(c.text)}).error, c.error) << c.text;
  // One wait covers the whole batch: the old output was removed first, so any refused text that
  // reached the script would show here.
  EXPECT_EQ(Opened(), "<nothing>");
  EXPECT_EQ(Call("url_open", {testing_io::Num(3)}).error, "Illegal argument type");
  // Allowed schemes are opened as judged: trimmed, the scheme in lower case.
  EXPECT_EQ(Call("url_open", {Str(" HTTPS://x.test/a\\b ")}).real(), 0);
  EXPECT_EQ(Opened(), "1|https://x.test/a/b|");
  unlink((root_ + "opener.sh.out").c_str());
  EXPECT_EQ(Call("url_open", {Str("mailto:me@x.test")}).real(), 0);
  EXPECT_EQ(Opened(), "1|mailto:me@x.test|");
  // Replaces the script with a path that does not exist; the failed start must come back as 1.
  setenv("BRASSWICK_URL_OPENER", (root_ + "no-such-opener").c_str(), 1);
  EXPECT_EQ(Call("url_open", {Str("https://x.test")}).real(), 1);
}

}  // namespace bw::url_builtins_test
