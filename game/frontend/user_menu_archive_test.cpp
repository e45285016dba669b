// The user menu's start-up on real files of a temporary save area: a Users file that cannot be
// opened, or whose user data is damaged, is moved aside under a name nothing else holds (an
// earlier kept copy is never replaced), a new file is made only once the old one is out of the
// way, an intact copy left by an interrupted save is taken back, and the message names the kept
// file in full in lines that fit the dialogue box. The file built-ins and the archive scripts
// are the game's own; the box and the text measure are stood in for.

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/builtin_global.h"
#include "tests/fixtures/game/frontend/menu_test_world.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/heap/vx_exception.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/unprivileged_run.h"

namespace bw::game::user_menu_archive_test {

namespace fs = std::filesystem;

BW_VAR(Users);
BW_VAR(MaxUsers);
BW_VAR(Name);
BW_VAR(Stats);
BW_VAR(SaveData);
BW_VAR(Level);
BW_VAR(TavinCharacterSpr);
BW_VAR(SaveVersionCheck);
BW_VAR(Font_Blue);
BW_VAR(User_SaveFailure);
BW_BUILTIN_VAR(game_save_id);
BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_write);
BW_FUNCTION(buffer_create);
BW_FUNCTION(buffer_write);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(array_length);
BW_FUNCTION(User_Save);
BW_FUNCTION(string);

// The width the dialogue box gives a line of text; the fake measure gives each character 6.
constexpr double kBoxTextWidth = 186;
constexpr double kCharWidth = 6;

class UserMenuArchive : public test::MenuWorld {
 protected:
  bool Recorded(const std::string& name) const override {
    for (const char* real : {"file_", "buffer_", "bws_Script_packlet_", "bws_Script_EncodeDataToBuffer",
                             "bws_Script_User_Save", "bws_Script_User_Salvage"})
      if (name.rfind(real, 0) == 0) return false;
    return true;
  }
  void SetUp() override {
    MenuWorld::SetUp();
    Glob(MaxUsers) = 5;
    Glob(TavinCharacterSpr) = Zeros(9);
    Glob(SaveVersionCheck) = false;
    Glob(Font_Blue) = 11;
    Glob(User_SaveFailure) = "";
    RunGlobalScript("bws_GlobalScript___Packlet");
    Answer("surface_create", Value(3));
    Answer("sprite_create_from_surface", Value(77));
    Answer("audio_play_sound", Value(5));
    Answer("camera_get_view_width", Value(400));
    Answer("string_width",
           [](const std::vector<Value>& a) { return Value(kCharWidth * double(test::MenuText(a[0]).size())); });
    fs::create_directories(Path("Users").parent_path());
  }
  void TearDown() override {
    // The save area is the home's, removed with it; modes a case took away are given back first.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(home_.Path(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    MenuWorld::TearDown();
  }

  static fs::path Path(const std::string& name) { return Io_ResolveSavePath(name); }
  static std::string Bytes(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // An archive as the game writes one: the high scores, then the users' JSON text.
  void WriteArchive(const std::string& name, const std::string& usersJson) {
    try {
      Write(name, usersJson);
    } catch (const VxBWSException& e) {
      ADD_FAILURE() << "writing " << name << ": " << test::MenuText(Value(e.Value()));
    }
  }
  void Write(const std::string& name, const std::string& usersJson) {
    RoutineFrame f(nullptr, nullptr, "test");
    f.Call(packlet_create, name.c_str(), "UserData");
    for (auto [entry, text] : {std::pair{"AHS", std::string("[4000,3000,100,0,0,0,0,0]")}, {"UserData", usersJson}}) {
      const Value b = f.Call(buffer_create, 8, 1, 1);
      f.Call(buffer_write, b, 11, text.c_str());
      ASSERT_TRUE(f.Call(packlet_write, name.c_str(), b, entry).Truthy()) << entry;
      f.Call(buffer_delete, b);
    }
  }
  // A Users file cut off in the middle of its user data: the high scores still read, the users
  // do not.
  std::string WriteDamagedUsers() {
    WriteArchive("Users", R"([{"Name":"Ann"},{"Name":""},{"Name":""},{"Name":""},{"Name":""}])");
    std::string bytes = Bytes("Users");
    const size_t data = bytes.find("data=", bytes.find("[UserData]"));
    bytes.resize(data + 12);
    Put("Users", bytes);
    return bytes;
  }
  CInstance* Create() {
    CInstance* menu = Spawn(asset::oMenu, 0, 0, layer_);
    EXPECT_EQ(RunEvent("bws_Object_oMenu_Create_0", menu), "");
    return menu;
  }
  static std::string SaveFolder() {
    RoutineFrame f(nullptr, nullptr, "test");
    return f.Call(string, BuiltinGlobal(f, game_save_id)).Text();
  }
  // The one message shown, as the box's lines.
  static std::vector<std::string> MessageLines() {
    const std::vector<std::string> boxes = CallsOf("MsgBox");
    if (boxes.size() != 1) return {"<" + std::to_string(boxes.size()) + " messages>"};
    const std::string tail = ", undefined, undefined, undefined, 80)";
    std::string text = boxes[0].substr(7);
    if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
      return {"<not at y 80: " + boxes[0] + ">"};
    text.resize(text.size() - tail.size());
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
      const size_t cut = text.find('\\', start);
      lines.push_back(text.substr(start, cut - start));
      if (cut == std::string::npos) return lines;
      start = cut + 1;
    }
  }
  // The lines joined as the player reads them: words across a break apart, a path whole.
  static std::string Read(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() || out.back() == '/' ? "" : " ") + l;
    return out;
  }
  static void ExpectLinesFit(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) EXPECT_LT(kCharWidth * double(l.size()), kBoxTextWidth) << l;
  }
  std::string UserName(int slot) { return test::MenuText(Field(Glob(Users)[slot].Get(), Name).Get()); }

  bw::test::TemporarySaveHome home_;
};

// A damaged file goes to the first free name; what stands under the names before it (an earlier
// kept copy, a folder) stays as it was, and the new file keeps the old high scores.
TEST_F(UserMenuArchive, ADamagedFileIsKeptUnderAFreeNameAndNothingEarlierIsReplaced) {
  const struct {
    const char* what;
    std::vector<std::string> taken;  // names that hold something before the start
    const char* kept;
  } cases[] = {{"nothing kept before", {}, "Users_Damaged"},
               {"a folder under the first name", {"Users_Damaged/"}, "Users_Damaged_2"},
               {"two earlier copies", {"Users_Damaged", "Users_Damaged_2"}, "Users_Damaged_3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* n : {"Users", "Users_Damaged", "Users_Damaged_2", "Users_Damaged_3"}) fs::remove_all(Path(n));
    Calls().clear();
    const std::string damaged = WriteDamagedUsers();
    for (const std::string& t : c.taken) {
      if (t.back() == '/') {
        fs::create_directories(Path(t.substr(0, t.size() - 1)) / "inside");
      } else {
        Put(t, "earlier copy " + t);
      }
    }
    Create();
    EXPECT_EQ(Bytes(c.kept), damaged) << "the damaged file is kept whole";
    for (const std::string& t : c.taken) {
      if (t.back() == '/')
        EXPECT_TRUE(fs::is_directory(Path(t.substr(0, t.size() - 1)) / "inside")) << t;
      else
        EXPECT_EQ(Bytes(t), "earlier copy " + t);
    }
    EXPECT_NE(Bytes("Users").find("[UserData]"), std::string::npos) << "a new file is made";
    EXPECT_EQ(CallScript("array_length", {Glob(Users).Get()}).Real(), 5);
    const std::vector<std::string> lines = MessageLines();
    EXPECT_EQ(Read(lines), "Error reading User file, creating new file. The old file is kept as " + SaveFolder() +
                               c.kept);
    ExpectLinesFit(lines);
  }
}

// A copy that an interrupted save left beside the damaged file is the last save: it becomes the
// file, and its users are the menu's.
TEST_F(UserMenuArchive, AnIntactCopyBesideADamagedFileIsTakenBack) {
  const std::string damaged = WriteDamagedUsers();
  WriteArchive("Users_Temp", R"([{"Name":"Bo"},{"Name":""},{"Name":"Cy"},{"Name":""},{"Name":""}])");
  const std::string copy = Bytes("Users_Temp");
  Create();
  EXPECT_EQ(UserName(0), "Bo");
  EXPECT_EQ(UserName(2), "Cy");
  EXPECT_EQ(Bytes("Users"), copy);
  EXPECT_FALSE(fs::exists(Path("Users_Temp")));
  EXPECT_EQ(Bytes("Users_Damaged"), damaged);
  const std::vector<std::string> lines = MessageLines();
  EXPECT_EQ(Read(lines), "Error reading User file, the last save's copy was taken back. The old file is kept as " +
                             SaveFolder() + "Users_Damaged");
  ExpectLinesFit(lines);
}

// Five users as a player's file holds them, each with his statistics, his orders of floor plans
// and a saved game: a user data line long enough that a damaged byte can fall before, inside or
// after any of them.
std::string FiveUsersJson() {
  std::string json = "[";
  const char* names[] = {"Ann", "Bo", "Cy", "Dee", "Eve"};
  for (int u = 0; u < 5; ++u) {
    std::string seq;
    for (int g = 0; g < 6; ++g) {
      seq += g == 0 ? "[" : ",[";
      for (int p = 0; p < 12; ++p) seq += (p ? "," : "") + std::to_string((p * 7 + u * 3 + g) % 12);
      seq += "]";
    }
    json += std::string(u ? "," : "") + R"({"Name":")" + names[u] +
            R"(","Prefs":[true,true,true,false,true,false,false,false],"Stats":[)" + std::to_string(u * 11 + 3) + "," +
            std::to_string(u) + ",5,8,13,21,34," + std::to_string(u * 97) + R"(],"DungeonSeq":[)" + seq +
            R"(],"DungeonSeqIndex":[1,2,3,4,5,6],"SaveData":{"Level":)" + std::to_string(u + 2) +
            R"(,"TimePlayed":)" + std::to_string(u * 3600 + 17) + R"(,"GameVersion":"1.0.)" + std::to_string(u) +
            R"(","CurseTaskStr":"Slay )" + std::to_string(u + 4) + R"( bats","BossesDefeated":)" + std::to_string(u) +
            R"(}})";
  }
  return json + "]";
}

// The bytes of a base64 text, as far as it is base64.
std::vector<unsigned char> FromBase64(const std::string& text) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> bytes;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    const char* at = c == 0 ? nullptr : std::strchr(kAlphabet, c);
    if (at == nullptr) break;
    value = value << 6 | unsigned(at - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back((unsigned char)(value >> bits & 0xFF));
    }
  }
  return bytes;
}

// How many bytes of text the sound stream gives from its first `count` bytes alone: what any
// reader of a stream damaged from byte `count` on can still have.
size_t InflatedFrom(const std::vector<unsigned char>& stream, size_t count) {
  z_stream zs{};
  inflateInit(&zs);
  std::vector<unsigned char> out(1 << 20);
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  zs.next_in = const_cast<unsigned char*>(stream.data());
  zs.avail_in = uInt(std::min(count, stream.size()));
  inflate(&zs, Z_SYNC_FLUSH);
  const size_t produced = zs.total_out;
  inflateEnd(&zs);
  return produced;
}

// One byte of the user data line damaged: the users whose records lie wholly in the part of the
// text that comes before the damage keep their slots, with their statistics and saved games, and
// one whose record the damage cuts keeps the fields before it, his name among them; no slot gets a
// user the file did not hold in it; the damaged file is kept whole and named.
TEST_F(UserMenuArchive, ADamagedByteInTheUserDataKeepsTheUsersBeforeIt) {
  const std::string json = FiveUsersJson();
  WriteArchive("Users", json);
  const std::string sound = Bytes("Users");
  const size_t first = sound.find("data=\"", sound.find("[UserData]")) + 6;
  const size_t end = sound.find('"', first);
  const std::string data = sound.substr(first, end - first);
  const std::vector<unsigned char> stream = FromBase64(data);
  ASSERT_GT(data.size(), 400u) << "a stream long enough to damage at many places";
  const char* names[] = {"Ann", "Bo", "Cy", "Dee", "Eve"};
  // Where each user's record ends in the text, and where his name (its first field) ends.
  std::vector<size_t> recordEnds, nameEnds;
  for (int u = 0; u < 5; ++u) {
    recordEnds.push_back(u < 4 ? json.find(std::string(R"({"Name":")") + names[u + 1]) - 1 : json.size() - 1);
    nameEnds.push_back(json.find(std::string(R"({"Name":")") + names[u]) + 10 + std::strlen(names[u]));
  }
  const struct {
    double at;         // the place of the damaged character in the data text, as a share of it
    char replacement;  // 0: a bit flipped (0x20, which no base64 character survives unchanged)
  } cases[] = {{0.02, 0}, {0.1, 0}, {0.25, 0}, {0.4, 0}, {0.55, 0}, {0.7, 0}, {0.85, 0}, {0.97, 0},
               {0.3, '*'}, {0.6, '\n'}, {0.8, '='}, {1.0, 0}};
  // The last character that carries bits of the stream (the padding carries none).
  const size_t last = data.find_last_not_of('=');
  for (const auto& c : cases) {
    const size_t at = std::min(last, size_t(c.at * double(data.size())));
    SCOPED_TRACE("character " + std::to_string(at) + " of " + std::to_string(data.size()) +
                 (c.replacement ? std::string(" replaced by ") + c.replacement : std::string(" flipped")));
    for (const char* n : {"Users", "Users_Damaged", "Users_Temp"}) fs::remove_all(Path(n));
    Calls().clear();
    Glob(Users) = Value();
    std::string damaged = sound;
    damaged[first + at] = c.replacement ? c.replacement : char(damaged[first + at] ^ 0x20);
    Put("Users", damaged);
    Create();
    EXPECT_EQ(Bytes("Users_Damaged"), damaged) << "the damaged file is kept whole";
    // The base64 group of the damaged character is the first that may decode wrongly.
    const size_t good = InflatedFrom(stream, at / 4 * 3);
    for (int u = 0; u < 5; ++u) {
      // A fresh slot is the record the stood-in constructor makes, without a name.
      const Value slot = Glob(Users)[u].Get();
      const std::string name =
          CallScript("variable_struct_exists", {slot, Value("Name")}).Truthy() ? UserName(u) : "";
      if (recordEnds[size_t(u)] < good) {
        EXPECT_EQ(name, names[u]) << "slot " << u << " lies before the damage";
        const Value user = Glob(Users)[u].Get();
        if (name == names[u]) {
          EXPECT_EQ(Field(user, Stats)[7].Get().Real(), u * 97) << names[u];
          EXPECT_EQ(Field(Field(user, SaveData).Get(), Level).Get().Real(), u + 2) << names[u];
        }
      } else if (nameEnds[size_t(u)] < good) {
        EXPECT_EQ(name, names[u]) << "slot " << u << ": a record cut by the damage keeps the fields before it";
      } else {
        EXPECT_TRUE(name == "" || name == names[u]) << "slot " << u << " holds " << name;
      }
    }
    const std::string message = Read(MessageLines());
    if (CallScript("variable_struct_exists", {Glob(Users)[0].Get(), Value("Name")}).Truthy() && UserName(0) == "Ann") {
      EXPECT_EQ(message, "Error reading User file, the users it still held were kept and the damaged ones reset. "
                         "The old file is kept as " + SaveFolder() + "Users_Damaged");
      ExpectLinesFit(MessageLines());
    }
    // The new file holds the kept users.
    const std::string written = Bytes("Users");
    EXPECT_NE(written.find("[UserData]"), std::string::npos);
    EXPECT_NE(written, damaged);
  }
}

// A save copy that stands alone (no Users file beside it) and is damaged (its last 100 bytes cut)
// is the last save there is: it is kept under the damaged file's free name, the users it still
// holds are the menu's and go into the new file, and the box says so, as for the same bytes given
// as the Users file itself. No save later removes or changes the kept file.
TEST_F(UserMenuArchive, ALoneDamagedCopyIsKeptAndSalvagedAsADamagedFileIs) {
  WriteArchive("Users", FiveUsersJson());
  std::string damaged = Bytes("Users");
  damaged.resize(damaged.size() - 100);
  const std::string folder = SaveFolder();
  const struct {
    const char* name;  // the file that holds the damaged bytes
    const char* message;
  } cases[] = {
      {"Users", "Error reading User file, the users it still held were kept and the damaged ones reset. The old file "
                "is kept as "},
      {"Users_Temp", "The User file is missing and its save copy is damaged: the users it still held were kept and "
                     "the damaged ones reset. The copy is kept as "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* n : {"Users", "Users_Temp", "Users_Damaged"}) fs::remove_all(Path(n));
    Calls().clear();
    Glob(Users) = Value();
    Put(c.name, damaged);
    RunGlobalScript("bws_GlobalScript___Users");
    Glob(User_SaveFailure) = "";
    Create();
    EXPECT_EQ(Bytes("Users_Damaged"), damaged) << "the damaged file is kept whole";
    EXPECT_EQ(UserName(0), "Ann");
    EXPECT_EQ(UserName(1), "Bo");
    EXPECT_EQ(UserName(2), "Cy");
    EXPECT_EQ(Field(Field(Glob(Users)[0].Get(), SaveData).Get(), Level).Get().Real(), 2) << "Ann's saved game";
    const std::vector<std::string> lines = MessageLines();
    EXPECT_EQ(Read(lines), c.message + folder + "Users_Damaged");
    ExpectLinesFit(lines);
    RoutineFrame f(nullptr, nullptr, "test");
    EXPECT_TRUE(f.Call(User_Save).Truthy());
    const std::string written = Bytes("Users");
    EXPECT_NE(written.find("[UserData]"), std::string::npos) << "a new file holds the users";
    EXPECT_EQ(Bytes("Users_Damaged"), damaged) << "no save touches the kept file";
    EXPECT_FALSE(fs::exists(Path("Users_Temp")));
  }
}

// A readable file with damaged slots is copied aside before the next save writes over it; the
// copy, too, takes a free name.
TEST_F(UserMenuArchive, AFileWithDamagedSlotsIsCopiedToAFreeName) {
  WriteArchive("Users", R"([{"Name":"Ann"},3])");
  const std::string before = Bytes("Users");
  Put("Users_Damaged", "earlier copy");
  Create();
  EXPECT_EQ(UserName(0), "Ann");
  EXPECT_EQ(Bytes("Users_Damaged"), "earlier copy");
  EXPECT_EQ(Bytes("Users_Damaged_2"), before);
  EXPECT_EQ(Read(MessageLines()), "Error reading User file, damaged users were reset. The old file is kept as " +
                                      SaveFolder() + "Users_Damaged_2");
}

// A damaged file that cannot be moved aside, as every name for a kept copy is taken, stays as it
// is: the message says nothing will be saved, and no save writes over it.
TEST_F(UserMenuArchive, ADamagedFileThatCannotBeMovedAsideIsNeverSavedOver) {
  // The user data spoiled from its first character on; the entry's other keys stand, so a save
  // could write into a copy of the file.
  WriteArchive("Users", R"([{"Name":"Ann"},{"Name":""},{"Name":""},{"Name":""},{"Name":""}])");
  std::string damaged = Bytes("Users");
  damaged[damaged.find("data=\"", damaged.find("[UserData]")) + 6] = '*';
  Put("Users", damaged);
  Put("Users_Damaged", "earlier copy");
  for (int i = 2; i <= 999; ++i) Put("Users_Damaged_" + std::to_string(i), "earlier copy");
  Create();
  EXPECT_EQ(Read(MessageLines()), "Error reading User file " + SaveFolder() +
                                      "Users It cannot be moved aside, so it is left as it is and nothing will be saved.");
  RoutineFrame f(nullptr, nullptr, "test");
  EXPECT_FALSE(f.Call(User_Save).Truthy());
  EXPECT_EQ(Bytes("Users"), damaged);
  EXPECT_EQ(Bytes("Users_Damaged_999"), "earlier copy");
}

// A folder where the file should be cannot be opened nor moved: it is left alone, nothing is
// written, and the message says that nothing will be saved.
TEST_F(UserMenuArchive, AFolderInThePlaceOfTheFileIsLeftAloneAndNamed) {
  fs::create_directories(Path("Users") / "inside");
  Create();
  EXPECT_TRUE(fs::is_directory(Path("Users") / "inside"));
  EXPECT_FALSE(fs::exists(Path("Users_Damaged")));
  EXPECT_EQ(CallScript("array_length", {Glob(Users).Get()}).Real(), 5) << "fresh users, in memory";
  const std::vector<std::string> lines = MessageLines();
  EXPECT_EQ(Read(lines), "The User file cannot be opened: " + SaveFolder() + "Users Nothing will be saved until it can be.");
  ExpectLinesFit(lines);
}

// A file its owner may not read (mode 000; root reads every file, so the menu runs as an
// unprivileged user) is moved aside, not written over, and a new file is made.
TEST_F(UserMenuArchive, AFileThatCannotBeReadIsMovedAsideNotWrittenOver) {
  WriteArchive("Users", R"([{"Name":"Ann"},{"Name":""},{"Name":""},{"Name":""},{"Name":""}])");
  const std::string before = Bytes("Users");
  fs::permissions(Path("Users"), fs::perms::none);
  bw::test::OpenUpTo(home_.Path());
  const std::string folder = SaveFolder();
  const int status = bw::test::RunUnprivileged([&] {
    Create();
    const std::string read = Read(MessageLines());
    return read == "The User file cannot be opened, creating new file. The old file is kept as " + folder +
                       "Users_Damaged"
               ? 0
               : 1;
  });
  ASSERT_NE(status, bw::test::kNoUnprivilegedUser);
  EXPECT_EQ(status, 0) << "the message names the kept file";
  fs::permissions(Path("Users_Damaged"), fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(Bytes("Users_Damaged"), before);
  EXPECT_NE(Bytes("Users").find("[UserData]"), std::string::npos) << "a new file is made";
}

// A copy that an interrupted save left beside a Users file that cannot be opened is the last save
// there is. With a folder in the file's place the copy's users are the menu's, and no save removes
// or changes the copy; a file the player may not read (mode 000, so the menu runs as an
// unprivileged user) is moved aside and the copy takes its place.
TEST_F(UserMenuArchive, ACopyBesideAFileThatCannotBeOpenedIsReadAndNeverLost) {
  const std::string users =
      R"([{"Name":"Bo","SaveData":{"Level":5}},{"Name":"Cy"},{"Name":"Di"},{"Name":""},{"Name":""}])";
  const std::string folder = SaveFolder();
  const auto names = [this] {
    return test::MenuText(Field(Glob(Users)[0].Get(), Name).Get()) + "," +
           test::MenuText(Field(Glob(Users)[1].Get(), Name).Get()) + "," +
           test::MenuText(Field(Glob(Users)[2].Get(), Name).Get());
  };

  fs::create_directories(Path("Users") / "inside");
  WriteArchive("Users_Temp", users);
  const std::string copy = Bytes("Users_Temp");
  Create();
  EXPECT_EQ(names(), "Bo,Cy,Di");
  const std::vector<std::string> lines = MessageLines();
  EXPECT_EQ(Read(lines), "The User file cannot be opened: " + folder + "Users The users of the last save's copy are " +
                             "read from " + folder + "Users_Temp Nothing will be saved until the User file can be opened.");
  ExpectLinesFit(lines);
  RoutineFrame f(nullptr, nullptr, "test");
  for (int save = 0; save < 2; ++save) EXPECT_FALSE(f.Call(User_Save).Truthy());
  EXPECT_EQ(Bytes("Users_Temp"), copy) << "the copy stays as it was";
  EXPECT_TRUE(fs::is_directory(Path("Users") / "inside"));

  fs::remove_all(Path("Users"));
  Calls().clear();
  Glob(Users) = Value();
  WriteArchive("Users", R"([{"Name":"Old"},{"Name":""},{"Name":""},{"Name":""},{"Name":""}])");
  const std::string unreadable = Bytes("Users");
  fs::permissions(Path("Users"), fs::perms::none);
  // The copy is the player's own file, which he may write.
  fs::permissions(Path("Users_Temp"), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                          ~fs::perms::others_exec);
  bw::test::OpenUpTo(home_.Path());
  const int status = bw::test::RunUnprivileged([&] {
    Create();
    if (names() != "Bo,Cy,Di") return 1;
    if (Read(MessageLines()) != "The User file cannot be opened, the last save's copy was taken back. The old file "
                                "is kept as " + folder + "Users_Damaged")
      return 2;
    RoutineFrame g(nullptr, nullptr, "test");
    return g.Call(User_Save).Truthy() ? 0 : 3;
  });
  ASSERT_NE(status, bw::test::kNoUnprivilegedUser);
  EXPECT_EQ(status, 0);
  fs::permissions(Path("Users_Damaged"), fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(Bytes("Users_Damaged"), unreadable);
  const std::string saved = Bytes("Users");
  EXPECT_NE(saved.find("[UserData]"), std::string::npos) << "the copy became the file and took the save";
  EXPECT_FALSE(fs::exists(Path("Users_Temp")));
}

// A save copy beside a Users file that cannot be read may be the only record of a user (here a
// fourth one); when it cannot be read either (its entry damaged, or the player may not read it:
// mode 000, so the menu runs as an unprivileged user), the next save would write over it. It is
// moved aside under a name of its own, and the message names it beside the old file's.
TEST_F(UserMenuArchive, ACopyThatCannotBeReadIsKeptAsTheFileIs) {
  const std::string folder = SaveFolder();
  const std::string users = R"([{"Name":"Ann"},{"Name":"Bo"},{"Name":"Cy"},{"Name":"Di"},{"Name":""}])";
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "neither may be read" : "both damaged");
    for (const char* name : {"Users", "Users_Temp", "Users_Damaged", "Users_Temp_Damaged"}) fs::remove(Path(name));
    Calls().clear();
    Glob(Users) = Value();
    std::string copy;
    if (unreadable) {
      WriteArchive("Users", users);
      WriteArchive("Users_Temp", users);
      copy = Bytes("Users_Temp");
      fs::permissions(Path("Users"), fs::perms::none);
      fs::permissions(Path("Users_Temp"), fs::perms::none);
    } else {
      WriteArchive("Users_Temp", users);
      std::string bytes = Bytes("Users_Temp");
      const size_t data = bytes.find("data=\"", bytes.find("[UserData]")) + 6;
      bytes[data + 2] = '!';
      Put("Users_Temp", bytes);
      copy = bytes;
      WriteDamagedUsers();
    }
    const std::string opening = unreadable ? "The User file cannot be opened, creating new file. The old file is kept as "
                                           : "Error reading User file, ";
    std::string read;
    const auto start = [&] {
      Create();
      read = Read(MessageLines());
      ExpectLinesFit(MessageLines());
      return read.rfind(opening, 0) == 0 &&
                     read.find("The save copy that could not be read is kept as " + folder + "Users_Temp_Damaged") !=
                         std::string::npos
                 ? 0
                 : 1;
    };
    if (unreadable) {
      bw::test::OpenUpTo(home_.Path());
      const int status = bw::test::RunUnprivileged(start);
      ASSERT_NE(status, bw::test::kNoUnprivilegedUser);
      EXPECT_EQ(status, 0) << "the message names the kept copy";
      fs::permissions(Path("Users_Temp_Damaged"), fs::perms::owner_read, fs::perm_options::add);
    } else {
      EXPECT_EQ(start(), 0) << read;
    }
    EXPECT_EQ(Bytes("Users_Temp_Damaged"), copy) << "the copy is kept as it was";
    EXPECT_NE(Bytes("Users_Damaged"), "<missing>");
    EXPECT_NE(Bytes("Users").find("[UserData]"), std::string::npos) << "a new file is made";
  }
}

// A new Users file made at start-up holds no user until its first save works; when that save
// fails (the copy's name is taken by a folder), the new file is taken away rather than left to
// read as an empty list at the next start, and the report names the file that really holds the
// last good save: the old one, moved aside (it could not be read: mode 000, so the menu runs as
// an unprivileged user).
TEST_F(UserMenuArchive, ANewFileWhoseFirstSaveFailsIsNotLeftAndTheReportNamesTheKeptFile) {
  WriteArchive("Users", R"([{"Name":"Ann"},{"Name":""},{"Name":""},{"Name":""},{"Name":""}])");
  const std::string before = Bytes("Users");
  fs::permissions(Path("Users"), fs::perms::none);
  fs::create_directories(Path("Users_Temp") / "inside");
  bw::test::OpenUpTo(home_.Path());
  const std::string folder = SaveFolder();
  const int status = bw::test::RunUnprivileged([&] {
    Create();
    if (fs::exists(Path("Users"))) return 1;
    std::string errors;
    for (const std::string& e : CallsOf("Error_Log")) errors += e;
    if (errors.find("The last good save is in the file kept aside, " + folder + "Users_Damaged.") == std::string::npos) {
      std::fprintf(stderr, "reported: %s\n", errors.c_str());
      return 2;
    }
    if (errors.find("The last good save stays in") != std::string::npos) return 3;
    return 0;
  });
  ASSERT_NE(status, bw::test::kNoUnprivilegedUser);
  EXPECT_EQ(status, 0) << "1: a new file that holds no user is left; 2, 3: the report names another file";
  fs::permissions(Path("Users_Damaged"), fs::perms::owner_read, fs::perm_options::add);
  EXPECT_EQ(Bytes("Users_Damaged"), before);
  EXPECT_TRUE(fs::is_directory(Path("Users_Temp") / "inside"));
}

// A damaged user record is read field by field; a field with an empty name parses but no record
// can be given it (the fuzz target of the archive reader found such a file ending every start in
// the runtime error): that field is lost and the user is kept.
TEST_F(UserMenuArchive, ADamagedFieldWithAnEmptyNameIsLostAndTheUserKept) {
  WriteArchive("Users", R"([{"Name":"Ann","":1,"Stats":[1,2,3,4,5,6,7,8],"Prefs":],{"Name":"Bo"}])");
  Create();
  EXPECT_EQ(UserName(0), "Ann");
  EXPECT_EQ(Read(MessageLines()).rfind("Error reading User file, the users it still held were kept", 0), 0u)
      << Read(MessageLines());
}

}  // namespace bw::game::user_menu_archive_test
