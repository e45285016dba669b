/*
 * Turns a JSON manifest into a game data file, with optional contact sheets and the side files of
 * further audio groups. The build first collects names and prepares pictures, fonts, sounds and
 * rooms, since later records refer to them by index, and then writes the chunks one after another
 * into a Writer held in memory. The small per-section functions map JSON fields to record structs,
 * mostly taking the default from the record itself, and hand them to the chunk writers. List
 * positions serve as asset indexes, so a null entry still yields a record, flagged in a parallel
 * vector. Failures return false with the reason in *error.
 */
#include "tools/datawin/manifest.h"

#include <json-c/json.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "tools/datawin/audio_data_chunk.h"
#include "tools/datawin/audio_group_chunk.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/code_chunk.h"
#include "tools/datawin/contact_sheet.h"
#include "tools/datawin/program_icon.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/effects_chunk.h"
#include "tools/datawin/extension_chunk.h"
#include "tools/datawin/feature_chunk.h"
#include "tools/datawin/font_chunk.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/language_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/options_chunk.h"
#include "tools/datawin/particle_chunks.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/sequence_chunks.h"
#include "tools/datawin/shader_chunk.h"
#include "tools/datawin/tags_chunk.h"
#include "tools/datawin/texture_page_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"
#include "tools/datawin/path_chunk.h"
#include "tools/datawin/timeline_chunk.h"
#include "tools/datawin/word_chunk.h"
#include "runner/io/base64.h"
#include "tools/datawin/manifest_assets.h"
#include "tools/datawin/manifest_json.h"
#include "tools/datawin/routine_binding.h"
#include "tools/datawin/script_chunk.h"
#include "tools/datawin/sound_chunk.h"
#include "tools/datawin/sprite_chunk.h"
#include "tools/datawin/texture_atlas.h"

namespace bw::datawin {

namespace {

using manifest_json::At;
using manifest_json::FolderOf;
using manifest_json::Get;
using manifest_json::Int;
using manifest_json::Ints;
using manifest_json::Length;
using manifest_json::ManifestFolder;
using manifest_json::Num;
using manifest_json::Str;
using manifest_json::Strings;

// Starts from a default GameHeader and passes its own values as the fallbacks, so a field left out
// of the manifest keeps what the struct declares. The instance id comes from the rooms, which must
// therefore be prepared before this is called.
void Header(Writer& w, json_object* h, uint32_t highestInstanceId) {
  GameHeader g;
  g.gameName = Str(h, "name", g.gameName);
  // Falls back to the game name read on the line above, so the two lines must stay in this order.
  g.displayName = Str(h, "displayName", g.gameName);
  g.configName = Str(h, "config", g.configName);
  g.version = static_cast<uint8_t>(Int(h, "version", g.version));
  g.windowWidth = static_cast<uint32_t>(Int(h, "width", g.windowWidth));
  g.windowHeight = static_cast<uint32_t>(Int(h, "height", g.windowHeight));
  g.windowFlags = static_cast<uint32_t>(Int(h, "flags", 0));
  g.gameSpeed = static_cast<float>(Num(h, "speed", g.gameSpeed));
  // A smaller number in the manifest is raised below: with 100000 given and 100250 the highest id
  // in the rooms, 100250 is written.
  g.lastInstanceId = static_cast<uint32_t>(Int(h, "lastInstanceId", g.lastInstanceId));
  // The counter must be at least every instance id the rooms hold.
  if (g.lastInstanceId < highestInstanceId) g.lastInstanceId = highestInstanceId;
  g.roomOrder = Ints<int32_t>(Get(h, "roomOrder"));
  WriteHeaderChunk(w, g);
}

void Options(Writer& w, json_object* o) {
  OptionsChunk c;
  c.flags = static_cast<uint64_t>(Int(o, "flags", static_cast<int64_t>(c.flags)));
  c.windowColour = static_cast<uint32_t>(Int(o, "windowColour", c.windowColour));
  // Constants are an object, not an array, and json-c walks it in insertion order, so they are
  // written as the manifest lists them. A value that is a number is stored as its JSON text, so 5
  // becomes "5".
  if (json_object* k = Get(o, "constants")) {
    json_object_object_foreach(k, key, val) { c.constants.emplace_back(key, json_object_get_string(val)); }
  }
  WriteOptionsChunk(w, c);
}

// Values are tied to keys by position alone: value 2 of a language belongs to key 2. A language
// with a short list is still accepted, because the chunk writer fills up the rest.
void Languages(Writer& w, json_object* l) {
  LanguageChunk c;
  c.keys = Strings(Get(l, "keys"));
  json_object* langs = Get(l, "languages");
  for (size_t i = 0; i < Length(langs); ++i) {
    json_object* x = json_object_array_get_idx(langs, i);
    c.languages.push_back({Str(x, "name"), Str(x, "second"), Strings(Get(x, "values"))});
  }
  WriteLanguageChunk(w, c);
}

// Extension packages: each package's files with the functions they offer (numbered in one id
// space for all packages, in order, unless a function gives its "id") and its options, whose
// values are written as base64 text.
void Extensions(Writer& w, json_object* arr) {
  ExtensionChunk c;
  int32_t nextId = 0;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    // Kept in step with c.packages: a null entry adds true here and a default package below, so
    // the packages after it keep their index.
    c.emptySlots.push_back(x == nullptr);
    ExtensionPackage p;
    if (x != nullptr) {
      p.name = Str(x, "name");
      p.folder = Str(x, "folder", p.name);
      p.version = Str(x, "version", "1.0.0");
      p.className = Str(x, "className");
      json_object* files = Get(x, "files");
      for (size_t k = 0; k < Length(files); ++k) {
        json_object* fx = json_object_array_get_idx(files, k);
        ExtensionFile f;
        f.fileName = Str(fx, "fileName");
        f.initName = Str(fx, "init");
        f.finalName = Str(fx, "final");
        f.kind = static_cast<int32_t>(Int(fx, "kind", f.kind));
        json_object* functions = Get(fx, "functions");
        for (size_t n = 0; n < Length(functions); ++n) {
          json_object* gx = json_object_array_get_idx(functions, n);
          ExtensionFunction g;
          g.name = Str(gx, "name");
          g.externalName = Str(gx, "externalName", g.name);
          // Ids run on across files and packages because nextId lives outside the loops. A
          // function giving its own id moves the counter past it but cannot pull it back: after 0,
          // 1 and an explicit 10 the next is 11, and a later explicit 5 leaves it at 11.
          g.id = static_cast<int32_t>(Int(gx, "id", nextId));
          nextId = std::max(nextId, g.id + 1);
          g.kind = static_cast<int32_t>(Int(gx, "kind", g.kind));
          g.returnKind = static_cast<int32_t>(Int(gx, "returnKind", g.returnKind));
          g.argKinds = Ints<int32_t>(Get(gx, "argKinds"));
          f.functions.push_back(std::move(g));
        }
        p.files.push_back(std::move(f));
      }
      json_object* options = Get(x, "options");
      for (size_t k = 0; k < Length(options); ++k) {
        json_object* ox = json_object_array_get_idx(options, k);
        const std::string value = Str(ox, "value");
        // Base64 turns each started group of 3 bytes into 4 characters. For 4 bytes this reserves
        // 4 * (1 + 1) + 1 = 9, which is the 8 characters needed and a terminator; for an empty
        // value it is 5. The buffer starts out zeroed, so the text ends in a zero byte.
        std::vector<char> encoded(4 * (value.size() / 3 + 1) + 1, 0);
        Base64_Encode(reinterpret_cast<const uint8_t*>(value.data()), static_cast<int32_t>(value.size()),
                        encoded.data(), static_cast<int32_t>(encoded.size()));
        // The buffer can be longer than the text, so it is passed as a C string that stops at the
        // first zero byte and not as the whole vector.
        p.options.push_back({Str(ox, "name"), encoded.data(), static_cast<int32_t>(Int(ox, "type", 2))});
      }
    }
    c.packages.push_back(std::move(p));
  }
  WriteExtensionChunk(w, c);
}

// Turns each list of times into moments that carry the time and an empty second member. The
// manifest has no way here to give a moment more than its time.
void Timelines(Writer& w, json_object* arr) {
  std::vector<TimelineRecord> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    TimelineRecord t;
    // One flag per slot, pushed whether or not the entry is null, so that empty[i] describes
    // out[i]. The other sections with a vector of this name follow the same rule; skipping null
    // entries instead would shift the index of the assets behind them.
    empty.push_back(x == nullptr);
    t.name = Str(x, "name");
    for (int32_t time : Ints<int32_t>(Get(x, "times"))) t.moments.push_back({time, {}});
    out.push_back(std::move(t));
  }
  WriteTimelineChunk(w, out, empty);
}

// Paths: name, kind, closed, precision and points as [x, y, speed] triples.
void Paths(Writer& w, json_object* arr) {
  std::vector<PathRecord> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    PathRecord p;
    empty.push_back(x == nullptr);
    p.name = Str(x, "name");
    p.kind = static_cast<int32_t>(Int(x, "kind", 0));
    p.closed = Int(x, "closed", 0) != 0;
    p.precision = static_cast<int32_t>(Int(x, "precision", 4));
    json_object* points = Get(x, "points");
    for (size_t k = 0; k < Length(points); ++k) {
      json_object* pt = json_object_array_get_idx(points, k);
      // Reads one number of the point, with 0 for a position the triple lacks or holds as null.
      auto at = [pt](size_t j) {
        json_object* v = Length(pt) > j ? json_object_array_get_idx(pt, j) : nullptr;
        return v ? static_cast<float>(json_object_get_double(v)) : 0.0f;
      };
      // A missing speed becomes 100 and not 0: [3, 4] gives x 3, y 4, speed 100, while [3, 4, 0]
      // keeps the speed 0.
      p.points.push_back({at(0), at(1), Length(pt) > 2 ? at(2) : 100.0f});
    }
    out.push_back(std::move(p));
  }
  WritePathChunk(w, out, empty);
}

// A curve: name and channels, each with name, type, iterations and points as
// [x, value, inX, inY, outX, outY] (missing handle words are 0).
CurveDesc Curve(json_object* x) {
  // Shared by the top-level curve list, the curves a track owns and the curve inside a keyframe
  // key, so a change to the format here applies to those three places.
  CurveDesc c;
  c.name = Str(x, "name");
  json_object* channels = Get(x, "channels");
  for (size_t j = 0; j < Length(channels); ++j) {
    json_object* ch = json_object_array_get_idx(channels, j);
    CurveChannelDesc d;
    d.name = Str(ch, "name");
    d.type = static_cast<int32_t>(Int(ch, "type", 0));
    d.iterations = static_cast<int32_t>(Int(ch, "iterations", 16));
    json_object* points = Get(ch, "points");
    for (size_t k = 0; k < Length(points); ++k) {
      json_object* pt = json_object_array_get_idx(points, k);
      // Zeroed first so that a short point is completed: [0.5, 1] becomes value 1 at x 0.5 with
      // four zero handle words. Numbers past the sixth are ignored.
      float v[6] = {};
      for (size_t m = 0; m < 6 && m < Length(pt); ++m)
        v[m] = static_cast<float>(json_object_get_double(json_object_array_get_idx(pt, m)));
      d.points.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    c.channels.push_back(std::move(d));
  }
  return c;
}

// Each slot goes through the same Curve reader that tracks and keys use; this function adds the
// slot bookkeeping and the chunk.
void Curves(Writer& w, json_object* arr) {
  std::vector<CurveDesc> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    empty.push_back(x == nullptr);
    out.push_back(Curve(x));
  }
  WriteAnimCurveChunk(w, out, empty);
}

// Keyframes: frame, length, stretch, disabled and keys, each {channel, words, curve}: the words
// after the channel, whole numbers as integers, other numbers as reals, strings as texts.
std::vector<KeyframeDesc> ManifestKeyframes(json_object* arr) {
  // Used for a sequence's messages and moments as well as for a track's keyframes, which differ in
  // what the words of their keys mean but not in their JSON form.
  std::vector<KeyframeDesc> out;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    KeyframeDesc k;
    k.frame = static_cast<float>(Num(x, "frame", 0));
    // A keyframe without a length lasts one unit, whereas the frame it starts on defaults to 0.
    k.length = static_cast<float>(Num(x, "length", 1));
    k.stretch = Int(x, "stretch", 0) != 0;
    k.disabled = Int(x, "disabled", 0) != 0;
    json_object* keys = Get(x, "keys");
    for (size_t j = 0; j < Length(keys); ++j) {
      json_object* kx = json_object_array_get_idx(keys, j);
      KeyDesc key;
      key.channel = static_cast<int32_t>(Int(kx, "channel", 0));
      json_object* words = Get(kx, "words");
      for (size_t m = 0; m < Length(words); ++m) {
        json_object* wv = json_object_array_get_idx(words, m);
        // The spelling in the manifest picks the kind of word, since json-c parses 2 as an integer
        // and 2.0 as a double: 2 is stored as an integer word, 2.0 as a real and "2" as a text.
        // What is neither string nor double takes the integer branch, so true becomes 1.
        if (json_object_is_type(wv, json_type_string)) key.words.push_back(KeyWord::T(json_object_get_string(wv)));
        else if (json_object_is_type(wv, json_type_double)) key.words.push_back(KeyWord::F(static_cast<float>(json_object_get_double(wv))));
        else key.words.push_back(KeyWord::I(static_cast<int32_t>(json_object_get_int64(wv))));
      }
      // The key carries a complete curve of its own, not an index into the manifest's curve list.
      if (json_object* curve = Get(kx, "curve")) key.curve = Curve(curve);
      k.keys.push_back(std::move(key));
    }
    out.push_back(std::move(k));
  }
  return out;
}

// A track: kind (the model name after its prefix), name, subType, traits, creationOnly, tags as
// [kind, linked id], owned curves, children, interpolation and keyframes.
TrackDesc ManifestTrack(json_object* x) {
  // Calls itself for the nested "tracks", so a track tree comes out with the shape and order it
  // has in the JSON.
  TrackDesc t;
  t.kind = Str(x, "kind");
  t.name = Str(x, "name");
  t.subType = static_cast<int32_t>(Int(x, "subType", 0));
  t.traits = static_cast<int32_t>(Int(x, "traits", 0));
  t.creationOnly = Int(x, "creationOnly", 0) != 0;
  json_object* tags = Get(x, "tags");
  for (size_t i = 0; i < Length(tags); ++i) {
    std::vector<int32_t> tag = Ints<int32_t>(json_object_array_get_idx(tags, i));
    // The linked id is optional: [5] is stored as the pair 5 and 0. An empty inner list adds no
    // tag.
    if (!tag.empty()) t.tags.push_back({tag[0], tag.size() > 1 ? tag[1] : 0});
  }
  json_object* curves = Get(x, "curves");
  for (size_t i = 0; i < Length(curves); ++i) t.curves.push_back(Curve(json_object_array_get_idx(curves, i)));
  json_object* children = Get(x, "tracks");
  // The child is returned by value and owned by its parent's vector, so no pointers link the
  // levels of the tree.
  for (size_t i = 0; i < Length(children); ++i) t.children.push_back(ManifestTrack(json_object_array_get_idx(children, i)));
  t.interpolation = static_cast<int32_t>(Int(x, "interpolation", 0));
  t.keyframes = ManifestKeyframes(Get(x, "keyframes"));
  return t;
}

// Sequences: the header fields, "messages" and "moments" keyframes (keys as above), tracks and
// event scripts as [event id, function name].
void Sequences(Writer& w, json_object* arr) {
  // The order of the output follows the manifest, since the position in the list is the index
  // other records use for a sequence.
  std::vector<SequenceDesc> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    empty.push_back(x == nullptr);
    SequenceDesc s;
    s.name = Str(x, "name");
    s.playbackMode = static_cast<int32_t>(Int(x, "playbackMode", 0));
    s.playbackSpeed = static_cast<float>(Num(x, "playbackSpeed", 30));
    s.playbackSpeedType = static_cast<int32_t>(Int(x, "playbackSpeedType", 0));
    s.length = static_cast<float>(Num(x, "length", 0));
    s.xOrigin = static_cast<int32_t>(Int(x, "xOrigin", 0));
    s.yOrigin = static_cast<int32_t>(Int(x, "yOrigin", 0));
    s.volume = static_cast<float>(Num(x, "volume", 1));
    // Messages and moments are read by the function that also serves track keyframes, so the
    // defaults for frame, length and flags are the same for the three.
    s.messages = ManifestKeyframes(Get(x, "messages"));
    s.moments = ManifestKeyframes(Get(x, "moments"));
    json_object* tracks = Get(x, "tracks");
    for (size_t j = 0; j < Length(tracks); ++j) s.tracks.push_back(ManifestTrack(json_object_array_get_idx(tracks, j)));
    json_object* scripts = Get(x, "scripts");
    for (size_t j = 0; j < Length(scripts); ++j) {
      json_object* e = json_object_array_get_idx(scripts, j);
      // The length is tested before an element is fetched, so an incomplete pair is still
      // recorded: one without an id gets -1, one without a function name gets an empty string.
      json_object* id = Length(e) > 0 ? json_object_array_get_idx(e, 0) : nullptr;
      json_object* fn = Length(e) > 1 ? json_object_array_get_idx(e, 1) : nullptr;
      s.scripts.push_back({id ? static_cast<int32_t>(json_object_get_int64(id)) : -1,
                           fn ? json_object_get_string(fn) : ""});
    }
    out.push_back(std::move(s));
  }
  WriteSequenceChunk(w, out, empty);
}

// Reads a text file into *out; false when it cannot be read.
bool ReadText(const std::string& path, std::string* out) {
  // Binary mode hands over the bytes as they are in the file, with no translation of line ends on
  // platforms that do it in text mode.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Replaces what *out held before; on the failure path above *out is left as it was.
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Shaders: name, type, the GLSL "vertex" and "fragment" texts, or "vertexFile" and
// "fragmentFile" naming files beside the manifest (a stage left out holds the other stage's
// compile error) and the attribute names.
bool Shaders(Writer& w, json_object* arr, const std::string& folder, std::string* error) {
  std::vector<ShaderRecord> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    ShaderRecord s;
    empty.push_back(x == nullptr);
    s.name = Str(x, "name");
    s.type = static_cast<int32_t>(Int(x, "type", 0));
    // Assigned only when the key is there, because an unconditional assignment would overwrite the
    // text ShaderRecord holds for a stage that is left out.
    if (Get(x, "vertex")) s.vertex = Str(x, "vertex");
    if (Get(x, "fragment")) s.fragment = Str(x, "fragment");
    // Runs after the inline texts, so a file wins when a stage is given in both ways. The pairs
    // point into s, which is why the loop has to come before s is moved into the list.
    for (const auto& [key, stage] : {std::pair{"vertexFile", &s.vertex}, std::pair{"fragmentFile", &s.fragment}}) {
      if (Get(x, key) == nullptr) continue;
      std::string text;
      // The path is a plain concatenation, so the folder must bring its own trailing separator.
      // The text is read into a local first, and the stage changes only after the read succeeded.
      if (!ReadText(folder + Str(x, key), &text)) {
        *error = "cannot read the shader program " + folder + Str(x, key);
        return false;
      }
      *stage = text;
    }
    s.attributes = Strings(Get(x, "attributes"));
    out.push_back(std::move(s));
  }
  // Reached only when the files of every shader could be read, so a failure above leaves no
  // half-filled shader chunk in the writer.
  WriteShaderChunk(w, out, empty);
  return true;
}

// The names of the objects, rooms and tilesets, for the fields that may name one instead of
// giving its index.
struct AssetNames {
  // The position is the object's index. Objects() reads its names from here, so this vector must
  // come from the same slot list that it writes.
  std::vector<std::string> objects;  // per slot; "" for an empty slot
  std::vector<std::string> rooms;
  // Name to slot index. Slots with an empty name are left out of objectIndex and so cannot be
  // referred to by name.
  std::map<std::string, int32_t> objectIndex, tilesetIndex;

  // Has to succeed before a section that may refer to an asset by name is read. It looks at names
  // only, so an object may name a parent that stands later in the list.
  bool Collect(json_object* root, std::string* error) {
    std::vector<json_object*> slots;
    json_object* fill = nullptr;
    if (json_object* o = Get(root, "objects"); o && !SlotList(o, &slots, &fill, error)) {
      *error = "objects: " + *error;
      return false;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
      // Three cases for slot 7: an entry of its own supplies its "name"; without one, but with a
      // fill, the slot is called "object7"; with neither, the name is empty and the slot stays
      // unnamed.
      std::string name = slots[i] != nullptr ? Str(slots[i], "name")
                         : fill != nullptr   ? "object" + std::to_string(i)
                                             : "";
      // emplace reports false when the name is already there. That includes generated names: an
      // entry called "object3" in slot 1 collides with a filled slot 3. Empty names may repeat.
      if (!name.empty() && !objectIndex.emplace(name, static_cast<int32_t>(i)).second) {
        *error = "objects: the name " + name + " is given twice";
        return false;
      }
      // The name is moved away here, so the lookup and the error text above have to come first.
      objects.push_back(std::move(name));
    }
    json_object* rs = Get(root, "rooms");
    // Rooms are collected as a list for binding routines to them and get no index map, because no
    // field read here refers to a room by name.
    for (size_t i = 0; i < Length(rs); ++i) rooms.push_back(Str(At(rs, i), "name"));
    json_object* bs = Get(root, "backgrounds");
    // When two tilesets share a name, emplace keeps the first index and the repeat is passed over
    // without an error, unlike for objects.
    for (size_t i = 0; i < Length(bs); ++i) tilesetIndex.emplace(Str(At(bs, i), "name"), static_cast<int32_t>(i));
    return true;
  }

  // A field holding an index or a name of `table`; left as it is when absent.
  static bool Resolve(const std::map<std::string, int32_t>& table, json_object* v, int32_t* out,
                      const std::string& what, std::string* error) {
    // Returns true for an absent field, so the caller's default stands. False means a name that
    // the table does not hold, with *error already set.
    if (v == nullptr) return true;
    // A value that is not a string is used as the index itself and the table is not consulted.
    if (!json_object_is_type(v, json_type_string)) {
      *out = static_cast<int32_t>(json_object_get_int64(v));
      return true;
    }
    auto it = table.find(json_object_get_string(v));
    if (it == table.end()) {
      *error = what + " names " + json_object_get_string(v) + ", which the manifest lacks";
      return false;
    }
    *out = it->second;
    return true;
  }
};

// Objects: a slot list (see manifest_assets.h; a slot without an entry is named "object<N>"
// when the list has a "fill") of name, parent (a name or an index), sprite, mask, depth, the
// flags, and events as {type, subtype, code}; with a routine table the events its routine names
// give are added.
bool Objects(Writer& w, json_object* value, uint8_t version, const AssetNames& names,
             const RoutineBinding* binding, std::string* error) {
  // Expands the same value that AssetNames::Collect expanded, so slot i here is entry i of
  // names.objects.
  std::vector<json_object*> slots;
  json_object* fill = nullptr;
  if (!SlotList(value, &slots, &fill, error)) {
    *error = "objects: " + *error;
    return false;
  }
  std::vector<ObjectRecord> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < slots.size(); ++i) {
    // A slot without an entry borrows the fill for its fields. It counts as empty only if there is
    // no fill either.
    json_object* x = slots[i] != nullptr ? slots[i] : fill;
    ObjectRecord o;
    empty.push_back(x == nullptr);
    // Taken from the collected names rather than from x: reading "name" from the fill would give
    // the filled slots one common name in place of "object<N>".
    o.name = names.objects[i];
    // The default in o.parent survives when no parent is given, and a name that is not found stops
    // the build.
    if (!AssetNames::Resolve(names.objectIndex, Get(x, "parent"), &o.parent, "parent of " + o.name, error)) return false;
    o.sprite = static_cast<int32_t>(Int(x, "sprite", -1));
    o.mask = static_cast<int32_t>(Int(x, "mask", -1));
    o.depth = static_cast<int32_t>(Int(x, "depth", 0));
    o.visible = Int(x, "visible", 1) != 0;
    o.solid = Int(x, "solid", 0) != 0;
    o.persistent = Int(x, "persistent", 0) != 0;
    // Events come from the slot's own entry alone. A filled slot shares the fill's sprite, depth
    // and flags but not events listed in the fill.
    json_object* events = slots[i] != nullptr ? Get(x, "events") : nullptr;
    for (size_t k = 0; k < Length(events); ++k) {
      json_object* e = At(events, k);
      ObjectEvent event{static_cast<int32_t>(Int(e, "type", 0)),
                        static_cast<int32_t>(Int(e, "subtype", 0)), {}};
      // The code index is set only when the manifest gives one; otherwise the event keeps the
      // default that ObjectEvent declares.
      if (Get(e, "code") != nullptr) event.code = static_cast<int32_t>(Int(e, "code", -1));
      o.events.push_back(event);
    }
    // Bound events are appended after the manifest's own and do not replace them. They are found
    // by name, so a filled slot called "object7" can receive routines too.
    if (binding != nullptr && !o.name.empty()) {
      auto it = binding->objectEvents.find(o.name);
      if (it != binding->objectEvents.end())
        for (const BoundEvent& e : it->second) o.events.push_back({e.type, e.subtype, e.code});
    }
    out.push_back(std::move(o));
  }
  WriteObjectsChunk(w, out, version, empty);
  return true;
}

// Effect descriptions: a name and its info, given as the JSON object itself or as its text.
void Effects(Writer& w, json_object* arr) {
  std::vector<EffectDescriptionRecord> out;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* e = json_object_array_get_idx(arr, i);
    json_object* info = Get(e, "info");
    // An info that is an object is turned back into compact JSON text, while a string is passed on
    // as it stands. Both forms therefore reach the chunk as text.
    out.push_back({Str(e, "name"), info != nullptr && !json_object_is_type(info, json_type_string)
                                       ? json_object_to_json_string_ext(info, JSON_C_TO_STRING_PLAIN)
                                       : Str(e, "info")});
  }
  WriteEffectsChunk(w, out);
}

// Particle emitters: every field of ParticleEmitterRecord by its own name ("colour": three
// words with their alpha bytes); a field left out keeps the record's default. null leaves an
// empty slot.
void ParticleEmitters(Writer& w, json_object* arr) {
  // These tables pair a JSON key with a pointer to the member it fills, one table per member type.
  // A new emitter field needs a row in the table of its type; the loops further down then read it
  // without more code.
  struct FloatField {
    const char* key;
    float ParticleEmitterRecord::*field;
  };
  // Declared static so that the tables are set up once and not on each call.
  static const FloatField kFloats[] = {
      {"number", &ParticleEmitterRecord::number},
      {"delayMin", &ParticleEmitterRecord::delayMin},
      {"delayMax", &ParticleEmitterRecord::delayMax},
      {"intervalMin", &ParticleEmitterRecord::intervalMin},
      {"intervalMax", &ParticleEmitterRecord::intervalMax},
      {"centreX", &ParticleEmitterRecord::centreX},
      {"centreY", &ParticleEmitterRecord::centreY},
      {"width", &ParticleEmitterRecord::width},
      {"height", &ParticleEmitterRecord::height},
      {"subimage", &ParticleEmitterRecord::subimage},
      {"lifeMin", &ParticleEmitterRecord::lifeMin},
      {"lifeMax", &ParticleEmitterRecord::lifeMax},
      {"xscale", &ParticleEmitterRecord::xscale},
      {"yscale", &ParticleEmitterRecord::yscale},
      {"sizeXMin", &ParticleEmitterRecord::sizeXMin},
      {"sizeXMax", &ParticleEmitterRecord::sizeXMax},
      {"sizeYMin", &ParticleEmitterRecord::sizeYMin},
      {"sizeYMax", &ParticleEmitterRecord::sizeYMax},
      {"sizeXIncrement", &ParticleEmitterRecord::sizeXIncrement},
      {"sizeYIncrement", &ParticleEmitterRecord::sizeYIncrement},
      {"sizeXWiggle", &ParticleEmitterRecord::sizeXWiggle},
      {"sizeYWiggle", &ParticleEmitterRecord::sizeYWiggle},
      {"speedMin", &ParticleEmitterRecord::speedMin},
      {"speedMax", &ParticleEmitterRecord::speedMax},
      {"speedIncrement", &ParticleEmitterRecord::speedIncrement},
      {"speedWiggle", &ParticleEmitterRecord::speedWiggle},
      {"gravityAmount", &ParticleEmitterRecord::gravityAmount},
      {"gravityDirection", &ParticleEmitterRecord::gravityDirection},
      {"directionMin", &ParticleEmitterRecord::directionMin},
      {"directionMax", &ParticleEmitterRecord::directionMax},
      {"directionIncrement", &ParticleEmitterRecord::directionIncrement},
      {"directionWiggle", &ParticleEmitterRecord::directionWiggle},
      {"orientationMin", &ParticleEmitterRecord::orientationMin},
      {"orientationMax", &ParticleEmitterRecord::orientationMax},
      {"orientationIncrement", &ParticleEmitterRecord::orientationIncrement},
      {"orientationWiggle", &ParticleEmitterRecord::orientationWiggle},
  };
  struct IntField {
    const char* key;
    int32_t ParticleEmitterRecord::*field;
  };
  static const IntField kInts[] = {
      {"mode", &ParticleEmitterRecord::mode},
      {"delayUnit", &ParticleEmitterRecord::delayUnit},
      {"intervalUnit", &ParticleEmitterRecord::intervalUnit},
      {"distribution", &ParticleEmitterRecord::distribution},
      {"regionShape", &ParticleEmitterRecord::regionShape},
      {"sprite", &ParticleEmitterRecord::sprite},
      {"shape", &ParticleEmitterRecord::shape},
      {"deathType", &ParticleEmitterRecord::deathType},
      {"deathNumber", &ParticleEmitterRecord::deathNumber},
      {"stepType", &ParticleEmitterRecord::stepType},
      {"stepNumber", &ParticleEmitterRecord::stepNumber},
  };
  struct BoolField {
    const char* key;
    bool ParticleEmitterRecord::*field;
  };
  static const BoolField kBools[] = {
      {"enabled", &ParticleEmitterRecord::enabled},
      {"relative", &ParticleEmitterRecord::relative},
      {"animate", &ParticleEmitterRecord::animate},
      {"stretch", &ParticleEmitterRecord::stretch},
      {"random", &ParticleEmitterRecord::random},
      {"additive", &ParticleEmitterRecord::additive},
      {"orientationRelative", &ParticleEmitterRecord::orientationRelative},
  };
  std::vector<ParticleEmitterRecord> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    ParticleEmitterRecord e;
    empty.push_back(x == nullptr);
    e.name = Str(x, "name");
    // The member's present value is passed as the fallback, which is how a key left out keeps the
    // record's default. The two loops below work the same way.
    for (const FloatField& f : kFloats) e.*f.field = static_cast<float>(Num(x, f.key, e.*f.field));
    for (const IntField& f : kInts) e.*f.field = static_cast<int32_t>(Int(x, f.key, e.*f.field));
    for (const BoolField& f : kBools) e.*f.field = Int(x, f.key, e.*f.field ? 1 : 0) != 0;
    const std::vector<uint32_t> colours = Ints<uint32_t>(Get(x, "colour"));
    // At most three words are taken. With one word given, colour[0] changes and the other two keep
    // their defaults.
    for (size_t k = 0; k < colours.size() && k < 3; ++k) e.colour[k] = colours[k];
    out.push_back(std::move(e));
  }
  WriteParticleEmittersChunk(w, out, empty);
}

// Particle systems: name, originX, originY, drawOrder, globalSpace and "emitters" (emitter
// entry indexes); null leaves an empty slot.
void ParticleSystems(Writer& w, json_object* arr) {
  // Null entries are flagged and kept, as for emitters, so that a system's index is its position
  // in the manifest.
  std::vector<ParticleSystemRecord> out;
  std::vector<bool> empty;
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    ParticleSystemRecord s;
    empty.push_back(x == nullptr);
    s.name = Str(x, "name");
    s.originX = static_cast<int32_t>(Int(x, "originX", 0));
    s.originY = static_cast<int32_t>(Int(x, "originY", 0));
    s.drawOrder = static_cast<int32_t>(Int(x, "drawOrder", 0));
    s.globalSpace = Int(x, "globalSpace", 0) != 0;
    // These are positions in the emitter list, so inserting or removing an emitter there means
    // renumbering them; names are not accepted here.
    s.emitters = Ints<int32_t>(Get(x, "emitters"));
    out.push_back(std::move(s));
  }
  WriteParticleSystemsChunk(w, out, empty);
}

void Tags(Writer& w, json_object* t) {
  TagsChunk c;
  c.tags = Strings(Get(t, "tags"));
  json_object* assets = Get(t, "assets");
  for (size_t i = 0; i < Length(assets); ++i) {
    json_object* a = json_object_array_get_idx(assets, i);
    // Packs the asset type above a 24-bit index: type 3 and index 5 give 0x03000005. The mask
    // stops a negative or larger index from spilling into the type bits, so -1 becomes 0xFFFFFF.
    const int32_t key = static_cast<int32_t>((Int(a, "type", 0) << 24) | (Int(a, "index", 0) & 0xFFFFFF));
    c.assets.push_back({key, Strings(Get(a, "tags"))});
  }
  WriteTagsChunk(w, c);
}

// Rooms: name, caption, size, speed, colour, creation code (a number; with a routine table the
// room's "bws_Room_<room>_Create" routine), persistence, "views" ({visible, view: [x, y, w, h],
// port: [x, y, w, h], follow}; views are then enabled), instances and layers. An instance layer
// lists instance ids or instance records {object (a name or an index), x, y, id}, which join
// the room's instances (an id left out takes the next free one); a tile layer names its tileset
// (a name or an index) and gives its cells as words, its size in tiles defaulting to the room's.
bool PrepareRooms(json_object* arr, const AssetNames& names, const RoutineBinding* binding,
                  const std::vector<BackgroundRecord>& tilesets, std::vector<RoomRecord>* out,
                  std::vector<bool>* empty, std::string* error) {
  // Ids given in the manifest are kept free of the ids handed out to records without one.
  std::set<int32_t> given, ids;
  // Collects the explicit ids of instance records. Bare numbers in a layer's list are references
  // and not records, so they are passed over.
  auto gather = [&given](json_object* list) {
    for (size_t k = 0; k < Length(list); ++k) {
      json_object* e = At(list, k);
      if (json_object_is_type(e, json_type_object) && Get(e, "id") != nullptr)
        given.insert(static_cast<int32_t>(Int(e, "id", 0)));
    }
  };
  // This pass goes over all the rooms before an id is handed out. Otherwise a record in the first
  // room could be given an id that a later room states explicitly.
  for (size_t i = 0; i < Length(arr); ++i) {
    gather(Get(At(arr, i), "instances"));
    json_object* layers = Get(At(arr, i), "layers");
    for (size_t k = 0; k < Length(layers); ++k) gather(Get(At(layers, k), "instances"));
  }
  // The counter is shared by all the rooms. With 100001 and 100003 given in the manifest, the
  // first two records without an id receive 100002 and 100004.
  int32_t nextId = 100001;
  // Adds one record to the room and returns its id, or -1 with *error set. Accepted ids are at
  // least 100000, so a negative result cannot be mistaken for one. It uses r.name in its messages,
  // so the room's name must be read before the first call.
  auto instance = [&](json_object* e, RoomRecord& r) -> int32_t {
    RoomInstance in;
    in.x = static_cast<int32_t>(Int(e, "x", 0));
    in.y = static_cast<int32_t>(Int(e, "y", 0));
    if (!AssetNames::Resolve(names.objectIndex, Get(e, "object"), &in.object, "instance object in " + r.name, error))
      return -1;
    if (Get(e, "id") != nullptr) {
      in.id = static_cast<int32_t>(Int(e, "id", 0));
    } else {
      while (given.count(nextId) != 0) ++nextId;
      in.id = nextId++;
    }
    // Applies to ids from the manifest, as the counter starts above the limit: 99999 is refused
    // and 100000 is accepted.
    if (in.id < 100000) {
      *error = "room " + r.name + " has the instance id " + std::to_string(in.id) + ", below 100000";
      return -1;
    }
    // The set outlives the loop over rooms, so an id must be unique in the whole manifest and not
    // just within its room.
    if (!ids.insert(in.id).second) {
      *error = "room " + r.name + " repeats the instance id " + std::to_string(in.id);
      return -1;
    }
    r.instances.push_back(std::move(in));
    // Read back from the vector because the local record has just been moved from.
    return r.instances.back().id;
  };
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = At(arr, i);
    RoomRecord r;
    empty->push_back(x == nullptr);
    r.name = Str(x, "name");
    r.caption = Str(x, "caption");
    // Size and speed fall back to the values of RoomRecord. Width and height have to be known
    // before the layers are read, since tile layers derive their size from them.
    r.width = static_cast<int32_t>(Int(x, "width", r.width));
    r.height = static_cast<int32_t>(Int(x, "height", r.height));
    r.speed = static_cast<int32_t>(Int(x, "speed", r.speed));
    r.colour = static_cast<uint32_t>(Int(x, "colour", 0));
    r.creationCode = static_cast<int32_t>(Int(x, "creationCode", -1));
    // A routine bound to this room's name replaces the number from the manifest. Without a match
    // the manifest's number stays, or -1 if none was given.
    if (binding != nullptr) {
      auto it = binding->roomCreation.find(r.name);
      if (it != binding->roomCreation.end()) r.creationCode = it->second;
    }
    r.persistent = Int(x, "persistent", 0) != 0;
    r.recordVersion = static_cast<int16_t>(Int(x, "recordVersion", r.recordVersion));
    json_object* views = Get(x, "views");
    for (size_t k = 0; k < Length(views); ++k) {
      json_object* e = At(views, k);
      RoomView v;
      v.visible = Int(e, "visible", 1) != 0;
      const std::vector<int32_t> view = Ints<int32_t>(Get(e, "view"));
      const std::vector<int32_t> port = Ints<int32_t>(Get(e, "port"));
      // A rectangle is taken only if it has exactly four numbers; with another count the defaults
      // of RoomView stay in place as a whole.
      if (view.size() == 4) std::tie(v.viewX, v.viewY, v.viewW, v.viewH) = std::tie(view[0], view[1], view[2], view[3]);
      if (port.size() == 4) std::tie(v.portX, v.portY, v.portW, v.portH) = std::tie(port[0], port[1], port[2], port[3]);
      v.follow = static_cast<int32_t>(Int(e, "follow", -1));
      r.views.push_back(v);
    }
    // Bit 0 is set as soon as one view is listed, even if that view is marked as not visible.
    if (!r.views.empty()) r.flags |= 1;  // views enabled
    // The room's own list goes first, so these instances precede the ones that layers add below,
    // and lower automatic ids go to them.
    json_object* instances = Get(x, "instances");
    for (size_t k = 0; k < Length(instances); ++k)
      if (instance(At(instances, k), r) < 0) return false;
    // Layers: instance layers list instance ids or records; tile layers give their cells as words.
    json_object* layers = Get(x, "layers");
    for (size_t k = 0; k < Length(layers); ++k) {
      json_object* e = At(layers, k);
      RoomLayer l;
      l.name = Str(e, "name");
      // The default id counts from 1, so the third layer in the list gets id 3.
      l.id = static_cast<int32_t>(Int(e, "id", static_cast<int64_t>(k) + 1));
      l.type = static_cast<int32_t>(Int(e, "type", l.type));
      l.depth = static_cast<int32_t>(Int(e, "depth", 0));
      l.x = static_cast<float>(Num(e, "x", 0));  // where a background layer's picture stands
      l.y = static_cast<float>(Num(e, "y", 0));
      l.visible = Int(e, "visible", 1) != 0;
      // Whether the effect the layer is given (in the room or by a script) is drawn.
      l.effectEnabled = Int(e, "effectEnabled", 0) != 0;
      json_object* members = Get(e, "instances");
      for (size_t m = 0; m < Length(members); ++m) {
        json_object* member = At(members, m);
        // A record creates an instance in the room and then refers to it from the layer. A bare
        // number only adds the reference and creates nothing.
        if (json_object_is_type(member, json_type_object)) {
          const int32_t id = instance(member, r);
          if (id < 0) return false;
          l.instanceIds.push_back(id);
        } else {
          l.instanceIds.push_back(static_cast<int32_t>(json_object_get_int64(member)));
        }
      }
      if (!AssetNames::Resolve(names.tilesetIndex, Get(e, "tileset"), &l.tileset, "tileset of layer " + l.name, error))
        return false;
      // The tileset may have been given as a plain index, so it is checked against the prepared
      // tilesets before it is used as a subscript.
      const bool hasTileset = l.tileset >= 0 && static_cast<size_t>(l.tileset) < tilesets.size();
      // At least 1, because the tile size is a divisor below and a tileset may report 0.
      const int32_t tileW = hasTileset ? std::max(1, tilesets[static_cast<size_t>(l.tileset)].tileWidth) : 1;
      const int32_t tileH = hasTileset ? std::max(1, tilesets[static_cast<size_t>(l.tileset)].tileHeight) : 1;
      // Rounds up so that the tiles cover the whole room: width 330 with tiles of 16 gives (330 +
      // 15) / 16 = 21, and 320 gives 20. The default applies to layers of type 4 with a known
      // tileset; in the other cases it is 0.
      l.tilesWide = static_cast<int32_t>(Int(e, "width", l.type == 4 && hasTileset ? (r.width + tileW - 1) / tileW : 0));
      l.tilesHigh = static_cast<int32_t>(Int(e, "height", l.type == 4 && hasTileset ? (r.height + tileH - 1) / tileH : 0));
      // Must precede the resize below, which allocates this many cells. The product is formed in
      // 64 bits so that it cannot overflow; 4096 x 4096 is exactly 1 << 24 and still passes.
      if (l.tilesWide < 0 || l.tilesHigh < 0 || int64_t{l.tilesWide} * l.tilesHigh > (int64_t{1} << 24)) {
        *error = "room " + r.name + ": the tile layer " + l.name + " would be " + std::to_string(l.tilesWide) +
                 "x" + std::to_string(l.tilesHigh) + " tiles";
        return false;
      }
      std::vector<uint32_t> cells = Ints<uint32_t>(Get(e, "cells"));
      // Makes the cell count match the stated size: missing cells become 0 and surplus ones are
      // cut off. Other layer types keep their list as given.
      if (l.type == 4) cells.resize(static_cast<size_t>(l.tilesWide) * static_cast<size_t>(l.tilesHigh), 0);
      l.tileData = EncodeTileRuns(cells);
      l.bgSprite = static_cast<int32_t>(Int(e, "sprite", -1));
      r.layers.push_back(std::move(l));
    }
    // A room with layers is written with a record version of at least 2. A higher version from the
    // manifest is kept.
    if (!r.layers.empty() && r.recordVersion < 2) r.recordVersion = 2;
    out->push_back(std::move(r));
  }
  return true;
}

// Fonts with their glyph records, and each font's page image ("image": a PNG file, relative to
// the manifest's folder) as a texture page of its own with one page entry ("page": the font's
// region on it, x, y, w, h).
bool PrepareFonts(json_object* arr, const std::string& folder, TextureAtlas& atlas,
                  std::vector<FontRecord>* fonts, std::vector<int32_t>* entryOf, std::string* error) {
  // Fills fonts and entryOf in step, so entryOf[i] belongs to fonts[i]. The atlas entry is held
  // apart from the font record until the page entries have been written and can be given a label.
  for (size_t i = 0; i < Length(arr); ++i) {
    json_object* x = json_object_array_get_idx(arr, i);
    FontRecord f;
    f.name = Str(x, "name");
    // The face name defaults to the font's own name, which therefore has to be read first.
    f.faceName = Str(x, "face", f.name);
    f.size = static_cast<float>(Num(x, "size", f.size));
    f.bold = Int(x, "bold", 0) != 0;
    f.italic = Int(x, "italic", 0) != 0;
    f.first = static_cast<uint16_t>(Int(x, "first", f.first));
    f.last = static_cast<uint32_t>(Int(x, "last", f.last));
    f.charset = static_cast<uint8_t>(Int(x, "charset", 0));
    f.antialias = static_cast<int32_t>(Int(x, "antialias", -1));
    f.scaleX = static_cast<float>(Num(x, "scaleX", 1));
    f.scaleY = static_cast<float>(Num(x, "scaleY", 1));
    f.ascenderOffset = static_cast<int32_t>(Int(x, "ascenderOffset", 0));
    f.ascender = static_cast<int32_t>(Int(x, "ascender", 0));
    f.sdfSpread = static_cast<int32_t>(Int(x, "sdfSpread", 0));
    f.lineHeight = static_cast<int32_t>(Int(x, "lineHeight", 0));
    json_object* glyphs = Get(x, "glyphs");
    for (size_t g = 0; g < Length(glyphs); ++g) {
      json_object* y = json_object_array_get_idx(glyphs, g);
      FontGlyphRecord r;
      r.character = static_cast<uint16_t>(Int(y, "char", 0));
      r.x = static_cast<int16_t>(Int(y, "x", 0));
      r.y = static_cast<int16_t>(Int(y, "y", 0));
      r.width = static_cast<int16_t>(Int(y, "w", 0));
      r.height = static_cast<int16_t>(Int(y, "h", 0));
      // A glyph without a shift advances by its own width, so the width must be read before this
      // line.
      r.shift = static_cast<int16_t>(Int(y, "shift", r.width));
      r.offset = static_cast<int16_t>(Int(y, "offset", 0));
      r.yOffset = static_cast<int16_t>(Int(y, "yoffset", 0));
      const std::vector<int32_t> kerning = Ints<int32_t>(Get(y, "kerning"));  // preceding, amount
      // Steps through pairs and ignores a number left over at the end: [65, -1, 66] yields one
      // pair, the character 65 with the amount -1.
      for (size_t k = 0; k + 1 < kerning.size(); k += 2)
        r.kerning.push_back({static_cast<uint16_t>(kerning[k]), static_cast<int16_t>(kerning[k + 1])});
      f.glyphs.push_back(std::move(r));
    }
    // Pushed before the page is looked at, so a font without one still has its place in the list,
    // with -1 for no entry.
    entryOf->push_back(-1);
    if (json_object* page = Get(x, "page")) {
      const std::string path = folder + Str(page, "image");
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        *error = "cannot read the font page image " + path;
        return false;
      }
      // The file's bytes are handed to the atlas still encoded; the picture is not decoded in this
      // function.
      std::vector<uint8_t> image(std::istreambuf_iterator<char>(in), (std::istreambuf_iterator<char>()));
      entryOf->back() = atlas.AddEncodedPage(std::move(image), static_cast<int16_t>(Int(page, "x", 0)),
                                             static_cast<int16_t>(Int(page, "y", 0)),
                                             static_cast<int16_t>(Int(page, "w", 0)),
                                             static_cast<int16_t>(Int(page, "h", 0)));
    }
    fonts->push_back(std::move(f));
  }
  return true;
}

// The contact sheets: sprites.png, and tileset.png of the first generated tileset (the others
// tileset-<name>.png).
bool WriteContactSheets(const std::string& folder, const ContactSheet& sheet, const PreparedBackgrounds& backgrounds,
                        std::string* error) {
  // The error_code overload reports through ec instead of throwing. The code is not examined here,
  // and the result of the WritePng calls decides whether the function succeeds.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  CBitmap32 picture;
  if (!sheet.Compose(2048, &picture, error) || !WritePng(folder + "/sprites.png", picture, error)) return false;
  // Counts generated tilesets apart from records, as backgrounds.generated has no element for the
  // others. With entries -1, 4 and 7, record 1 uses generated[0] and is saved as tileset.png,
  // while record 2 uses generated[1] and has its name in the file name.
  size_t k = 0;
  for (size_t i = 0; i < backgrounds.records.size(); ++i) {
    // A negative entry means there is no picture for this record, so k must not advance.
    if (backgrounds.entry[i] < 0) continue;
    const std::string name = k == 0 ? "tileset" : "tileset-" + backgrounds.records[i].name;
    if (!TilesetSheet(backgrounds.generated[k], backgrounds.records[i].tileHeight, &picture, error) ||
        !WritePng(folder + "/" + name + ".png", picture, error))
      return false;
    ++k;
  }
  return true;
}

// The highest instance id of the prepared rooms (0 when none).
uint32_t HighestInstanceId(const std::vector<RoomRecord>& rooms) {
  // PrepareRooms has refused ids below 100000, so none is negative when it is cast to unsigned.
  uint32_t highest = 0;
  for (const RoomRecord& r : rooms)
    for (const RoomInstance& in : r.instances) highest = std::max(highest, static_cast<uint32_t>(in.id));
  return highest;
}

// Runs in two phases: reading and preparing, then writing chunks into w. Nothing reaches outPath
// before WriteFile, so an error up to that point leaves an existing file there untouched. An error
// after it, in the sheets or the audio group files, comes when the data file is already written.
bool Build(json_object* root, const std::string& outPath, const ManifestOptions& options,
           std::string* error) {
  const std::string folder = ManifestFolder(root);
  json_object* header = Get(root, "header");
  // Read ahead of Header() because the code, object and font chunks depend on it. The fallback is
  // the same GameHeader default that Header() uses, so the two agree when no version is given.
  const uint8_t version = static_cast<uint8_t>(Int(header, "version", GameHeader{}.version));

  // Names first: objects, rooms and tilesets may be named where an index is stored.
  AssetNames names;
  if (!names.Collect(root, error)) return false;

  RoutineBinding binding;
  // Without a routine table the binding stays empty, and the functions below are passed a null
  // pointer in its place.
  const bool bound = options.routines != nullptr;
  if (bound && !BindRoutines(*options.routines, names.objects, names.rooms,
                             Strings(Get(root, "globalScripts")), &binding, error))
    return false;

  // The pictures go onto the atlas before anything refers to their page entries.
  TextureAtlas atlas;
  PreparedSprites sprites;
  ContactSheet sheet;
  // Doubles as the switch for the art output: if it is null, no contact sheet is collected here
  // and no pictures are written at the end.
  ContactSheet* keep = options.artFolder.empty() ? nullptr : &sheet;
  if (json_object* o = Get(root, "sprites"); o && !PrepareSprites(o, atlas, &sprites, error, keep)) return false;
  PreparedBackgrounds backgrounds;
  if (json_object* o = Get(root, "backgrounds"); o && !PrepareBackgrounds(o, atlas, &backgrounds, error))
    return false;
  std::vector<FontRecord> fonts;
  std::vector<int32_t> fontEntries;
  if (json_object* o = Get(root, "fonts"); o && !PrepareFonts(o, folder, atlas, &fonts, &fontEntries, error))
    return false;
  PreparedSounds sounds;
  // Read before the sounds, which need the group names while they are being prepared.
  const std::vector<std::string> groups = Strings(Get(root, "audioGroups"));
  if (json_object* o = Get(root, "sounds"); o && !PrepareSounds(o, groups, &sounds, error)) return false;
  std::vector<RoomRecord> rooms;
  std::vector<bool> emptyRooms;
  // Comes after the backgrounds because tile layers take their default size from the tilesets'
  // tile sizes.
  if (json_object* o = Get(root, "rooms");
      o && !PrepareRooms(o, names, bound ? &binding : nullptr, backgrounds.records, &rooms, &emptyRooms, error))
    return false;

  Writer w;
  // The header is the first chunk but needs the highest instance id, which is one reason the rooms
  // are prepared before the writer starts.
  Header(w, header, HighestInstanceId(rooms));
  // A routine table takes precedence: with one given, a "code" list in the manifest is not read.
  if (bound) {
    // Code entry N is routine N of the program's table: the entries carry the routines' names.
    std::vector<CodeEntry> code;
    for (const std::string& name : *options.routines) code.push_back({name, {}, 0, 0});
    WriteCodeChunk(w, version >= 15, code);
  } else if (json_object* o = Get(root, "code")) {
    // Code entries named for the compiled routines they stand for, with no bytecode.
    std::vector<CodeEntry> code;
    for (const std::string& name : Strings(o)) code.push_back({name, {}, 0, 0});
    WriteCodeChunk(w, version >= 15, code);
  }
  if (json_object* o = Get(root, "options")) Options(w, o);
  if (json_object* o = Get(root, "languages")) Languages(w, o);
  if (json_object* o = Get(root, "extensions")) Extensions(w, o);
  // Depends on the key and not on the number of sounds, so an empty list still produces the chunk
  // and an absent key leaves it out. Sprites, backgrounds, rooms and fonts are handled alike.
  if (Get(root, "sounds") != nullptr) WriteSoundChunk(w, sounds.records, sounds.empty);
  if (!groups.empty()) WriteAudioGroupChunk(w, groups);
  if (bound) {
    // A set built once by a lambda called on the spot, so that each script below needs a lookup
    // and not a search through the list.
    const std::set<std::string> constructors = [&] {
      std::vector<std::string> v = Strings(Get(root, "constructors"));
      return std::set<std::string>(v.begin(), v.end());
    }();
    std::vector<ScriptRecord> scripts;
    for (const BoundScript& s : binding.scripts)
      scripts.push_back({s.name, s.code, constructors.count(s.name) != 0});
    WriteScriptChunk(w, scripts);
    // These are the indexes that the binding found for the names under "globalScripts", widened to
    // plain words.
    WriteWordChunk(w, "GLOB", std::vector<uint32_t>(binding.globalScripts.begin(), binding.globalScripts.end()));
  }
  // Curves before sequences, and both before the sprites and rooms that may name them.
  if (json_object* o = Get(root, "curves")) Curves(w, o);
  if (json_object* o = Get(root, "sequences")) Sequences(w, o);
  // The entries go out first, and the sprites and backgrounds are then resolved against the atlas
  // before their own chunks are written. The pictures themselves follow near the end.
  if (!atlas.Empty()) atlas.WriteEntries(w);
  ResolveSpriteFrames(atlas, &sprites);
  ResolveBackgroundPages(atlas, &backgrounds);
  if (Get(root, "sprites") != nullptr) WriteSpriteChunk(w, sprites.records, sprites.empty);
  if (Get(root, "backgrounds") != nullptr) WriteBackgroundChunk(w, backgrounds.records, backgrounds.empty);
  if (json_object* o = Get(root, "timelines")) Timelines(w, o);
  if (json_object* o = Get(root, "paths")) Paths(w, o);
  // This call and the one for objects can still fail after other chunks have been filled. That
  // costs nothing on disk, as w is simply dropped.
  if (json_object* o = Get(root, "shaders"); o && !Shaders(w, o, folder, error)) return false;
  if (json_object* o = Get(root, "objects"); o && !Objects(w, o, version, names, bound ? &binding : nullptr, error))
    return false;
  if (json_object* o = Get(root, "tags")) Tags(w, o);
  if (json_object* o = Get(root, "effects")) Effects(w, o);
  if (json_object* o = Get(root, "particleEmitters")) ParticleEmitters(w, o);
  if (json_object* o = Get(root, "particleSystems")) ParticleSystems(w, o);
  if (Get(root, "rooms") != nullptr) WriteRoomChunk(w, rooms, emptyRooms);
  if (Get(root, "fonts") != nullptr) {
    // Finishes what PrepareFonts left open by replacing the remembered atlas entry with its label.
    // A font with -1 keeps the default of its record.
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fontEntries[i] >= 0) fonts[i].pageEntry = atlas.EntryLabel(fontEntries[i]);
    WriteFontChunk(w, fonts, version);
  }
  if (json_object* o = Get(root, "features")) WriteFeatureChunk(w, Strings(o));
  if (!atlas.Empty()) atlas.WritePages(w);
  // Group 0 is stored inside the data file; the loop at the end therefore starts at group 1.
  if (Get(root, "sounds") != nullptr) WriteAudioDataChunk(w, sounds.groupBlocks[0]);
  if (!w.WriteFile(outPath)) {
    *error = "cannot write " + outPath;
    return false;
  }
  if (keep != nullptr && !WriteContactSheets(options.artFolder, sheet, backgrounds, error)) return false;
  // Beside them, the icon the installed program's desktop entry shows.
  if (keep != nullptr && !WritePng(options.artFolder + "/brasswick.png", ProgramIcon(128), error)) return false;
  // The other audio groups' sounds live in files of their own beside the data file.
  const std::string outFolder = FolderOf(outPath);
  // The group's number becomes part of the file name, so group 2 is written as audiogroup2.dat in
  // the folder of outPath. Reordering the groups changes which file holds which sounds.
  for (size_t g = 1; g < sounds.groupBlocks.size(); ++g) {
    const std::string path = outFolder + "audiogroup" + std::to_string(g) + ".dat";
    const std::vector<uint8_t> image = AudioGroupFileImage(sounds.groupBlocks[g]);
    std::ofstream out(path, std::ios::binary);
    // A stream that could not be opened fails this test as well, so opening needs no check of its
    // own.
    if (!out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()))) {
      *error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace

bool BuildFromManifest(const std::string& manifestPath, const std::string& outPath,
                       const ManifestOptions& options, std::string* error) {
  // This function owns the parsed tree. Build and its helpers work with borrowed pointers into it,
  // so none of them may be kept beyond the release below.
  json_object* root = manifest_json::LoadManifest(manifestPath, error);
  if (root == nullptr) return false;
  // The result is stored instead of returned at once, so that the tree is released after a failed
  // build too.
  const bool ok = Build(root, outPath, options, error);
  json_object_put(root);
  return ok;
}

bool BuildFromManifest(const std::string& manifestPath, const std::string& outPath,
                       std::string* error) {
  return BuildFromManifest(manifestPath, outPath, ManifestOptions{}, error);
}

}  // namespace bw::datawin
