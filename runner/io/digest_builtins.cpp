#include "runner/io/digest_builtins.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/io/base64.h"
#include "runner/io/digest.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/string_values.h"

namespace bw {

std::string Io_DigestSixteenBitForm(const char* text) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
  auto unit = [&](uint32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  while (*p != 0) {
    uint32_t c = *p;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    int k = 1;
    if (extra > 0) {
      c &= 0x3Fu >> extra;
      for (; k <= extra && (p[k] & 0xC0) == 0x80; ++k) c = (c << 6) | (p[k] & 0x3Fu);
      if (k <= extra) {  // a cut sequence: the byte stands for itself
        c = *p;
        k = 1;
      }
    }
    if (c < 0x10000) {
      unit(c);
    } else {
      unit(c & 0xFFFF);
      unit(c >> 16);
    }
    p += k;
  }
  return out;
}

}  // namespace bw

namespace bw {
namespace {

std::string Md5Hex(const void* bytes, size_t length) {
  Md5Context ctx;
  Md5_Init(&ctx);
  Md5_Update(&ctx, static_cast<const uint8_t*>(bytes), static_cast<uint32_t>(length));
  Md5_Final(&ctx);
  char hex[33];
  Io_Md5ToHex(ctx, hex);
  return hex;
}

std::string Sha1Hex(const void* bytes, size_t length) {
  Sha1Context ctx;
  Sha1_Reset(&ctx);
  Sha1_Input(&ctx, static_cast<const uint8_t*>(bytes), static_cast<uint32_t>(length));
  Sha1_Result(&ctx);
  char hex[41];
  Io_Sha1ToHex(ctx, hex);
  return hex;
}

// The file's bytes from the save area, else from the game's own files; false when neither has
// it.
bool ReadFile(const char* name, std::vector<uint8_t>* out) {
  int32_t size = 0;
  uint8_t* bytes = nullptr;
  if (LoadSave_SaveFileExists(name)) bytes = LoadSave_ReadSaveFile(name, &size);
  else if (LoadSave_BundleFileExists(name)) bytes = LoadSave_ReadBundleFile(name, &size);
  if (bytes == nullptr) return false;
  out->assign(bytes, bytes + size);
  std::free(bytes);
  return true;
}

using Hasher = std::string (*)(const void*, size_t);

void Utf8(RValue& r, RValue* args, Hasher h) {
  const char* t = Arg_GetString(args, 0);
  RValue_AssignString(&r, h(t, std::strlen(t)).c_str());
}
void Unicode(RValue& r, RValue* args, Hasher h) {
  const std::string form = Io_DigestSixteenBitForm(Arg_GetString(args, 0));
  RValue_AssignString(&r, h(form.data(), form.size()).c_str());
}
void File(RValue& r, RValue* args, Hasher h) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(Arg_GetString(args, 0), &bytes)) return RValue_AssignString(&r, "");
  RValue_AssignString(&r, h(bytes.data(), bytes.size()).c_str());
}

void F_Md5Unicode(RValue& r, CInstance*, CInstance*, int, RValue* a) { Unicode(r, a, Md5Hex); }
void F_Md5Utf8(RValue& r, CInstance*, CInstance*, int, RValue* a) { Utf8(r, a, Md5Hex); }
void F_Md5File(RValue& r, CInstance*, CInstance*, int, RValue* a) { File(r, a, Md5Hex); }
void F_Sha1Unicode(RValue& r, CInstance*, CInstance*, int, RValue* a) { Unicode(r, a, Sha1Hex); }
void F_Sha1Utf8(RValue& r, CInstance*, CInstance*, int, RValue* a) { Utf8(r, a, Sha1Hex); }
void F_Sha1File(RValue& r, CInstance*, CInstance*, int, RValue* a) { File(r, a, Sha1Hex); }

void F_Base64Encode(RValue& r, CInstance*, CInstance*, int, RValue* args) {
  const char* t = Arg_GetString(args, 0);
  const int32_t n = static_cast<int32_t>(std::strlen(t));
  std::vector<char> out(static_cast<size_t>(4 * n / 3 + 4), 0);
  Base64_Encode(reinterpret_cast<const uint8_t*>(t), n, out.data(), static_cast<int32_t>(out.size()));
  RValue_AssignString(&r, out.data());
}

void F_Base64Decode(RValue& r, CInstance*, CInstance*, int, RValue* args) {
  const char* t = Arg_GetString(args, 0);
  const int32_t n = static_cast<int32_t>(std::strlen(t));
  std::vector<uint8_t> out(static_cast<size_t>(3 * n / 4 + 4), 0);
  Base64_Decode(t, static_cast<int32_t>(out.size()), out.data(), true);
  RValue_AssignString(&r, reinterpret_cast<const char*>(out.data()));
}

}  // namespace
}  // namespace bw

void bw::Io_DigestBuiltinsRegister() {
  Function_Add("md5_string_unicode", F_Md5Unicode, 1);
  Function_Add("md5_string_utf8", F_Md5Utf8, 1);
  Function_Add("md5_file", F_Md5File, 1);
  Function_Add("sha1_string_unicode", F_Sha1Unicode, 1);
  Function_Add("sha1_string_utf8", F_Sha1Utf8, 1);
  Function_Add("sha1_file", F_Sha1File, 1);
  Function_Add("base64_encode", F_Base64Encode, 1);
  Function_Add("base64_decode", F_Base64Decode, 1);
}
