// Secure map files and buffers (see ds_secure_map.h).
#include "runner/builtins/ds_secure_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/ds/ds_builtin_args.h"
#include "runner/builtins/ds_builtins.h"
#include "runner/input/os_info.h"
#include "runner/io/base64.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "runner/io/digest.h"
#include "runner/io/file_handles.h"
#include "runner/io/file_sandbox.h"
#include "runner/json/json_convert.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

DsSecureKey g_key;

void Sha1Of(const char* text, size_t bytes, uint32_t out[5]) {
  Sha1Context ctx;
  Sha1_Reset(&ctx);
  Sha1_Input(&ctx, reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(bytes));
  Sha1_Result(&ctx);
  std::memcpy(out, ctx.hash, sizeof(ctx.hash));
}

}  // namespace
}  // namespace bw

const DsSecureKey& bw::Builtins_DsMapSecureKey() { return bw::g_key; }
void bw::Builtins_DsMapSetSecureKey(const DsSecureKey& key) { bw::g_key = key; }

bool bw::Builtins_DsMapParseSecureKey(const char* text, DsSecureKey* key) {
  if (text == nullptr) return false;
  int index = 0, even = 0, odd = 0, used = 0;
  if (std::sscanf(text, " %d , %d , %d %n", &index, &even, &odd, &used) != 3 || text[used] != 0) return false;
  if (even < 0 || even > 255 || odd < 0 || odd > 255) return false;
  key->index = index;
  key->evenConstant = static_cast<uint8_t>(even);
  key->oddConstant = static_cast<uint8_t>(odd);
  return true;
}

char* bw::DsMap_BuildSecureHeader() {
  const std::string id = bw::OS_GetMachineId();
  const int32_t n = static_cast<int32_t>(id.size());
  const DsSecureKey& key = bw::g_key;
  const int32_t at = ((key.index % n) + n) % n;
  const int32_t p = static_cast<uint8_t>(id[static_cast<size_t>(at)]) % n;
  const int mixed = static_cast<uint8_t>(id[static_cast<size_t>(p)]) ^ ((p & 1) != 0 ? key.oddConstant : key.evenConstant);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", mixed);
  const std::string salted = id.substr(0, static_cast<size_t>(p)) + digits + id.substr(static_cast<size_t>(p));
  uint32_t first[5], second[5];
  bw::Sha1Of(salted.c_str(), salted.size() + 1, first);
  bw::Sha1Of(digits, std::strlen(digits) + 1, second);
  char* header = static_cast<char*>(std::calloc(81, 1));
  for (int i = 0; i < 5; ++i) std::snprintf(header + 16 * i, 17, "%08x%08x", first[i], second[i]);
  return header;
}

bool bw::DsMap_CheckSecureHeader(const char* text) {
  char* header = DsMap_BuildSecureHeader();
  bool same = true;
  for (int piece = 0; piece < 5; ++piece)
    if (std::strncmp(header + 16 * piece, text + 16 * piece, 16) != 0) same = false;
  std::free(header);
  return same;
}

char* bw::Builtins_DsMapSecureText(int32_t map, int32_t* length) {
  char* header = DsMap_BuildSecureHeader();
  char* json = nullptr;
  DsMap_EncodeJSON(map, &json);
  const char* text = json != nullptr ? json : "{ }";
  const int32_t L = static_cast<int32_t>(std::strlen(text));
  const int32_t size = (4 * L + 4) / 3 + 4 + 4;
  char* encoded = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
  Base64_Encode(reinterpret_cast<const uint8_t*>(text), L + 1, encoded, size);
  const int32_t elen = static_cast<int32_t>(std::strlen(encoded));
  char* joined = static_cast<char*>(std::malloc(static_cast<size_t>(80 + elen + 1)));
  std::memcpy(joined, header, 80);
  std::memcpy(joined + 80, encoded, static_cast<size_t>(elen) + 1);
  *length = 80 + elen;
  std::free(header);
  std::free(json);
  std::free(encoded);
  return joined;
}

int32_t bw::Builtins_DsMapFromSecureText(const char* bytes, int64_t length) {
  if (length < 80) return -2;
  char head[81] = {0};
  std::memcpy(head, bytes, 80);
  if (!DsMap_CheckSecureHeader(head)) return -2;
  const int64_t payload = length - 80;
  std::string text(bytes + 80, static_cast<size_t>(payload));
  const int32_t out = static_cast<int32_t>(payload * 3 / 4 + 4);
  auto* decoded = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(out), 1));
  Base64_Decode(text.c_str(), out, decoded, true);
  const int32_t map = DsMap_DecodeJSON(reinterpret_cast<const char*>(decoded), -1);
  std::free(decoded);
  return map;
}

void ds_map_secure_save(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_AssignReal(&result, 0.0);
  int32_t map = -1;
  bw::Ds_DsArg(args, 0, bw::Ds_MapTable(), DS_TYPE_MAP, &map);  // a failed check still saves "{ }"
  const std::string name = bw::Arg_GetString(args, 1);
  int32_t length = 0;
  char* text = bw::Builtins_DsMapSecureText(map, &length);
  bw::LoadSave_WriteSaveFile(name.c_str(), text, length);
  std::free(text);
}

void ds_map_secure_save_buffer(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_AssignReal(&result, 0.0);
  int32_t map = -1;
  bw::Ds_DsArg(args, 0, bw::Ds_MapTable(), DS_TYPE_MAP, &map);
  const int32_t buffer = bw::Arg_GetInt32(args, 1);
  int32_t length = 0;
  char* text = bw::Builtins_DsMapSecureText(map, &length);
  RValue v;
  v.flags = 0;
  bw::RValue_InitString(&v, text);
  std::free(text);
  bw::Value_AssignReal(&result, bw::Buffer_Write(buffer, 13, v));
  bw::RValue_ReleaseIfRef(&v);
}

namespace bw {
namespace {
void LoadResult(RValue& result, int32_t map) {
  if (map == -2) return;  // the preset -1 stays
  RValue_ReleaseIfRef(&result);
  Value_InitRef(&result, DS_TYPE_MAP, map);
}
}  // namespace
}  // namespace bw

void ds_map_secure_load(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_AssignReal(&result, -1.0);
  LoadSaveFile* f = bw::LoadSave_fopen(bw::Arg_GetString(args, 0), "rb");
  if (f == nullptr) return;
  bw::LoadSave_fseek(f, 0, SEEK_END);
  const int64_t length = bw::LoadSave_ftell(f);
  bw::LoadSave_fseek(f, 0, SEEK_SET);
  std::string bytes(static_cast<size_t>(length > 0 ? length : 0), '\0');
  const int32_t got = length > 0 ? bw::LoadSave_fread(bytes.data(), 1, static_cast<int32_t>(length), f) : 0;
  bw::LoadSave_fclose(f);
  bw::LoadResult(result, bw::Builtins_DsMapFromSecureText(bytes.data(), got));
}

void ds_map_secure_load_buffer(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_AssignReal(&result, -1.0);
  IBuffer* b = bw::Buffer_Get(bw::Arg_GetInt32(args, 0));
  if (b == nullptr) return;
  const int32_t available = b->m_Size - b->m_Position;
  if (available < 80) return;
  std::string bytes(static_cast<size_t>(available), '\0');
  const int32_t got = b->ReadBlock(bytes.data(), 1, available);
  bw::LoadResult(result, bw::Builtins_DsMapFromSecureText(bytes.data(), got));
}
