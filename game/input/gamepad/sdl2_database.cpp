// The SDL2 game-controller database text, read at start-up from the data folder's file and then
// from the environment, into three indexes: by the exact GUID, by the description part of a
// name-based GUID and by vendor and product. Both sources are outside input: a line that holds no
// field, or whose GUID cannot key a dictionary, is traced and skipped, and nothing here stops the
// start-up.

#include <string>
#include <string_view>
#include <vector>

#include "game/input/gamepad/database_file_text.h"

namespace bw::game::sdl2_database {

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_gamepad_guid_parse);
BW_FUNCTION(__input_load_sdl2_from_string_internal);
BW_FUNCTION(show_message);
BW_FUNCTION(string);
BW_FUNCTION(string_trim);
BW_FUNCTION(get_timer);
BW_FUNCTION(is_array);
BW_FUNCTION(array_push);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(buffer_load);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_peek);
BW_FUNCTION(buffer_seek);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_delete);

BW_VAR(__sdl2_database);
BW_VAR(by_guid);
BW_VAR(by_description);
BW_VAR(by_vendor_product);
BW_VAR(vendor);
BW_VAR(product);
BW_VAR(description);

namespace {

// The platform fields and the runner's platform codes; only Windows' lines (code 0) are used.
int PlatformCode(std::string_view field) {
  static const struct {
    const char* text;
    int code;
  } kPlatforms[] = {{"platform:Windows", 0}, {"platform:Linux", 6}, {"platform:Android", 4},
                    {"platform:Mac OS X", 1}, {"platform:iOS", 3},  {"platform:MacOS", 1},
                    {"platform:Mac", 1}};
  for (const auto& p : kPlatforms)
    if (field == p.text) return p.code;
  return -1;
}

bool MayTrim(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u <= 0x20 || u >= 0x7F;
}

// A definition's key in a secondary index: appends it to the key's list, made on first use.
void AddToList(RoutineFrame& f, const Value& index, const Value& key, const Value& definition) {
  const Value list = f.Call(variable_struct_get, index, key);
  if (f.Call(is_array, list).Truthy()) {
    f.Call(array_push, list, definition);
  } else {
    f.Call(variable_struct_set, index, key, f.Array({definition}));
  }
}

}  // namespace

// Argument: the file's path. False when the file cannot be loaded.
BW_SCRIPT(__input_load_sdl2_from_file) {
  const Value path = Arg(0);
  Call(__input_trace, "Loading SDL2 database from \"", path, "\"");
  const gamepad::DatabaseFile file = gamepad::ReadDatabaseFile(*this, buffer_load, buffer_get_size, buffer_peek,
                                                               buffer_seek, buffer_read, buffer_delete, path, true);
  if (!file.loaded) {
    Call(show_message, Value("Could not load external SDL2 database \"") + Call(string, path) + Value("\""));
    return Return(false);
  }
  Return(Call(__input_load_sdl2_from_string_internal, file.text));
}

// Argument: database text.
BW_SCRIPT(__input_load_sdl2_from_string) {
  Call(__input_trace, "Loading SDL2 database from string \"", Arg(0), "\"");
  Return(Call(__input_load_sdl2_from_string_internal, Arg(0)));
}

BW_SCRIPT(__input_load_sdl2_from_string_internal) {
  const Value start = Call(get_timer);
  Call(__input_trace, "Unpacking SDL2 string...");
  const Value database = Member(Call(__input_global), __sdl2_database);
  const Value guids = Member(database, by_guid), vendorProducts = Member(database, by_vendor_product),
              descriptions = Member(database, by_description);
  const char* raw = Arg(0).Kind() == KIND_STRING ? Arg(0).Text() : nullptr;
  const std::string_view text = raw != nullptr ? raw : "";
  int found = 0, active = 0;
  std::vector<std::string_view> fields;
  for (size_t at = 0; at <= text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = text.substr(at, end - at);
    at = end + 1;
    if (piece.empty()) continue;
    // Only a line that starts or ends in white space (or in a byte that may begin a wider space
    // or the byte-order mark) needs the runtime's trim; any other comes out of it unchanged.
    Value trimmed;
    std::string_view line = piece;
    if (MayTrim(piece.front()) || MayTrim(piece.back())) {
      trimmed = Call(string_trim, std::string(piece).c_str());
      line = trimmed.Text() != nullptr ? trimmed.Text() : "";
    }
    if (line.empty() || line[0] == '#') continue;
    ++found;
    fields.clear();
    for (size_t from = 0; from <= line.size();) {
      size_t comma = line.find(',', from);
      if (comma == std::string_view::npos) comma = line.size();
      if (comma > from) fields.push_back(line.substr(from, comma - from));
      from = comma + 1;
    }
    // A line of commas alone names no controller.
    if (fields.empty()) {
      Call(__input_trace, "Warning! Line without a GUID skipped (\"", std::string(line).c_str(), "\")");
      continue;
    }
    Value definition = Array({});
    for (size_t i = 0; i < fields.size(); ++i) definition.Set(int32_t(i), std::string(fields[i]).c_str());
    const Value guid = definition[0];
    const Value parsed = Call(__input_gamepad_guid_parse, guid, false, true);
    const Value vendorProduct = Member(parsed, vendor) + Member(parsed, product);
    const Value descriptionKey = Member(parsed, description);
    if (!gamepad::StorableKey(guid) || (descriptionKey != Value("") && !gamepad::StorableKey(descriptionKey)) ||
        (vendorProduct != Value("") && !gamepad::StorableKey(vendorProduct))) {
      Call(__input_trace, "Warning! Line with an unusable GUID skipped (\"", guid, "\")");
      continue;
    }
    int platform = -1;
    for (size_t i = fields.size(); i-- > 0;) {
      platform = PlatformCode(fields[i]);
      if (platform >= 0) break;
    }
    if (platform < 0) {
      Call(__input_trace, "Warning! Platform not found for ", Call(string, definition));
    } else if (platform != 0) {
      continue;
    }
    ++active;
    if (descriptionKey != Value("")) {
      AddToList(*this, descriptions, descriptionKey, definition);
    } else if (vendorProduct != Value("")) {
      AddToList(*this, vendorProducts, vendorProduct, definition);
    }
    if (Call(variable_struct_exists, guids, guid).Truthy())
      Call(__input_trace, "Warning! Overwriting GUID \"", guid, "\" with ", definition, " (old=",
           Call(variable_struct_get, guids, guid), ")");
    Call(variable_struct_set, guids, guid, definition);
  }
  Call(__input_trace, found, " controller definitions found, of which ", active, " are active for this platform");
  Call(__input_trace, "Loaded in ", (Call(get_timer) - start) / Value(1000), "ms");
  Return(true);
}

}  // namespace bw::game::sdl2_database
