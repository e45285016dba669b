/*
 * Tests ini parsing, editing and storing. The parse and edit tests work on nameless inis made from
 * text, so they touch no disk. The store tests use the GameFolders fixture, whose separate bundle
 * and save folders show which copy is read and which is written. Expected texts are compared byte
 * for byte, which fixes the order of entries, the quotes and the "\r\n" line ends.
 */
#include "runner/io/ini_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

std::unique_ptr<IniFile> ParseIni(const std::string& text) {
  return std::unique_ptr<IniFile>(IniFile::FromText(text.c_str()));
}

// The marker tells a missing key from one whose value is empty.
std::string IniValue(IniFile& ini, const char* section, const char* key) {
  IniKey* k = ini.FindKey(section, key);
  return k ? k->value : "<absent>";
}

// For a named ini this also stores the file, since Serialise writes when there are changes.
std::string IniText(IniFile& ini) {
  char* t = ini.Serialise();
  std::string s = t;
  std::free(t);
  return s;
}

TEST(IniParse, CommentsQuotesAndOddSpacingWithAnyLineEnds) {
  // The same text is built with each kind of line end, because a lone '\r' has to end values and
  // comments just as '\n' does.
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    // "junk=1" stands before the first header and must vanish; the second `x` checks that the
    // first value is kept.
    std::string text = std::string("junk=1") + eol + "[A]" + eol + "x = 1 ; note" + eol +
                       "y= \"two words\" trailing" + eol + "z=" + eol + "; comment" + eol +
                       "k\t=\t'single \"q\"' " + eol + "w=x=y   " + eol + "x=second" + eol +
                       "c=#FF0000" + eol + "q=\"#FF0000\"" + eol + "[ B ]" + eol + "v=end";
    auto ini = ParseIni(text);
    EXPECT_EQ(IniValue(*ini, "A", "x"), "1") << eol;
    EXPECT_EQ(IniValue(*ini, "A", "y"), "two words");
    EXPECT_EQ(IniValue(*ini, "A", "z"), "<absent>");
    EXPECT_EQ(IniValue(*ini, "A", "k"), "single \"q\"");  // comment line did not eat the 'k'
    EXPECT_EQ(IniValue(*ini, "A", "w"), "x=y");
    EXPECT_EQ(IniValue(*ini, "A", "c"), "<absent>");
    EXPECT_EQ(IniValue(*ini, "A", "q"), "#FF0000");
    EXPECT_EQ(IniValue(*ini, " B ", "v"), "end");
    EXPECT_EQ(ini->FindSection("junk"), nullptr);
    EXPECT_EQ(ini->FindKey("A", "X"), nullptr);  // names are case-sensitive
  }
}

TEST(IniParse, TruncatedAndMalformedTextEndsCleanly) {
  // The cases stop inside a header, a name, a value and an open quote, or lack the '=' or the
  // name. Each must parse to some ini that can still be serialised.
  const char* cases[] = {"", "[", "[A", "[A]\nx", "[A]\nx=\"open", "[A]\nx=", "\xEF\xBB\xBF[A]\nx=1",
                         "[A]\nno equals here\n[B]", "[A]]]\n=v\n", "[A]\n\"=\n"};
  for (const char* text : cases) {
    auto ini = ParseIni(text);
    free(ini->Serialise());
  }
  EXPECT_EQ(IniValue(*ParseIni("\xEF\xBB\xBF[A]\nx=1"), "A", "x"), "1");
  EXPECT_EQ(IniValue(*ParseIni("[A]\nx=\"open"), "A", "x"), "open");
  // A line without '=' ends the search for keys, but the parser still moves on to the next header.
  EXPECT_NE(ParseIni("[A]\nno equals here\n[B]")->FindSection("B"), nullptr);
  // A header that is not closed creates no section at all.
  EXPECT_EQ(ParseIni("[A")->sections.size(), 0u);
}

TEST(IniEdit, SerialiseKeepsFileOrderAndQuotesEveryValue) {
  auto ini = ParseIni("[Z]\nb=2\na=1\n[A]\nk=v\n");
  ini->SetValue("Z", "new", "n");
  // A null value is stored as an empty one, and the missing section is created after [A].
  ini->SetValue("New", "x", nullptr);
  ini->SetValue("A", "k", "changed");
  EXPECT_EQ(IniText(*ini),
            "[Z]\r\nb=\"2\"\r\na=\"1\"\r\nnew=\"n\"\r\n[A]\r\nk=\"changed\"\r\n[New]\r\nx=\"\"\r\n");
  EXPECT_TRUE(ini->DeleteKey("Z", "a"));
  // The second deletion finds nothing and reports false.
  EXPECT_FALSE(ini->DeleteKey("Z", "a"));
  EXPECT_TRUE(ini->DeleteSection("A"));
  EXPECT_FALSE(ini->DeleteSection("A"));
  EXPECT_EQ(IniText(*ini), "[Z]\r\nb=\"2\"\r\nnew=\"n\"\r\n[New]\r\nx=\"\"\r\n");
  EXPECT_FALSE(ini->SetValue(nullptr, "k", "v"));
}

TEST(IniEdit, RoundTripThroughTheSerialisedForm) {
  // The inner quote in the last line ends the value early, so `q` reads as "has" before any edit
  // takes place.
  auto ini = ParseIni("[S]\r\n  spaced key   =   value with spaces   \r\nq=\"has\"quote\"\r\n");
  ini->SetValue("S", "quote", "a\"b");
  auto again = ParseIni(IniText(*ini));
  EXPECT_EQ(IniValue(*again, "S", "spaced key"), "value with spaces");
  EXPECT_EQ(IniValue(*again, "S", "q"), "has");
  EXPECT_EQ(IniValue(*again, "S", "quote"), "a");  // a value cannot hold its own quote
}

using IniStore = testing_io::GameFolders;

TEST_F(IniStore, LoadsFromTheSaveAreaFirstAndStoresThere) {
  // The file exists only in the bundle at first, so the first load has to fall through to it.
  Write(game_ + "opt.ini", "[A]\nk=bundle\n");
  {
    IniFile ini("opt.ini", false);
    EXPECT_EQ(IniValue(ini, "A", "k"), "bundle");
    ini.SetValue("A", "k", "mine");
    // The returned text is not needed here; the call is made for its store into the save area,
    // which must leave the bundle copy as it was.
    free(ini.Serialise());
  }
  EXPECT_EQ(Read(save_ + "opt.ini"), "[A]\r\nk=\"mine\"\r\n");
  EXPECT_EQ(Read(game_ + "opt.ini"), "[A]\nk=bundle\n");
  // Both folders now hold the file, and the save copy has to win.
  IniFile again("opt.ini", false);
  EXPECT_EQ(IniValue(again, "A", "k"), "mine");
  // The flush command stores without closing and adds nothing.
  again.SetValue("A", "k", "flushed");
  again.SetValue("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW");
  EXPECT_FALSE(again.Changed());
  EXPECT_EQ(again.FindSection("SYSTEM_COMMAND"), nullptr);
  EXPECT_EQ(Read(save_ + "opt.ini"), "[A]\r\nk=\"flushed\"\r\n");
  // An unchanged file is not written.
  Write(save_ + "opt.ini", "[A]\nk=other\n");
  IniFile reread("opt.ini", false);
  // The unquoted "\n" form on disk shows whether a write happened: storing would turn it into the
  // quoted "\r\n" form.
  free(reread.Serialise());
  EXPECT_EQ(Read(save_ + "opt.ini"), "[A]\nk=other\n");
}

// The hook appends to this from the reading thread, so it is examined only after the future has
// delivered its result.
std::string g_debugText;

// An ini file that is a FIFO (or a device) is skipped at once, reads as an empty file, and is
// named on the debug console; the start-up that opens it never waits for a writer. Should the
// read hang, the test fails and then feeds the FIFO so that the reader can end.
TEST_F(IniStore, AFifoInTheFilesPlaceIsSkippedAndReportedWithoutWaiting) {
  ASSERT_EQ(mkfifo((game_ + "options.ini").c_str(), 0600), 0);
  void (*saved)(const char*) = Value_RuntimeHooks().debugConsoleWrite;
  g_debugText.clear();
  Value_RuntimeHooks().debugConsoleWrite = [](const char* text) { g_debugText += text; };
  // The load runs on another thread so that a read that hangs can be noticed here by a timeout.
  std::future<size_t> sections = std::async(std::launch::async, [] { return IniFile("options.ini", true).sections.size(); });
  if (sections.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
    ADD_FAILURE() << "the ini read waits on a FIFO";
    const int unblock = open((game_ + "options.ini").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    sections.wait();
    if (unblock >= 0) close(unblock);
  }
  EXPECT_EQ(sections.get(), 0u);
  // Restored only after get(), when the reader has finished and can no longer call the hook.
  Value_RuntimeHooks().debugConsoleWrite = saved;
  EXPECT_NE(g_debugText.find("options.ini' is not a regular file"), std::string::npos) << g_debugText;
}

}  // namespace
}  // namespace bw
