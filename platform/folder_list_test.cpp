#include "platform/folder_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::folder_list_test {

// Every entry in order, empty ones where the list has them, none at all for no list.
TEST(FolderList, EntriesInOrderWithTheEmptyOnesKept) {
  struct Row {
    const char* list;
    std::vector<std::string> folders;
  } rows[] = {
      {nullptr, {}},
      {"", {""}},
      {"/usr/bin", {"/usr/bin"}},
      {"/a:/b/c:/d", {"/a", "/b/c", "/d"}},
      {":/a::/b:", {"", "/a", "", "/b", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.list != nullptr ? row.list : "(none)");
    EXPECT_EQ(host::FolderList_Split(row.list), row.folders);
  }
}

}  // namespace bw::folder_list_test
