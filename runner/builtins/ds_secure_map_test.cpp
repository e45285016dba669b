// Secure map files and buffers: written and read back on this machine, refused when tampered.
#include "runner/builtins/ds_secure_map.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "tests/fixtures/runner/builtins/ds_test_support.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/file_sandbox.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"

namespace bw::ds_secure_map_test {

using namespace ds_testing;

class DsSecure : public DsTest {};

TEST_F(DsSecure, TextRoundTripsWithNestedContainers) {
  RValue m = Invoke(ds_map_create, {}).value;
  RValue l = Invoke(ds_list_create, {}).value;
  RValue inner = Invoke(ds_map_create, {}).value;
  Invoke(ds_list_add, {l, Num(1), Str("two")});
  Invoke(ds_map_add, {inner, Str("deep"), Num(3)});
  Invoke(ds_map_add_list, {m, Str("list"), l});
  Invoke(ds_map_add_map, {m, Str("map"), inner});
  Invoke(ds_map_add, {m, Str("name"), Str("hero")});
  int32_t length = 0;
  char* text = Builtins_DsMapSecureText(IndexOf(m), &length);
  for (int i = 0; i < 80; ++i) EXPECT_TRUE(std::isxdigit(text[i]) && !std::isupper(text[i])) << i;
  const int32_t back = Builtins_DsMapFromSecureText(text, length);
  ASSERT_GE(back, 0);
  EXPECT_EQ(Text(Invoke(ds_map_find_value, {Num(back), Str("name")}).value), "hero");
  EXPECT_TRUE(Invoke(ds_map_is_list, {Num(back), Str("list")}).value.real);
  EXPECT_TRUE(Invoke(ds_map_is_map, {Num(back), Str("map")}).value.real);
  text[5] = text[5] == '0' ? '1' : '0';
  EXPECT_EQ(Builtins_DsMapFromSecureText(text, length), -2);
  EXPECT_EQ(Builtins_DsMapFromSecureText(text, 79), -2);
  std::free(text);
}

TEST_F(DsSecure, TheKeyIsASettingThatChangesTheHeader) {
  char* before = DsMap_BuildSecureHeader();
  const DsSecureKey saved = Builtins_DsMapSecureKey();
  DsSecureKey other = saved;
  other.evenConstant ^= 0xFF;
  other.oddConstant ^= 0xFF;
  Builtins_DsMapSetSecureKey(other);
  char* after = DsMap_BuildSecureHeader();
  Builtins_DsMapSetSecureKey(saved);
  EXPECT_EQ(std::strlen(before), 80u);
  EXPECT_STRNE(before, after);
  EXPECT_TRUE(DsMap_CheckSecureHeader(before));
  std::free(before);
  std::free(after);

  DsSecureKey parsed;
  ASSERT_TRUE(Builtins_DsMapParseSecureKey(" 9, 0, 255 ", &parsed));
  EXPECT_EQ(parsed.index, 9);
  EXPECT_EQ(parsed.evenConstant, 0);
  EXPECT_EQ(parsed.oddConstant, 255);
  for (const char* bad : {"", "1,2", "1,2,256", "1,2,3x", "a,b,c"}) EXPECT_FALSE(Builtins_DsMapParseSecureKey(bad, &parsed)) << bad;
}

TEST_F(DsSecure, BuffersRoundTripAndAForeignPositionIsRefused) {
  RValue m = Invoke(ds_map_create, {}).value;
  Invoke(ds_map_add, {m, Str("k"), Num(7)});
  const int32_t buffer = Buffer_Create(64, 1, 1);  // grows
  EXPECT_EQ(Invoke(ds_map_secure_save_buffer, {m, Num(buffer)}).value.real, 0);
  Buffer_Get(buffer)->m_Position = 1;
  EXPECT_EQ(Invoke(ds_map_secure_load_buffer, {Num(buffer)}).value.real, -1);
  Buffer_Get(buffer)->m_Position = 0;
  auto loaded = Invoke(ds_map_secure_load_buffer, {Num(buffer)});
  ASSERT_EQ(loaded.value.Kind(), KIND_REF);
  EXPECT_EQ(Invoke(ds_map_find_value, {loaded.value, Str("k")}).value.real, 7);
  EXPECT_EQ(Invoke(ds_map_secure_load_buffer, {Num(buffer + 100)}).value.real, -1);
  Buffer_Free(buffer);
}

}  // namespace bw::ds_secure_map_test

namespace bw::ds_secure_map_file_test {

using namespace ds_testing;

// Saving and loading through the save area, with the tables emptied around each test.
class DsSecureFiles : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    Ds_FreeAll();
  }
  void TearDown() override {
    Ds_FreeAll();
    GameFolders::TearDown();
  }
};

TEST_F(DsSecureFiles, SavedFilesLoadBackAndTamperedOnesAreRefused) {
  RValue m = Invoke(ds_map_create, {}).value;
  Invoke(ds_map_add, {m, Str("gold"), Num(12)});
  EXPECT_EQ(Invoke(ds_map_secure_save, {m, Str("save.dat")}).value.real, 0);
  const std::string bytes = Read(save_ + "save.dat");
  ASSERT_GT(bytes.size(), 80u);
  auto loaded = Invoke(ds_map_secure_load, {Str("save.dat")});
  ASSERT_EQ(loaded.value.Kind(), KIND_REF);
  EXPECT_EQ(Invoke(ds_map_find_value, {loaded.value, Str("gold")}).value.real, 12);

  std::string tampered = bytes;
  tampered[3] = tampered[3] == 'a' ? 'b' : 'a';
  Write(save_ + "tampered.dat", tampered);
  EXPECT_EQ(Invoke(ds_map_secure_load, {Str("tampered.dat")}).value.real, -1);
  Write(save_ + "short.dat", bytes.substr(0, 79));
  EXPECT_EQ(Invoke(ds_map_secure_load, {Str("short.dat")}).value.real, -1);
  EXPECT_EQ(Invoke(ds_map_secure_load, {Str("missing.dat")}).value.real, -1);
}

}  // namespace bw::ds_secure_map_file_test
