/*
 * Judges a loaded data file by its size and its first eight bytes, and words the first fault it
 * meets. The fault is a phrase without a subject, which the refusal turns into a full sentence by
 * putting the path before it. That sentence then goes to the error console and, where possible,
 * into a message box.
 */
#include "runner/main/data_file_form.h"

#include <cstring>

#include "platform/message_box.h"
#include "runner/base/command_line.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
std::string Bytes(uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }
}  // namespace

std::string Main_DataFileFault(const uint8_t* image, uint32_t size) {
  static const char kForm[4] = {'F', 'O', 'R', 'M'};
  if (size == 0) return "is empty";
  if (image == nullptr) return "cannot be read";
  // Compares just the bytes present: "FOR" alone passes here and is reported as cut short below,
  // while "FOX" is no data file.
  const size_t start = size < 4 ? size : 4;
  if (std::memcmp(image, kForm, start) != 0) return "is not a game data file: it does not begin with FORM";
  if (size < 8) return "is cut short: it ends after " + Bytes(size) + ", inside its FORM header";
  uint32_t form;
  std::memcpy(&form, image + 4, 4);
  // The header's size leaves out its own 8 bytes, so a form of 100 needs a file of 108. The sum is
  // 64-bit because 0xFFFFFFFF + 8 would wrap to 7 in 32 bits.
  const uint64_t expected = uint64_t{form} + 8;
  if (expected > size) {
    return "is cut short: it holds " + Bytes(size) + " where its FORM header says " +
           std::to_string(expected);
  }
  if (expected < size) {
    return "has " + Bytes(size - expected) + " after its end: it holds " + Bytes(size) +
           " where its FORM header says " + std::to_string(expected);
  }
  // A form of no chunks is no game: it would start with no room and end at once as a success.
  if (form == 0) return "holds nothing: its FORM is empty";
  return {};
}

std::string Main_DataFileRefusal(const std::string& path, const std::string& fault) {
  return "The game data file " + path + " " + fault + ".";
}

void Main_RefuseDataFile(const std::string& sentence) {
  Value_ErrorConsoleWrite((sentence + "\n").c_str());
  if (Base_Switches().headless || !MessageBox_CanShow()) return;
  static const char* const kOk[] = {"OK"};
  MessageBox_Choose("The game cannot start", sentence.c_str(), MessageBoxKind::Error, kOk, 1, 0, nullptr);
}

}  // namespace bw
