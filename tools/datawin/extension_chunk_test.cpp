/*
 * Writes a sample extension chunk, loads it through the runner's reader and checks lookups, option
 * decoding and the handling of damaged data. WriteSample finds the chunk inside a finished file,
 * because the reader takes the chunk and the whole file that its absolute offsets refer to. Loaded
 * packages outlive a call, so each test clears them at its end.
 */
#include "tools/datawin/extension_chunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/extensions/extension_builtins.h"
#include "runner/extensions/extension_packages.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {
namespace {

std::string B64(const std::string& text) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    // Three bytes form one 24-bit number, cut into four 6-bit letters: "Hi " is 0x486920 and gives
    // "SGkg". The uint8_t casts stop a negative char from setting the upper bits.
    uint32_t n = uint8_t(text[i]) << 16;
    if (i + 1 < text.size()) n |= uint8_t(text[i + 1]) << 8;
    if (i + 2 < text.size()) n |= uint8_t(text[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    // A missing byte becomes '=', so "A" alone gives "QQ==".
    out += i + 1 < text.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < text.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// Alpha and Beta both offer a function f under different ids, slot 2 is left empty, and the
// package after it has no files, so order, gaps and empty lists are all exercised.
ExtensionChunk SampleChunk() {
  ExtensionChunk e;
  ExtensionPackage a;
  a.folder = "ext";
  a.name = "Alpha";
  a.version = "1.2.3";
  a.className = "AlphaClass";
  ExtensionFile script;
  script.fileName = "alpha.bws";
  script.functions = {{"f", 4, 12, 1, "f_native", {1, 2, 2}}, {"g", 7, 11, 2, "g_native", {}}};
  a.files = {script};
  // The values differ in letter case and trailing text to pin down how the reader decodes each
  // type.
  a.options = {{"enabled", B64("True"), 0}, {"lower", B64("true"), 0},
               {"ratio", B64("12.5abc"), 1}, {"title", B64("Hi there"), 2}};
  ExtensionPackage b;
  b.name = "Beta";
  ExtensionFile other;
  other.fileName = "beta.bws";
  other.functions = {{"f", 9, 12, 2, "f2", {}}};
  b.files = {other};
  ExtensionPackage empty;
  empty.name = "Empty";
  e.packages = {a, b, {}, empty};
  e.emptySlots = {false, false, true, false};
  return e;
}

// The body of the first chunk with the tag, and the whole file.
struct Written {
  std::vector<uint8_t> file;
  uint32_t body = 0;
  uint32_t length = 0;
};
Written WriteSample() {
  Writer w;
  WriteExtensionChunk(w, SampleChunk());
  Written out{w.Finish()};
  // Steps from chunk to chunk by the size word. If the tag is not found, body and length stay 0.
  for (uint32_t at = 8; at + 8 <= out.file.size();) {
    uint32_t length;
    std::memcpy(&length, out.file.data() + at + 4, 4);
    if (std::memcmp(out.file.data() + at, "EXTN", 4) == 0) {
      out.body = at + 8;
      out.length = length;
    }
    at += 8 + length;
  }
  return out;
}

std::string Text(const RValue& v) {
  const char* t = Value_StringText(&v);
  return t ? t : "<not text>";
}

TEST(ExtensionChunk, RoundTripThroughTheRunnersReader) {
  Written w = WriteSample();
  ASSERT_GT(w.length, 0u);
  ASSERT_TRUE(Extensions_LoadChunk(w.file.data() + w.body, w.length, w.file.data(),
                                   static_cast<uint32_t>(w.file.size())));
  const auto& packages = Extensions_ExtensionPackages();
  ASSERT_EQ(packages.size(), 4u);
  ASSERT_TRUE(packages[0]);
  EXPECT_EQ(packages[0]->folder, "ext");
  EXPECT_EQ(packages[0]->className, "AlphaClass");
  ASSERT_EQ(packages[0]->files.size(), 1u);
  const CExtensionFunction& f = *packages[0]->files[0]->functions[0];
  EXPECT_EQ(f.externalName, "f_native");
  EXPECT_EQ(f.returnKind, 1);
  EXPECT_EQ(f.argCount, 3);
  EXPECT_EQ(f.ArgKind(0), 1);
  // Only three argument kinds were written; an index past them reads as 2, a number.
  EXPECT_EQ(f.ArgKind(20), 2);
  EXPECT_FALSE(packages[2]);
  // The first package's f wins; an empty package is still found.
  EXPECT_EQ(Extension_FindFunctionId("f"), 4);
  // g exists only in Alpha, and h in no package, which gives -1.
  EXPECT_EQ(Extension_FindFunctionId("g"), 7);
  EXPECT_EQ(Extension_FindFunctionId("h"), -1);
  // The index counts the empty slot 2, so this package is 3 and not 2.
  EXPECT_EQ(Extension_FindByName("Empty"), 3);
  // Package names are matched with regard to case.
  EXPECT_EQ(Extension_FindByName("alpha"), -1);
  // Script files have no native side.
  RValue result;
  result.flags = 0;
  // The 77 is a marker: a call that returns false must leave the result as it was. Id 4 is a
  // script function, and id 100 belongs to none.
  RValue_InitReal(&result, 77);
  EXPECT_FALSE(Extension_Call(nullptr, nullptr, 4, 0, nullptr, &result));
  EXPECT_FALSE(Extension_Call(nullptr, nullptr, 100, 0, nullptr, &result));
  EXPECT_EQ(result.real, 77);
  Extensions_ExtensionClear();
}

TEST(ExtensionChunk, OptionValuesDecodeByType) {
  Written w = WriteSample();
  ASSERT_TRUE(Extensions_LoadChunk(w.file.data() + w.body, w.length, w.file.data(),
                                   static_cast<uint32_t>(w.file.size())));
  RValue v;
  v.flags = 0;
  Extension_GetOptionValue(0, "enabled", &v);
  EXPECT_EQ(v.Kind(), KIND_BOOL);
  EXPECT_EQ(v.real, 1.0);
  Extension_GetOptionValue(0, "lower", &v);
  // Only the capitalised "True" counts as true; "true" reads as 0.
  EXPECT_EQ(v.real, 0.0);
  Extension_GetOptionValue(0, "ratio", &v);
  EXPECT_EQ(v.Kind(), KIND_REAL);
  // The number ends where "12.5abc" stops being numeric, and the rest is ignored.
  EXPECT_EQ(v.real, 12.5);
  Extension_GetOptionValue(0, "title", &v);
  EXPECT_EQ(Text(v), "Hi there");
  // The text value is released before v is used for the next result.
  RValue_Release(&v);
  Extension_GetOptionValue(0, "missing", &v);
  EXPECT_EQ(v.Kind(), KIND_UNDEFINED);
  // A package index out of range gives undefined, just as an unknown option name does.
  Extension_GetOptionValue(9, "title", &v);
  EXPECT_EQ(v.Kind(), KIND_UNDEFINED);
  Extension_GetOptionCount(0, &v);
  EXPECT_EQ(v.real, 4);
  EXPECT_EQ(Extension_GetVersionText("Alpha"), "1.2.3");
  EXPECT_EQ(Extension_GetVersionText("Nope"), "undefined");
  // As text, a true option reads "1" and not the "True" that was encoded.
  EXPECT_EQ(Extension_GetOptionText("Alpha", "enabled"), "1");
  EXPECT_EQ(Extension_GetOptionReal("Alpha", "ratio"), 12.5);
  Extensions_ExtensionClear();
}

// Counts are bounded by the chunk, not by the file around it: a list whose count would reach
// past the chunk's end is damage, and nothing of the chunk is kept.
TEST(ExtensionChunk, CountsPastTheChunkAreDamage) {
  Written w = WriteSample();
  // The file beyond the chunk: room that a count bounded by the file would accept.
  w.file.resize(w.file.size() + 4096, 0);
  // The undamaged chunk must still load with the extra bytes behind it, so that the failures below
  // come from the counts alone.
  ASSERT_TRUE(Extensions_ExtensionReadChunk(w.file.data() + w.body, w.length, w.file.data(),
                                  static_cast<uint32_t>(w.file.size())));
  EXPECT_EQ(Extensions_ExtensionChunkDamage(), "");
  // Follows the absolute offsets down: the first package slot is 4 into the body, the files
  // reference comes after four string words, and the first file slot follows the file count.
  uint32_t package, files, file;
  std::memcpy(&package, w.file.data() + w.body + 4, 4);
  std::memcpy(&files, w.file.data() + package + 16, 4);
  std::memcpy(&file, w.file.data() + files + 4, 4);
  // The counts of the packages, of the first package's files and of its first file's functions.
  for (const uint32_t at : {w.body, files, file + 16}) {
    std::vector<uint8_t> copy = w.file;
    // The sample chunk is 324 bytes long, so the count is 337 and its slots need 1348 bytes: too
    // many for the chunk, yet within the padded file.
    const uint32_t count = (w.length + 1024) / 4;
    std::memcpy(copy.data() + at, &count, 4);
    EXPECT_FALSE(Extensions_LoadChunk(copy.data() + w.body, w.length, copy.data(),
                                      static_cast<uint32_t>(copy.size())));
    EXPECT_NE(Extensions_ExtensionChunkDamage().find("runs past the chunk's end"), std::string::npos)
        << at << ": " << Extensions_ExtensionChunkDamage();
    // Packages read before the damage was met must be dropped too.
    EXPECT_TRUE(Extensions_ExtensionPackages().empty());
  }
  Extensions_ExtensionClear();
}

// Every word of the chunk and of the records it points at made wild: the reader stays inside
// the file.
TEST(ExtensionChunk, DamagedOffsetsStayInsideTheFile) {
  Written w = WriteSample();
  // The walk runs to the end of the file, so the string table is damaged as well as the chunk.
  for (uint32_t at = w.body; at + 4 <= w.file.size(); at += 4) {
    // The first value wraps past 32 bits when a small offset is added, the second starts inside
    // the file but leaves only two bytes to read, and the third is the largest signed value.
    for (uint32_t wild : {0xFFFFFFF0u, uint32_t(w.file.size() - 2), 0x7FFFFFFFu}) {
      std::vector<uint8_t> copy = w.file;
      std::memcpy(copy.data() + at, &wild, 4);
      // The result is not checked; the test passes when every load returns normally.
      Extensions_LoadChunk(copy.data() + w.body, w.length, copy.data(), static_cast<uint32_t>(copy.size()));
    }
  }
  Extensions_ExtensionClear();
}

}  // namespace
}  // namespace bw::datawin
