/*
 * Builds the text of a "Users" file and writes it into a save folder. `WriteUsersFixture` packs
 * two JSON texts, a fixed list of numbers and the users from `UsersFixtureJson`, through
 * `EntryData`, and sets them in sections of key and value lines behind an index section that
 * numbers them.
 */
#include "tests/support/users_fixture.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace bw::test {

namespace {

// Three bytes make 24 bits, read as four digits of 6 bits. Missing bytes count as zero and their
// digits become `=`: the single byte 65 gives `QQ==`.
std::string Base64(const std::vector<unsigned char>& bytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// The entry's "data": the bytes (the text and its NUL) as zlib at its default level, in base64.
std::string EntryData(const std::string& text) {
  const std::vector<unsigned char> raw(text.begin(), text.end() + 1);
  // The bound is the worst case; `compress2` replaces it with the real length, to which the buffer
  // is then cut.
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<unsigned char> packed(size);
  compress2(packed.data(), &size, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION);
  packed.resize(size);
  return Base64(packed);
}

}  // namespace

// Both arguments go into the text as they come: `name` must need no JSON escapes, and `saveData`
// must itself be a JSON value, since it gets no quotes.
std::string UsersFixtureJson(const std::string& name, const std::string& saveData) {
  const std::string free = R"({"Name":"","Prefs":[true,true,true,false,true,false,false,false],)"
                           R"("Stats":[0,0,0,0,0,0,0,0],"SaveData":-1})";
  std::string json = "[{\"Name\":\"" + name +
                     R"(","Prefs":[true,true,true,false,true,false,false,false],"Stats":[0,0,0,0,0,0,0,0],"SaveData":)" + saveData + "}";
  // Starts at 1 because the named user already fills slot 0, which makes five in all.
  for (int i = 1; i < 5; ++i) json += "," + free;
  return json + "]";
}

bool WriteUsersFixture(const std::string& saveFolder, const std::string& name, std::string* error,
                       const std::string& saveData) {
  // A folder that cannot be made is not reported here; the file then fails to open, and the check
  // after the write catches it.
  std::error_code made;
  std::filesystem::create_directories(saveFolder, made);
  const std::string text = "[?]\r\n?=\"Packlet by TORVANE\"\r\n0=\"AHS\"\r\n1=\"UserData\"\r\n"
                           "[AHS]\r\ndata=\"" + EntryData("[5000,3000,100,0,0,0,0,0]") +
                           "\"\r\nindex=\"0\"\r\npath=\"\"\r\nreadonly=\"false\"\r\n"
                           "[UserData]\r\ndata=\"" + EntryData(UsersFixtureJson(name, saveData)) +
                           "\"\r\nindex=\"1\"\r\npath=\"\"\r\nreadonly=\"false\"\r\n";
  std::ofstream out(std::filesystem::path(saveFolder) / "Users", std::ios::binary);
  out << text;
  if (!out) {
    if (error != nullptr) *error = "could not write " + saveFolder + "/Users";
    return false;
  }
  return true;
}

}  // namespace bw::test
