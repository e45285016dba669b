#include "runner/io/file_handles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "tests/support/unprivileged_run.h"

namespace bw {
namespace {

using FileHandles = testing_io::GameFolders;

std::string Drain(LoadSaveFile* h) {
  std::string out;
  for (int c; (c = LoadSave_fgetc(h)) >= 0;) out += static_cast<char>(c);
  return out;
}

TEST_F(FileHandles, ReadingFindsTheBundleCopyFirst) {
  Write(game_ + "f.txt", "bundle");
  Write(save_ + "f.txt", "save");
  Write(save_ + "g.txt", "only save");
  LoadSaveFile* h = LoadSave_fopen("f.txt", "rb");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Drain(h), "bundle");
  EXPECT_FALSE(LoadSave_fclose(h));
  h = LoadSave_fopen("g.txt", "r");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Drain(h), "only save");
  LoadSave_fclose(h);
  EXPECT_EQ(LoadSave_fopen("missing.txt", "r"), nullptr);
}

TEST_F(FileHandles, ModesDecideWhatIsLoadedAndStored) {
  Write(save_ + "a.bin", "0123456789");
  // rw: loaded and writable; closing unchanged stores the same bytes.
  LoadSaveFile* h = LoadSave_fopen("a.bin", "rw");
  ASSERT_NE(h, nullptr);
  char buf[4];
  EXPECT_EQ(LoadSave_fread(buf, 1, 4, h), 4);
  EXPECT_TRUE(LoadSave_fclose(h));
  EXPECT_EQ(Read(save_ + "a.bin"), "0123456789");
  // a: appends after the content.
  h = LoadSave_fopen("a.bin", "a");
  LoadSave_fwrite("X", 1, 1, h);
  EXPECT_TRUE(LoadSave_fclose(h));
  EXPECT_EQ(Read(save_ + "a.bin"), "0123456789X");
  // w alone: never loads; closing without writing leaves an empty file.
  h = LoadSave_fopen("a.bin", "w");
  EXPECT_EQ(LoadSave_ftell(h), 0);
  EXPECT_TRUE(LoadSave_fclose(h));
  EXPECT_EQ(Read(save_ + "a.bin"), "");
  // A refused name opens for writing but stores nothing.
  testing::internal::CaptureStderr();
  h = LoadSave_fopen("../../outside/x", "w");
  ASSERT_NE(h, nullptr);
  LoadSave_fwrite("x", 1, 1, h);
  EXPECT_FALSE(LoadSave_fclose(h));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(outside_ + "x"), "<missing>");
}

// Appending keeps the file's bytes and stores them with the new ones over the file at the close,
// so a file it cannot read whole or may not write is refused at the open and stays as it was:
// nothing replaces an unreadable file or rewrites a read-only one. Opened as an ordinary user
// (the superuser reads and writes any file), in a save folder that user may write.
TEST_F(FileHandles, AppendingRefusesAFileItCannotReadOrWrite) {
  chmod(root_.c_str(), 0755);
  chmod((root_ + "user").c_str(), 0755);
  Write(save_ + "kept.txt", "");
  chmod(save_.c_str(), 0777);
  const struct {
    const char* what;
    mode_t mode;  // 0: a folder in the file's place
  } kCases[] = {{"unreadable", 0200}, {"read-only", 0444}, {"write-only and unreadable", 0000}, {"a folder", 0}};
  for (const auto& c : kCases) {
    const std::string path = save_ + "log.txt";
    (void)!system(("rm -rf '" + path + "'").c_str());
    if (c.mode == 0) {
      mkdir(path.c_str(), 0777);
    } else {
      Write(path, "earlier\n");
      chmod(path.c_str(), c.mode);
    }
    const int code = test::RunUnprivileged([] {
      LoadSaveFile* h = LoadSave_fopen("log.txt", "a+");
      if (h == nullptr) return 0;
      LoadSave_fwrite("new\n", 1, 4, h);
      LoadSave_fclose(h);
      return 1;
    });
    EXPECT_EQ(code, 0) << c.what << ": the open did not fail";
    chmod(path.c_str(), 0755);
    if (c.mode != 0) { EXPECT_EQ(Read(path), "earlier\n") << c.what; }
  }
  // A file that can be read and written takes the new bytes after its own.
  (void)!system(("rm -rf '" + save_ + "log.txt'").c_str());
  Write(save_ + "log.txt", "earlier\n");
  LoadSaveFile* h = LoadSave_fopen("log.txt", "a+");
  ASSERT_NE(h, nullptr);
  LoadSave_fwrite("new\n", 1, 4, h);
  EXPECT_TRUE(LoadSave_fclose(h));
  EXPECT_EQ(Read(save_ + "log.txt"), "earlier\nnew\n");
}

TEST_F(FileHandles, TextModeSkipsTheByteOrderMark) {
  Write(game_ + "bom3", "\xEF\xBB\xBF");
  Write(game_ + "bom2", "\xEF\xBB");
  LoadSaveFile* h = LoadSave_fopen("bom3", "rt");
  EXPECT_EQ(LoadSave_ftell(h), 3);
  EXPECT_TRUE(LoadSave_feof(h));
  LoadSave_fclose(h);
  h = LoadSave_fopen("bom2", "rt");
  EXPECT_EQ(LoadSave_ftell(h), 0);
  LoadSave_fclose(h);
  h = LoadSave_fopen("bom3", "rb");
  EXPECT_EQ(LoadSave_ftell(h), 0);
  LoadSave_fclose(h);
}

TEST(FileHandleOps, SeekTellGetcAndPuts) {
  LoadSaveFile* h = Io_LoadSave_fopenMemory("0123456789", 10);
  EXPECT_EQ(LoadSave_fseek(h, 2, 2), 8);
  EXPECT_EQ(LoadSave_fseek(h, -5, 2), 10);
  EXPECT_EQ(LoadSave_fseek(h, 20, 2), 0);
  EXPECT_EQ(LoadSave_fseek(h, -3, 0), 0);
  EXPECT_EQ(LoadSave_fseek(h, -3, 1), 0);
  EXPECT_EQ(LoadSave_fseek(h, 4, 7), 0);
  LoadSave_fseek(h, 10, 0);
  EXPECT_EQ(LoadSave_fgetc(h), -1);
  EXPECT_EQ(LoadSave_fgetc(h), -1);
  EXPECT_EQ(LoadSave_ftell(h), 12);
  EXPECT_TRUE(LoadSave_IsLineEnd(h));
  LoadSave_fclose(h);

  h = Io_LoadSave_fopenMemory(nullptr, 0);
  EXPECT_EQ(LoadSave_fputs(h, "x\ny\r\nz"), 7);
  EXPECT_EQ(LoadSave_fputs(h, "\n"), 2);
  EXPECT_EQ(LoadSave_fputs(h, ""), 0);
  EXPECT_EQ(std::string(h->bytes.begin(), h->bytes.end()), "x\r\ny\r\nz\r\n");
  LoadSave_fclose(h);
}

TEST(FileHandleOps, ReadRealTakesTheLongestNumberPrefix) {
  struct Case {
    const char* text;
    double value;
    int used;
  } cases[] = {
      {"  12.5e2xyz", 1250, 8}, {"-7", -7, 2},   {"0x1F ", 31, 4}, {"abc", 0, 0},
      {"\t\n+.5", 0.5, 5},      {"1e", 1, 1},    {"", 0, 0},
  };
  for (const Case& c : cases) {
    LoadSaveFile* h = Io_LoadSave_fopenMemory(c.text, static_cast<int32_t>(std::strlen(c.text)));
    double v = -1;
    EXPECT_EQ(LoadSave_ReadReal(h, &v), c.used) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(LoadSave_ftell(h), c.used) << c.text;
    LoadSave_fclose(h);
  }
  // Unterminated data: the conversion stops at the end of the bytes.
  LoadSaveFile* h = Io_LoadSave_fopenMemory("12345", 2);
  double v = 0;
  LoadSave_ReadReal(h, &v);
  EXPECT_EQ(v, 12);
  LoadSave_fclose(h);
  h = Io_LoadSave_fopenMemory("nAn", 3);
  LoadSave_ReadReal(h, &v);
  EXPECT_TRUE(std::isnan(v));
  LoadSave_fclose(h);
}

}  // namespace
}  // namespace bw
