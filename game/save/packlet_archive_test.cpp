// The archive file: its text byte for byte, entries written and read back by name and index,
// the missing-key marker, read-only entries, and damaged data read as nothing.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/save/packlet_test_world.h"

namespace bw::game::packlet_archive_test {

BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_write);
BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_count);
BW_FUNCTION(buffer_create);
BW_FUNCTION(buffer_write);
BW_FUNCTION(buffer_peek);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_delete);

class PackletArchive : public test::SaveAreaWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Load({"__Packlet", "__FileTree"})); }

  // A grow buffer of `capacity` bytes holding `bytes`.
  Value Bytes(const std::string& bytes, int capacity = 64) {
    const Value b = f.Call(buffer_create, capacity, 1, 1);
    for (unsigned char c : bytes) f.Call(buffer_write, b, 1, int(c));
    return b;
  }
  // The bytes of a buffer that packlet_read gave, freed; "-1" when it gave none.
  std::string Read(const Value& file, const Value& entry) {
    const Value b = f.Call(packlet_read, file, entry);
    if (!f.Call(buffer_exists, b).Truthy()) return "-1";
    std::string out;
    for (int i = 0, n = f.Call(buffer_get_size, b).Int(); i < n; ++i) out += char(f.Call(buffer_peek, b, i, 1).Int());
    f.Call(buffer_delete, b);
    return out;
  }
  bool Write(const char* file, const std::string& bytes, const char* path) {
    const Value b = Bytes(bytes);
    const bool ok = f.Call(packlet_write, file, b, path).Truthy();
    f.Call(buffer_delete, b);
    return ok;
  }

  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(PackletArchive, ANewUsersFileWithOneEntryReadsLineForLine) {
  f.Call(packlet_create, "Users");
  EXPECT_EQ(FileText("Users"), "[?]\r\n?=\"Packlet by TORVANE\"\r\n");
  ASSERT_TRUE(Write("Users", std::string("hello\0", 6), "UserData"));
  // The data is zlib at its default level over the six bytes, in standard base64.
  EXPECT_EQ(FileText("Users"),
            "[?]\r\n"
            "?=\"Packlet by TORVANE\"\r\n"
            "0=\"UserData\"\r\n"
            "[UserData]\r\n"
            "index=\"0\"\r\n"
            "data=\"eJzLSM3JyWcAAAhBAhU=\"\r\n"
            "path=\"\"\r\n"
            "readonly=\"false\"\r\n");
  EXPECT_EQ(Read("Users", "UserData"), std::string("hello\0", 6)) << "the trailing NUL comes back";
}

TEST_F(PackletArchive, EntriesAreFoundByNameOrIndexAndMissingOnesReadAsNothing) {
  f.Call(packlet_create, "Users");
  ASSERT_TRUE(Write("Users", std::string("a\0b", 3), "UserData"));
  ASSERT_TRUE(Write("Users", "scores", "AHS"));
  ASSERT_TRUE(Write("Users", "new users", "UserData")) << "a rewrite keeps the entry's index";
  EXPECT_EQ(f.Call(packlet_count, "Users").Int(), 2);
  struct Case {
    Value entry;
    std::string bytes;
  } cases[] = {
      {Value(0), "new users"},        {Value(1), "scores"},  {Value("UserData"), "new users"},
      {Value("any\\folder/AHS"), "scores"},  // only the file name counts
      {Value("userdata"), "-1"},      // names are case-sensitive
      {Value(1.5), "-1"},             // looks up the key "1.50"
      {Value(2), "-1"},               // the missing-key marker names no section
      {Value("Nothing"), "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Read("Users", c.entry), c.bytes) << f.Call(packlet_count, "Users").Int();
}

TEST_F(PackletArchive, AWriteTakesTheFileNameOfItsPathAndStoresOnlyTheUsedBytes) {
  f.Call(packlet_create, "Users");
  const Value b = Bytes(std::string(300, 'x'), 1024);
  ASSERT_TRUE(f.Call(packlet_write, "Users", b, "Folder\\UserData").Truthy());
  f.Call(buffer_delete, b);
  EXPECT_NE(FileText("Users").find("[UserData]\r\nindex=\"0\"\r\n"), std::string::npos);
  EXPECT_NE(FileText("Users").find("path=\"\"\r\n"), std::string::npos);
  EXPECT_EQ(Read("Users", "UserData"), std::string(300, 'x'));
}

TEST_F(PackletArchive, MissingArchivesAndReadOnlyEntriesAreRefusedWithoutChange) {
  EXPECT_FALSE(Write("Nowhere", "x", "UserData"));
  EXPECT_FALSE(Exists("Nowhere")) << "a write never creates an archive";
  EXPECT_EQ(f.Call(packlet_count, "Nowhere").Int(), -1);
  EXPECT_EQ(Read("Nowhere", 0), "-1");

  // An entry without a "readonly" key counts as read-only, as does "true".
  for (const char* flag : {"", "readonly=\"true\"\r\n"}) {
    const std::string text = std::string("[?]\r\n0=\"UserData\"\r\n[UserData]\r\nindex=\"0\"\r\n"
                                         "data=\"eJzLSM3JyWcAAAhBAhU=\"\r\npath=\"\"\r\n") + flag;
    WriteFile("Locked", text);
    EXPECT_FALSE(Write("Locked", "other", "UserData")) << flag;
    EXPECT_EQ(FileText("Locked"), text) << "left byte for byte";
    EXPECT_EQ(Read("Locked", "UserData"), std::string("hello\0", 6)) << "reading ignores the flag";
  }
}

TEST_F(PackletArchive, AGapInTheIndexListEndsTheCountAndTheNextEntryFillsIt) {
  WriteFile("Gap", "[?]\r\n0=\"A\"\r\n2=\"C\"\r\n[A]\r\nindex=\"0\"\r\ndata=\"eJxz9AgGAAGpAN0=\"\r\nreadonly=\"false\"\r\n"
                   "[C]\r\nindex=\"2\"\r\ndata=\"eJxz9AgGAAGpAN0=\"\r\nreadonly=\"false\"\r\n");
  EXPECT_EQ(f.Call(packlet_count, "Gap").Int(), 1);
  ASSERT_TRUE(Write("Gap", "b", "B"));
  EXPECT_EQ(Read("Gap", 1), "b");
  EXPECT_EQ(Read("Gap", 2), "AHS") << "key 2 still names the older entry";
}

TEST_F(PackletArchive, DamagedDataReadsAsNothing) {
  // Each a "data" value a cut or edited file may hold: missing, empty, not base64, base64 that
  // is no zlib stream, a stream cut short, a stream whose check sum is wrong.
  const char* values[] = {nullptr, "", "!!!!", "aGVsbG8=", "eJzLSM3J", "eJzLSM3JyWcAAAhBAxU="};
  for (const char* data : values) {
    std::string text = "[?]\r\n0=\"E\"\r\n[E]\r\nindex=\"0\"\r\n";
    if (data != nullptr) text += std::string("data=\"") + data + "\"\r\n";
    WriteFile("Damaged", text);
    EXPECT_EQ(Read("Damaged", "E"), "-1") << (data != nullptr ? data : "(no data)");
  }
}

}  // namespace bw::game::packlet_archive_test
