/*
 * Checks the path rule by itself, then extraction from archives that MakeZip builds in memory with
 * libzip. Each extraction test writes such an archive into the game folder, extracts it into the
 * save folder "F", and compares the files found there with the console text captured from stderr.
 * Entries that try to leave the folder, a link inside it, and cut or altered archives are covered.
 */
#include "runner/io/zip_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/runner/io/io_files_test_support.h"

namespace bw {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Builds a zip in memory with libzip; names ending in '/' become folder entries.
std::string MakeZip(const Entries& entries) {
  zip_error_t err;
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  // zip_close gives up the archive's hold on the source. This extra one keeps the finished bytes
  // readable afterwards, until zip_source_free below.
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    if (!name.empty() && name.back() == '/') {
      zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // libzip reads the data only at zip_close and then releases it with free, as the last argument
    // of zip_source_buffer asks, so it needs a malloc'd copy. The extra byte keeps the request
    // above zero for empty entries.
    char* copy = static_cast<char*>(malloc(data.size() + 1));
    memcpy(copy, data.data(), data.size());
    zip_source_t* s = zip_source_buffer(z, copy, data.size(), 1);
    zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
  }
  // The archive is compressed and written into the source here; before this call there is nothing
  // to read back.
  zip_close(z);
  zip_source_open(src);
  // Moving to the end and asking for the position gives the archive's size.
  zip_source_seek(src, 0, SEEK_END);
  zip_int64_t size = zip_source_tell(src);
  zip_source_seek(src, 0, SEEK_SET);
  std::string out(static_cast<size_t>(size), '\0');
  zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(src);
  zip_source_free(src);
  return out;
}

TEST(ZipPathCheck, SeparatorsDotDotAndCase) {
  struct Case {
    const char* path;
    bool inside;
  } cases[] = {
      {"/s/F/a.txt", true},         {"/s/f/sub/b.txt", true},   {"/s/F/../x.txt", false},
      {"/s/F/sub\\..\\..\\x", false}, {"/s/F/..\\x.txt", false}, {"/s/F", false},
      {"/s/Fx/a", false},           {"/s/F/..a/b", true},       {"/s/F/a/..", false},
  };
  // The rows cover both separators, a prefix in another case, the folder itself, a longer name
  // with the same start, and ".." in the middle and at the end.
  for (const Case& c : cases) EXPECT_EQ(Zip_IsPathInside("/s/F", c.path), c.inside) << c.path;
}

using ZipExtract = testing_io::GameFolders;

TEST_F(ZipExtract, WritesEntriesIntoTheSaveFolderAndSkipsEscapes) {
  Write(game_ + "pack.zip",
        MakeZip({{"a.txt", "alpha"},
                 {"sub/b.txt", std::string(5000, 'b')},
                 {"dir/", ""},
                 {"empty.txt", ""},
                 {"../x.txt", "escape"},
                 {"sub\\..\\..\\y.txt", "escape"},
                 {"..\\z.txt", "escape"}}));
  std::string folder = Io_ResolveSavePath("F");
  testing::internal::CaptureStderr();
  // All seven entries count, although only a.txt and sub/b.txt are written: the folder and the
  // empty file have size 0, and the other three contain a ".." component.
  EXPECT_EQ(Zip_ExtractToFolder((game_ + "pack.zip").c_str(), folder.c_str()), 7);
  std::string console = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(save_ + "F/a.txt"), "alpha");
  EXPECT_EQ(Read(save_ + "F/sub/b.txt"), std::string(5000, 'b'));
  EXPECT_EQ(Read(save_ + "F/empty.txt"), "<missing>");
  EXPECT_EQ(Read(save_ + "x.txt"), "<missing>");
  EXPECT_EQ(Read(save_ + "y.txt"), "<missing>");
  // The message shows the joined path as it was checked, with its ".." still in it.
  EXPECT_NE(console.find("UNZIP: Suspicious zip entry file will be ignored: " + folder +
                         "/../x.txt"),
            std::string::npos);
}

TEST_F(ZipExtract, LinksInTheDestinationCannotLeadOut) {
  Write(game_ + "pack.zip", MakeZip({{"link/evil.txt", "x"}}));
  std::string folder = Io_ResolveSavePath("F");
  // Makes the folder F exist, as symlink does not create the folders above the link.
  Write(folder + "/keep", "");
  ASSERT_EQ(symlink(outside_.c_str(), (folder + "/link").c_str()), 0);
  testing::internal::CaptureStderr();
  // The entry's path has no "..", so Zip_IsPathInside accepts it and the refusal comes from the
  // save-area write. The result is still 1, the number of entries.
  EXPECT_EQ(Zip_ExtractToFolder((game_ + "pack.zip").c_str(), folder.c_str()), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("UNZIP: Failed to write"),
            std::string::npos);
  EXPECT_EQ(Read(outside_ + "evil.txt"), "<missing>");
}

TEST_F(ZipExtract, DamagedArchivesFailCleanly) {
  std::string good = MakeZip({{"a.txt", std::string(20000, 'q') + "tail"}});
  std::string folder = Io_ResolveSavePath("F");
  // Every truncation gives "cannot open" or skips the entry; nothing crashes or over-reads.
  for (size_t cut : {size_t(0), size_t(10), good.size() / 2, good.size() - 1}) {
    Write(game_ + "cut.zip", good.substr(0, cut));
    testing::internal::CaptureStderr();
    // The result is not compared, as it depends on whether the cut archive still opens; what
    // matters is that no a.txt appears.
    Zip_ExtractToFolder((game_ + "cut.zip").c_str(), folder.c_str());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Read(save_ + "F/a.txt"), "<missing>") << cut;
  }
  // Corrupt the compressed bytes: the CRC or inflate fails and nothing is written.
  std::string bad = good;
  // A local header takes 30 bytes and the name "a.txt" five, so with no extra field the data
  // starts at byte 35. The XOR changes every byte it touches, while the directory at the end stays
  // whole.
  for (size_t i = 40; i < 60; ++i) bad[i] = static_cast<char>(bad[i] ^ 0x5A);
  Write(game_ + "bad.zip", bad);
  testing::internal::CaptureStderr();
  Zip_ExtractToFolder((game_ + "bad.zip").c_str(), folder.c_str());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Read(save_ + "F/a.txt"), "<missing>");
  testing::internal::CaptureStderr();
  // An archive that does not exist gives 0 and the "Unable to open" line.
  EXPECT_EQ(Zip_ExtractToFolder((game_ + "none.zip").c_str(), folder.c_str()), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to open"), std::string::npos);
}

}  // namespace
}  // namespace bw
