// The archive's listings, folders, flags, names and bulk operations: what each finds, what it
// reports, and what it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/save/packlet_test_world.h"

namespace bw::game::packlet_folders_test {

BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_add);
BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_count);
BW_FUNCTION(packlet_exists);
BW_FUNCTION(packlet_list);
BW_FUNCTION(packlet_list_dir);
BW_FUNCTION(packlet_count_dir);
BW_FUNCTION(packlet_verify);
BW_FUNCTION(packlet_get_readonly);
BW_FUNCTION(packlet_set_readonly);
BW_FUNCTION(packlet_move);
BW_FUNCTION(packlet_rename);
BW_FUNCTION(packlet_extract);
BW_FUNCTION(packlet_delete);
BW_FUNCTION(packlet_get_report);
BW_FUNCTION(packlet_write);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(buffer_read);
BW_FUNCTION(file_list);
BW_FUNCTION(filename_is_dir);
BW_FUNCTION(file_move);

// Runs the archive routines on real files in a temporary save area. The helpers turn lists and
// buffers into plain text, so that one comparison checks names, order and count together.
class PackletFolders : public test::SaveAreaWorld {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against routines
  // that failed to load.
  void SetUp() override { ASSERT_TRUE(Load({"__Packlet", "__FileTree"})); }

  // A listing's result as text: "0" or "-1" for the numbers, else the names joined by "|".
  std::string Listed(const Value& v) {
    if (!f.Call(is_array, v).Truthy()) return std::to_string(v.Int());
    std::string out;
    for (int i = 0, n = f.Call(array_length, v).Int(); i < n; ++i) out += (i ? "|" : "") + std::string(v[i].Text());
    return out;
  }
  // The names reported by the latest operation that fills the report. BeginReport empties that
  // same list, so read it before the next such call; it is shared and must not be destroyed here,
  // unlike the list in DirList.
  std::string Report() {
    const Value list = f.Call(packlet_get_report);
    std::string out;
    for (int i = 0, n = f.Call(ds_list_size, list).Int(); i < n; ++i)
      out += (i ? "|" : "") + std::string(f.Call(ds_list_find_value, list, i).Text());
    return out;
  }
  // The buffer from packlet_read is the caller's to delete, so its text is copied into a
  // std::string first. An entry that gives no buffer reads as "-1".
  std::string Text(const char* file, const Value& entry) {
    const Value b = f.Call(packlet_read, file, entry);
    if (!f.Call(buffer_exists, b).Truthy()) return "-1";
    const std::string out = f.Call(buffer_read, b, 11).Text();
    f.Call(buffer_delete, b);
    return out;
  }
  // An archive "A" made from the folder "src": a.txt, b.txt and sub\map.txt (each file its own
  // name and a NUL), then "deep\x.txt" with the folder sub\deeper.
  void MakeArchive() {
    for (const char* name : {"a.txt", "b.txt", "sub\\map.txt", "sub\\deeper\\x.txt"})
      WriteFile(std::string("src\\") + name, std::string(name) + '\0');
    // The tests rely on the resulting indices: 0 is map.txt, 1 is x.txt, 2 is b.txt and 3 is
    // a.txt. Since each file holds its own relative path, reading an index shows which file landed
    // there.
    f.Call(packlet_create, "A", "src");
  }
  std::string DirList(const Value& root, int selector, bool sub) {
    // Without subfolders the third argument is left out rather than passed as false, so the
    // routine's default is what gets tested.
    const Value list = sub ? f.Call(file_list, root, selector, true) : f.Call(file_list, root, selector);
    std::string out;
    for (int i = 0, n = f.Call(ds_list_size, list).Int(); i < n; ++i)
      out += (i ? "|" : "") + std::string(f.Call(ds_list_find_value, list, i).Text());
    f.Call(ds_list_destroy, list);
    return out;
  }

  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(PackletFolders, APathIsTakenForAFolderByItsTextAlone) {
  // No file is written in this test, so the answer can come only from the text. A dot counts in
  // the last part alone: "data.old\notes" is a folder, "backup.old" is not.
  struct Case {
    const char* path;
    bool folder;
  } cases[] = {{"UserData", true}, {"README", true}, {"data.old\\notes", true}, {"notes.txt", false},
               {"backup.old", false}, {"", true}, {"a/b.c/d", true}};
  for (const Case& c : cases) EXPECT_EQ(f.Call(filename_is_dir, c.path).Truthy(), c.folder) << c.path;
}

TEST_F(PackletFolders, AFolderTreeIsListedInItsSortedOrder) {
  // The names are chosen around "?" (0x3F): "1" is 0x31, so 1data is listed before the root's
  // x.txt and z.txt, while "d" and "s" are higher and follow them.
  for (const char* name : {"x.txt", "sub\\y.txt", "1data\\q.txt", "data\\r.txt", "z.txt"}) WriteFile(std::string("t\\") + name, "1");
  // README is a file on disk, yet with no dot in its name it appears among the folders and is
  // absent from the file listings.
  WriteFile("t\\README", "a file without an extension");
  struct Case {
    int selector;
    bool sub;
    const char* listed;
  } cases[] = {
      // The root's files come after folders whose names sort below "?" and before the others.
      {0, true, "1data\\q.txt|x.txt|z.txt|data\\r.txt|sub\\y.txt"},
      {16, true, "1data\\|README\\|data\\|sub\\"},
      {16, false, "README\\"},  // without the subfolders flag only files are found
      {0, false, "x.txt|z.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirList("t", c.selector, c.sub), c.listed) << c.selector << c.sub;
  EXPECT_EQ(DirList("t\\x.txt", 0, true), "") << "a root that names a file lists nothing";
  EXPECT_EQ(DirList("missing", 0, true), "");
}

TEST_F(PackletFolders, AddingAFolderStoresItsFilesInReverseListingOrderWithTheirFolders) {
  MakeArchive();
  // Listed forward the folder gives a.txt, b.txt, sub\deeper\x.txt, sub\map.txt. Adding walks this
  // backwards, so a.txt gets the last index, 3.
  EXPECT_EQ(Listed(f.Call(packlet_list, "A", true)), "sub\\map.txt|sub\\deeper\\x.txt|b.txt|a.txt");
  EXPECT_EQ(Listed(f.Call(packlet_list, "A")), "map.txt|x.txt|b.txt|a.txt");
  EXPECT_EQ(Text("A", 1), "sub\\deeper\\x.txt");
  // A single file joins at the next index; the same name again replaces its data in place.
  WriteFile("one\\x.dat", std::string("first") + '\0');
  EXPECT_TRUE(f.Call(packlet_add, "A", "one\\x.dat").Truthy());
  WriteFile("one\\x.dat", std::string("second") + '\0');
  EXPECT_TRUE(f.Call(packlet_add, "A", "one\\x.dat").Truthy());
  // Four entries from the folder and one x.dat: the second add made no sixth entry, and index 4
  // now holds the new data.
  EXPECT_EQ(f.Call(packlet_count, "A").Int(), 5);
  EXPECT_EQ(Text("A", 4), "second");
  // A read-only entry is refused and reported; the files after it still take the next places.
  f.Call(packlet_set_readonly, "A", true, "a.txt");
  WriteFile("two\\c.txt", std::string("c") + '\0');
  WriteFile("two\\a.txt", std::string("a2") + '\0');
  // False means that at least one file was refused, not that nothing was stored: c.txt still goes
  // in at index 5.
  EXPECT_FALSE(f.Call(packlet_add, "A", "two\\a.txt", "two\\c.txt").Truthy());
  EXPECT_EQ(Report(), "a.txt");
  EXPECT_EQ(Text("A", 5), "c");
  EXPECT_EQ(Text("A", "a.txt"), "a.txt");
  // The archive itself is never made here.
  EXPECT_FALSE(f.Call(packlet_add, "None", "two\\c.txt").Truthy());
  EXPECT_EQ(Report(), "None");
  EXPECT_FALSE(Exists("None"));
}

TEST_F(PackletFolders, FoldersAreMatchedByTheirStoredTextExactly) {
  MakeArchive();
  // The rows share one unchanged archive. The folder "" stands for entries stored without a
  // folder, not for the whole archive, and "su" shows that a mere prefix of "sub" does not match
  // here.
  struct Case {
    const char* folder;
    const char* listed;
    const char* withPaths;
    bool exists;
  } cases[] = {
      {"", "b.txt|a.txt", "b.txt|a.txt", true},
      {"sub", "map.txt", "sub\\map.txt", true},
      {"sub\\deeper", "x.txt", "sub\\deeper\\x.txt", true},
      {"sub\\", "0", "0", false},  // a trailing separator finds nothing
      {"sub/deeper", "0", "0", false},
      {"su", "0", "0", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Listed(f.Call(packlet_list_dir, "A", c.folder)), c.listed) << c.folder;
    EXPECT_EQ(Listed(f.Call(packlet_list_dir, "A", c.folder, true)), c.withPaths) << c.folder;
    // No entry bears these names, so packlet_exists falls back to packlet_list_dir and takes an
    // array as a yes. A folder thus exists only through the entries stored in it.
    EXPECT_EQ(f.Call(packlet_exists, "A", c.folder).Truthy(), c.exists) << c.folder;
  }
  EXPECT_EQ(f.Call(packlet_count_dir, "A", "").Int(), 2);
  EXPECT_TRUE(f.Call(packlet_exists, "A", 3).Truthy());
  // Index 4 is one past the end: it resolves to the missing-key name, which has no section, and no
  // folder is called "4" either.
  EXPECT_FALSE(f.Call(packlet_exists, "A", 4).Truthy());
  EXPECT_EQ(Listed(f.Call(packlet_list, "Missing")), "-1");
  EXPECT_EQ(f.Call(packlet_count_dir, "Missing", "").Int(), -1);
  f.Call(packlet_create, "Empty");
  EXPECT_EQ(Listed(f.Call(packlet_list, "Empty")), "0") << "the number 0, not an empty array";
}

TEST_F(PackletFolders, FlagsNamesAndFoldersChangeOnlyWhatIsNotReadOnly) {
  MakeArchive();
  EXPECT_FALSE(f.Call(packlet_get_readonly, "A", "a.txt").Truthy());
  // The missing name makes the whole call answer false, but the names before and after it are
  // still processed, as the next checks show.
  EXPECT_FALSE(f.Call(packlet_set_readonly, "A", 1, "a.txt", "nothing.txt", "sub").Truthy());
  EXPECT_EQ(Report(), "nothing.txt") << "the missing name alone";
  EXPECT_TRUE(f.Call(packlet_get_readonly, "A", "a.txt").Truthy());
  EXPECT_TRUE(f.Call(packlet_get_readonly, "A", "map.txt").Truthy()) << "a folder stands for its entries";
  EXPECT_FALSE(f.Call(packlet_rename, "A", "a.txt", "c.txt").Truthy());
  // Again a partial success: a.txt is read-only and stays, while b.txt moves to F.
  EXPECT_FALSE(f.Call(packlet_move, "A", "F", "a.txt", "b.txt").Truthy());
  EXPECT_EQ(Report(), "a.txt");
  EXPECT_EQ(Listed(f.Call(packlet_list_dir, "A", "F")), "b.txt");
  // Clears the flag on every entry. The renames below depend on it, since a.txt and map.txt were
  // made read-only above.
  EXPECT_TRUE(f.Call(packlet_set_readonly, "A", 0, -3).Truthy());
  EXPECT_TRUE(f.Call(packlet_rename, "A", "a.txt", "c.txt").Truthy());
  EXPECT_EQ(Text("A", 3), "a.txt") << "the renamed entry keeps its index and data";
  EXPECT_EQ(Text("A", "a.txt"), "-1");
  // A folder's new name replaces its last part in the entries directly in it only.
  EXPECT_TRUE(f.Call(packlet_rename, "A", "sub", "top").Truthy());
  // x.txt keeps its place because its stored folder is "sub\deeper", not "sub". The moved b.txt is
  // still at index 2, so moving does not reorder the list.
  EXPECT_EQ(Listed(f.Call(packlet_list, "A", true)), "top\\map.txt|sub\\deeper\\x.txt|F\\b.txt|c.txt");
  EXPECT_FALSE(f.Call(packlet_rename, "A", "nothing", "x").Truthy());
}

TEST_F(PackletFolders, DeletingClosesTheGapInTheIndexList) {
  MakeArchive();
  // The rows build on each other: each deletes from what the row before left, so their order
  // matters. An index without an entry is reported under the missing-key name, and a call without
  // entries deletes nothing, unlike -3.
  struct Case {
    std::vector<Value> entries;
    bool ok;
    const char* report;
    const char* left;
  } cases[] = {
      {{Value(7)}, false, "7Y30NZ38EPK25FQ.ERR", "map.txt|x.txt|b.txt|a.txt"},
      {{Value("elsewhere\\map.txt")}, true, "", "x.txt|b.txt|a.txt"},  // by name, whatever its folder
      {{Value(0), Value(0)}, true, "", "a.txt"},                        // the second 0 moved there
      {{}, true, "", "a.txt"},
      {{Value(-3)}, true, "", "0"},
  };
  for (const Case& c : cases) {
    std::vector<Value> args{Value("A")};
    args.insert(args.end(), c.entries.begin(), c.entries.end());
    // The number of arguments differs per row, so they are passed as a counted array with the
    // archive name first.
    EXPECT_EQ(f.CallWith(packlet_delete, int(args.size()), args.data()).Truthy(), c.ok) << c.left;
    EXPECT_EQ(Report(), c.report) << c.left;
    EXPECT_EQ(Listed(f.Call(packlet_list, "A")), c.left);
    if (std::string(c.left) == "a.txt") {
      // a.txt started at index 3 and is now the only entry. The search for the index starts at its
      // section header, so the match is the entry's own key and not something earlier in the file.
      const std::string text = FileText("A");
      EXPECT_NE(text.find("index=\"0\"", text.find("[a.txt]")), std::string::npos) << "its index moved down with it";
    }
  }
  // Deleting every entry keeps the file and its "?" section. The key left there is "?" and not a
  // number, so listing by index from 0 finds nothing.
  EXPECT_EQ(FileText("A"), "[?]\r\n?=\"Packlet by TORVANE\"\r\n");
}

TEST_F(PackletFolders, ExtractedFilesMatchTheirEntriesAndStayInsideTheDestination) {
  MakeArchive();
  EXPECT_TRUE(f.Call(packlet_extract, "A", "out", "sub").Truthy());
  // The stored folder is recreated below the destination: entry map.txt of folder sub becomes
  // out\sub\map.txt, with its final NUL kept.
  EXPECT_EQ(FileText("out\\sub\\map.txt"), std::string("sub\\map.txt") + '\0');
  // Only the entry is named; packlet_verify adds the stored folder itself and compares the packed
  // form of out\sub\map.txt with the stored text.
  EXPECT_TRUE(f.Call(packlet_verify, "A", "out", "map.txt").Truthy());
  WriteFile("out\\sub\\map.txt", "changed");
  EXPECT_FALSE(f.Call(packlet_verify, "A", "out", "map.txt").Truthy());
  EXPECT_FALSE(f.Call(packlet_verify, "A", "out", "b.txt").Truthy()) << "not extracted";
  EXPECT_FALSE(f.Call(packlet_extract, "A", "out", "nothing").Truthy());
  EXPECT_EQ(Report(), "nothing");
  // Stored folders or names with parts of dots would write outside the destination: refused.
  const std::string data = "data=\"eJzLSM3JyWcAAAhBAhU=\"\r\nreadonly=\"false\"\r\n";
  // Written by hand to hold stored values that the folder tests never produce: a folder "..\..",
  // an entry named "..", and an ordinary entry last, which shows that refusals do not stop the
  // run.
  WriteFile("Bad", "[?]\r\n0=\"up.txt\"\r\n1=\"..\"\r\n2=\"fine.txt\"\r\n[up.txt]\r\nindex=\"0\"\r\npath=\"..\\..\"\r\n" + data +
                       "[..]\r\nindex=\"1\"\r\npath=\"\"\r\n" + data + "[fine.txt]\r\nindex=\"2\"\r\npath=\"ok\"\r\n" + data);
  EXPECT_FALSE(f.Call(packlet_extract, "Bad", "out\\deep", -3).Truthy());
  EXPECT_EQ(Report(), "up.txt|..");
  // From out\deep, the folder "..\.." leads back to the save area's root, so this is where up.txt
  // would have appeared.
  EXPECT_FALSE(Exists("up.txt"));
  EXPECT_EQ(FileText("out\\deep\\ok\\fine.txt"), std::string("hello") + '\0');
}

TEST_F(PackletFolders, MovingAFileCopiesItThenDeletesTheSource) {
  WriteFile("a.txt", "moved");
  // No backup folder exists yet. The name is taken as a folder, which is created, and the file
  // keeps its own name inside it.
  EXPECT_EQ(f.Call(file_move, "a.txt", "backup").Int(), 1);
  EXPECT_EQ(FileText("backup\\a.txt"), "moved");
  EXPECT_FALSE(Exists("a.txt"));
  EXPECT_FALSE(f.Call(file_move, "none.txt", "backup").Truthy());
}

}  // namespace bw::game::packlet_folders_test
