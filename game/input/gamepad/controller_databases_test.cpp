// The three controller databases as outside input: the CSV reader's rows, the SDL2 text's line
// and field rules (comments, white space, byte-order mark and CR LF, platforms, repeated GUIDs,
// lines of commas, the three indexes), the type table and the blacklist, and files that are
// missing or empty.

#include "tests/fixtures/game/input/gamepad/gamepad_test_world.h"

namespace bw::game::controller_databases_test {

namespace {

// Feeds text and scratch files to the database loaders and checks both what they store in the
// library's global structs and what they trace. The databases and the trace text are shared by
// everything a test does, so a test that loads several inputs renews or clears them in between
// wherever an earlier load could satisfy or spoil a later check. Small helpers turn stored values
// into plain text for comparison, and the cases sit mostly in tables of input and expected
// outcome.
class ControllerDatabases : public test::GamepadWorld {
 protected:
  void SetUp() override {
    GamepadWorld::SetUp();
    FreshDatabases();
    Traces().clear();
  }
  static Value Sdl2(const char* index) { return Get(Get(Global(), "__sdl2_database"), index); }
  // The rows as text: cells joined by '|', rows by ';'.
  static std::string Rows(const Value& rows) {
    // A row without cells adds nothing between its separators, so an empty row followed by "x"
    // reads ";x".
    std::string out;
    for (int r = 0; r < Length(rows); ++r) {
      if (r > 0) out += ';';
      const Value row = rows[r];
      for (int c = 0; c < Length(row); ++c) out += (c > 0 ? "|" : "") + Text(row[c]);
    }
    return out;
  }
};

TEST_F(ControllerDatabases, TheCsvReaderSplitsLinesAndCellsAndDropsEmptyOnes) {
  // Two kinds of emptiness differ here: an empty line gives no row at all, while a line of commas
  // gives a row with no cells, which is why the loaders must check the cell count before reading a
  // cell. Quotes, spaces, the carriage return and the byte-order mark all stay in the cells.
  const struct {
    const char* text;
    const char* rows;
  } kCases[] = {
      {"", ""},
      {"\n\n\n", ""},
      {"a,b\nc", "a|b;c"},
      {"a,b\r\nc\r\n", "a|b\r;c\r"},
      {",,\nx", ";x"},
      {"v,,w,", "v|w"},
      {" a , \"b,c\"", " a | \"b|c\""},
      {"\xEF\xBB\xBFtype,k", "\xEF\xBB\xBFtype|k"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Rows(CallScript("__input_csv_to_array", {c.text})), c.rows) << c.text;
}

TEST_F(ControllerDatabases, Sdl2LinesAreCountedFilteredByPlatformAndIndexedByTheirGuid) {
  // The vendor-and-product key comes from two parts of the GUID: in
  // 03000000341200007856000000000000 characters 9 to 12 are "3412" and 17 to 20 are "7856", giving
  // "34127856". The "Named" GUID is filed by description instead, under its first 20 characters.
  // The platform field is case-sensitive: "platform:windows" counts as no platform, which brings a
  // warning but leaves the definition active.
  const struct {
    const char* text;
    const char* counts;  // the parser's summary
    const char* guid;    // the by_guid key expected, or nullptr for none
    const char* index;   // the secondary index holding it
    const char* key;
    const char* trace;   // a warning expected, or nullptr
  } kCases[] = {
      {"", "0 controller definitions found, of which 0 are active", nullptr, nullptr, nullptr, nullptr},
      {"\n   \n# a comment\n   #indented comment\n", "0 controller definitions found, of which 0 are active",
       nullptr, nullptr, nullptr, nullptr},
      {"03000000341200007856000000000000,Pad,a:b0,platform:Linux", "1 controller definitions found, of which 0",
       nullptr, nullptr, nullptr, nullptr},
      {"03000000341200007856000000000000,Pad,a:b0,platform:Windows,", "1 controller definitions found, of which 1",
       "03000000341200007856000000000000", "by_vendor_product", "34127856", nullptr},
      {"03000000341200007856000000000000,Pad,a:b0,platform:windows", "of which 1",
       "03000000341200007856000000000000", "by_vendor_product", "34127856", "Warning! Platform not found for "},
      {"03000000341200007856000000000000,Pad,platform:Windows,platform:Linux", "of which 0", nullptr, nullptr,
       nullptr, nullptr},
      {"\xEF\xBB\xBF  03000000341200007856000000000000,Pad,a:b0,platform:Windows\r\n", "of which 1",
       "03000000341200007856000000000000", "by_vendor_product", "34127856", nullptr},
      {"none,No Guid,a:b0,platform:Windows", "of which 1", "none", "by_description", "none", nullptr},
      {"0300000034120000785,Short,platform:Windows", "of which 1", "0300000034120000785", nullptr, nullptr, nullptr},
      {"00000000000000000000000000000000,Zeros,platform:Windows", "of which 1", "00000000000000000000000000000000",
       nullptr, nullptr, nullptr},
      {"03000000506164216564000000000000,Named,platform:Windows", "of which 1", "03000000506164216564000000000000",
       "by_description", "03000000506164216564", nullptr},
      {",,,,\n", "1 controller definitions found, of which 0", nullptr, nullptr, nullptr,
       "Warning! Line without a GUID skipped"},
      {"@@internal,Pad,platform:Windows", "1 controller definitions found, of which 0", nullptr, nullptr, nullptr,
       "Warning! Line with an unusable GUID skipped (\"@@internal\")"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    // Several cases use the same GUID, so without new databases a case could find the entry of an
    // earlier one, or trace an overwrite.
    FreshDatabases();
    Traces().clear();
    EXPECT_TRUE(CallScript("__input_load_sdl2_from_string", {c.text}).Truthy());
    // Only part of the summary is searched for, so a case may give just the count that matters to
    // it, such as "of which 1".
    EXPECT_NE(Traces().find(c.counts), std::string::npos) << Traces();
    if (c.trace != nullptr) { EXPECT_NE(Traces().find(c.trace), std::string::npos) << Traces(); }
    // A case without an expected GUID stored nothing to look up; it must not have replaced an
    // entry either.
    if (c.guid == nullptr) {
      EXPECT_EQ(Traces().find("Warning! Overwriting"), std::string::npos);
      continue;
    }
    const Value definition = Get(Sdl2("by_guid"), c.guid);
    // Stops the test here if the lookup failed, before the value is indexed as a definition.
    ASSERT_EQ(definition.Kind(), KIND_ARRAY);
    for (const char* index : {"by_description", "by_vendor_product"}) {
      const bool here = c.index != nullptr && std::string(index) == c.index;
      const Value list = here ? Get(Sdl2(index), c.key) : Value();
      if (here) {
        ASSERT_EQ(list.Kind(), KIND_ARRAY) << index;
        // A secondary index holds a list of definitions per key, so the first 0 picks the
        // definition and the second its GUID field.
        EXPECT_EQ(Text(list[0][0]), c.guid);
      }
    }
  }
  // The byte-order mark and the carriage return are not part of the fields.
  FreshDatabases();
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows: written in one piece, \xBF would swallow the leading digits of the GUID.
  CallScript("__input_load_sdl2_from_string", {"\xEF\xBB\xBF""03000000341200007856000000000000,Pad,platform:Windows\r\n"});
  const Value definition = Get(Sdl2("by_guid"), "03000000341200007856000000000000");
  ASSERT_EQ(definition.Kind(), KIND_ARRAY);
  // An exact comparison of the last field, which would read "platform:Windows\r" if the carriage
  // return had been kept.
  EXPECT_EQ(Text(definition[2]), "platform:Windows");
}

// The two indexes treat a repeat differently: by_guid holds one definition per GUID, so the second
// line wins, while the vendor-and-product list is appended to and keeps both in file order.
TEST_F(ControllerDatabases, ARepeatedGuidReplacesTheFirstWhileItsListKeepsBoth) {
  CallScript("__input_load_sdl2_from_string",
             {"03000000341200007856000000000000,First,platform:Windows\n"
              "03000000341200007856000000000000,Second,platform:Windows\n"});
  EXPECT_NE(Traces().find("Warning! Overwriting GUID \"03000000341200007856000000000000\" with "), std::string::npos);
  EXPECT_EQ(Text(Get(Sdl2("by_guid"), "03000000341200007856000000000000")[1]), "Second");
  const Value list = Get(Sdl2("by_vendor_product"), "34127856");
  ASSERT_EQ(Length(list), 2);
  EXPECT_EQ(Text(list[0][1]), "First");
  EXPECT_EQ(Text(list[1][1]), "Second");
  // A long line is one definition of every field.
  std::string line = "03000000111100002222000000000000,Long";
  // Another GUID is used, so this line does not touch the entries checked above.
  for (int i = 0; i < 5000; ++i) line += ",x:b" + std::to_string(i);
  CallScript("__input_load_sdl2_from_string", {(line + ",platform:Windows").c_str()});
  // The 5000 generated fields plus GUID, name and platform make 5003.
  EXPECT_EQ(Length(Get(Sdl2("by_guid"), "03000000111100002222000000000000")), 5003);
}

TEST_F(ControllerDatabases, TheTypeTableAndTheBlacklistFileTheirCells) {
  CallScript("__input_load_type_csv",
             {Write("types.csv", "PS4Controller,4c05c405,4c05cc09,@@x\nXBoxOneController,5e04e002\n,,\nOnlyName\n"
                                 "SwitchProController,4c05c405,7e050920\r\n")
                  .c_str()});
  // Keys are counted as they are read: two from the first row, since "@@x" is skipped, one from
  // the second and two from the last, where "4c05c405" counts again although it only replaces an
  // entry.
  EXPECT_NE(Traces().find("Input: 5 controller type definitions found"), std::string::npos) << Traces();
  const Value types = Get(Global(), "__raw_type_dictionary");
  EXPECT_EQ(Text(Get(types, "4c05c405")), "SwitchProController");  // the later row wins
  EXPECT_EQ(Text(Get(types, "4c05cc09")), "PS4Controller");
  EXPECT_EQ(Text(Get(types, "5e04e002")), "XBoxOneController");
  EXPECT_TRUE(Get(types, "7e050920").IsUndefined());  // the carriage return stays on the cell
  // A type name with no keys after it stores nothing, and the name itself never becomes a key.
  EXPECT_TRUE(Get(types, "OnlyName").IsUndefined());
  EXPECT_NE(Traces().find("Warning! Controller type key \"@@x\" skipped"), std::string::npos);

  // The heading row has only two cells and the row of commas none, so both are passed over. The
  // rest count 2 (the same key twice), 2, 1, 1 and 1, which makes 7; the two "@@" names add
  // nothing.
  CallScript("__input_load_blacklist_csv",
             {Write("black.csv", "section,kind\nwindows,vid+pid,12345678,12345678\nwindows,description contains,"
                                 "wheel,pedal\nwindows,description contains,stick\nwindows,GUID,abc\nlinux,guid,def\n"
                                 ",,,\n@@s,guid,x\nwindows,vid+pid,@@y\n")
                  .c_str()});
  EXPECT_NE(Traces().find("Input: 7 controller blacklist definitions found"), std::string::npos) << Traces();
  const Value windows = Get(Get(Global(), "__blacklist_dictionary"), "windows");
  EXPECT_TRUE(Flag(Get(windows, "vid+pid"), "12345678"));
  const Value words = Get(windows, "description contains");
  // Two rows of the same kind feed one list, in file order, so "stick" comes third.
  ASSERT_EQ(Length(words), 3);
  EXPECT_EQ(Text(words[2]), "stick");
  // Kinds are filed exactly as spelled, so the "GUID" row does not show up under "guid".
  EXPECT_TRUE(Get(windows, "guid").IsUndefined());
  EXPECT_TRUE(Flag(Get(windows, "GUID"), "abc"));
  EXPECT_TRUE(Flag(Get(Get(Get(Global(), "__blacklist_dictionary"), "linux"), "guid"), "def"));
  // An unusable section name loses the whole row, an unusable entry only itself, and each has its
  // own warning.
  EXPECT_NE(Traces().find("Warning! Controller blacklist row \"@@s,guid\" skipped"), std::string::npos);
  EXPECT_NE(Traces().find("Warning! Controller blacklist entry \"@@y\" skipped"), std::string::npos);
}

TEST_F(ControllerDatabases, AMissingOrEmptyFileIsTracedAndReadAsNothing) {
  const std::string missing = ScratchPath("missing.txt");
  // The SDL2 loader answers false for a missing file, unlike the two CSV loaders below, which warn
  // and answer true. A file that exists but is empty counts as loaded in all three.
  EXPECT_FALSE(CallScript("__input_load_sdl2_from_file", {missing.c_str()}).Truthy());
  const std::string empty = Write("empty.txt", "");
  EXPECT_TRUE(CallScript("__input_load_sdl2_from_file", {empty.c_str()}).Truthy());
  EXPECT_NE(Traces().find("0 controller definitions found, of which 0 are active"), std::string::npos) << Traces();
  // A file of just the byte-order mark must be read as empty text, not as a damaged line.
  EXPECT_TRUE(CallScript("__input_load_sdl2_from_file", {Write("bom.txt", "\xEF\xBB\xBF").c_str()}).Truthy());
  for (const char* loader : {"__input_load_type_csv", "__input_load_blacklist_csv"}) {
    Traces().clear();
    EXPECT_TRUE(CallScript(loader, {missing.c_str()}).Truthy()) << loader;
    EXPECT_NE(Traces().find("Warning! Could not load \"" + missing + "\""), std::string::npos) << Traces();
    EXPECT_TRUE(CallScript(loader, {empty.c_str()}).Truthy()) << loader;
    // The leading space matters: "0 controller" alone would also be found in "10 controller".
    EXPECT_NE(Traces().find(" 0 controller"), std::string::npos) << Traces();
  }
}

// A file of one line of megabytes (a damaged or hostile database) is read whole, but what the
// loaders trace of it (the line, a definition, a key, a cell) keeps only its start: the debug
// output gets a short line with the count of what was left out, not the megabytes.
TEST_F(ControllerDatabases, TracesOfOneLongLineKeepOnlyItsStart) {
  // Grows to at least 2 MiB (2u << 20 is 2097152). Each field carries the length reached so far,
  // so no two are alike.
  std::string fields;
  while (fields.size() < (2u << 20)) fields += ",x:b" + std::to_string(fields.size());
  const std::string guid = "03000000111100002222000000000000";
  const std::string key = "@@" + std::string(2u << 20, 'k');
  // Each case makes a different piece of outside text huge: a whole definition, a line without a
  // GUID, a GUID, a type key and a blacklist entry. All of them pass through a warning that quotes
  // the text.
  const struct {
    const char* loader;
    std::string text;
    const char* trace;  // the warning that names the outside text
  } kCases[] = {
      {"__input_load_sdl2_from_file", guid + ",No Platform" + fields, "Warning! Platform not found for "},
      {"__input_load_sdl2_from_file", std::string(2u << 20, ','), "Warning! Line without a GUID skipped"},
      {"__input_load_sdl2_from_file", key + ",Pad,platform:Windows", "Warning! Line with an unusable GUID skipped"},
      {"__input_load_type_csv", "PS4Controller,4c05c405," + key, "Warning! Controller type key"},
      {"__input_load_blacklist_csv", "windows,vid+pid," + key, "Warning! Controller blacklist entry"},
  };
  for (const auto& c : kCases) {
    Traces().clear();
    FreshDatabases();
    EXPECT_TRUE(CallScript(c.loader, {Write("long.txt", c.text).c_str()}).Truthy()) << c.trace;
    EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.trace;
    // The end of the note that replaces the cut text; finding it shows that the trace was
    // shortened, not just dropped.
    EXPECT_NE(Traces().find(" characters more)"), std::string::npos) << c.trace;
    // The limit covers all traces of the load, the loader's ordinary lines included, and is still
    // 128 times smaller than the 2 MiB input.
    EXPECT_LT(Traces().size(), 16384u) << c.trace;
  }
  Traces().clear();
  FreshDatabases();
  CallScript("__input_load_sdl2_from_file", {Write("long.txt", guid + ",No Platform" + fields).c_str()});
  // A field takes at most 11 characters, ",x:b" and up to 7 digits, so 2 MiB hold over 190000 of
  // them. A count above 100000 therefore shows that shortening the trace did not shorten the data.
  EXPECT_GT(Length(Get(Sdl2("by_guid"), guid.c_str())), 100000) << "the long line is still read whole";
}

}  // namespace

}  // namespace bw::game::controller_databases_test
