// The atlas text reader (skeleton_kit_atlas.h). The text is outside data: lines are cut at a NUL,
// numbers must be plain decimal integers within +-1e9, a region's page must have a size before
// its texture coordinates are made, and any malformed field fails the whole atlas with a reason.
// Page textures are made through the host's hooks as each page is read; a failed read still
// disposes them, through the atlas's destructor.
#include "runner/sprite/skeleton_kit_atlas.h"

#include <cstdlib>
#include <string>

namespace bw::kit {

namespace {

// Process-wide. The host installs them on the main thread before the first atlas is read and
// never writes them again, since parse jobs read them on worker threads.
AtlasPageHooks& PageHooks() {
  static AtlasPageHooks hooks;
  return hooks;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Lines of the text, without their line ends; a NUL byte ends the text.
class AtlasLines {
 public:
  AtlasLines(const char* text, size_t length) : text_(text, length) {
    const size_t nul = text_.find('\0');
    if (nul != std::string_view::npos) text_ = text_.substr(0, nul);
  }
  bool Next(std::string_view* line) {
    if (pos_ > text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A "key: value, value, ..." line: up to four values. False when the line holds no colon.
struct AtlasEntry {
  std::string_view key;
  std::string_view values[4];
  int count = 0;
};

bool ReadEntry(std::string_view line, AtlasEntry* entry) {
  line = Trim(line);
  if (line.empty()) return false;
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  entry->key = Trim(line.substr(0, colon));
  entry->count = 0;
  std::string_view rest = line.substr(colon + 1);
  for (int i = 0; i < 4; ++i) {
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos || i == 3) {
      entry->values[entry->count++] = Trim(rest);
      break;
    }
    entry->values[entry->count++] = Trim(rest.substr(0, comma));
    rest = rest.substr(comma + 1);
  }
  return true;
}

// At most 15 characters and +-1e9, so no later sum of two fields overflows an int.
bool ParseInt(std::string_view s, int* out) {
  if (s.empty() || s.size() > 15) return false;
  const std::string text(s);
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size()) return false;
  if (v < -1000000000L || v > 1000000000L) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ParseInts(const AtlasEntry& e, int n, int* out) {
  if (e.count < n) return false;
  for (int i = 0; i < n; ++i)
    if (!ParseInt(e.values[i], &out[i])) return false;
  return true;
}

AtlasFilter FilterOf(std::string_view s) {
  static constexpr std::string_view kNames[] = {"Nearest", "Linear", "MipMap",
                                                "MipMapNearestNearest", "MipMapLinearNearest",
                                                "MipMapNearestLinear", "MipMapLinearLinear"};
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (s == kNames[i]) return static_cast<AtlasFilter>(i);
  return AtlasFilter::Nearest;
}

AtlasFormat FormatOf(std::string_view s) {
  static constexpr std::string_view kNames[] = {"Alpha", "Intensity", "LuminanceAlpha", "RGB565",
                                                "RGBA4444", "RGB888", "RGBA8888"};
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (s == kNames[i]) return static_cast<AtlasFormat>(i);
  return AtlasFormat::RGBA8888;
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool ReadPageField(const AtlasEntry& e, AtlasPage* page, std::string* error) {
  if (e.key == "size") {
    int v[2];
    if (!ParseInts(e, 2, v) || v[0] < 0 || v[1] < 0)
      return Fail(error, "Invalid atlas page size: " + page->name);
    page->width = v[0];
    page->height = v[1];
  } else if (e.key == "format") {
    page->format = FormatOf(e.values[0]);
  } else if (e.key == "filter") {
    page->minFilter = FilterOf(e.values[0]);
    page->magFilter = FilterOf(e.count > 1 ? e.values[1] : e.values[0]);
  } else if (e.key == "repeat") {
    const std::string_view r = e.values[0];
    if (r.find('x') != std::string_view::npos) page->uWrap = AtlasWrap::Repeat;
    if (r.find('y') != std::string_view::npos) page->vWrap = AtlasWrap::Repeat;
  } else if (e.key == "pma") {
    page->pma = e.values[0] == "true";
  }
  return true;
}

// Both field styles: "xy" and "size" (older) or "bounds" (x, y, width, height); "offset" and
// "orig" or "offsets" (the stripped margins and the size before stripping); "rotate" as true,
// false or degrees. Unknown keys are ignored, so newer fields do not refuse a text.
bool ReadRegionField(const AtlasEntry& e, AtlasRegion* region, std::string* error) {
  int v[4];
  auto bad = [&] { return Fail(error, "Invalid atlas region field '" + std::string(e.key) +
                                          "': " + region->name); };
  if (e.key == "xy") {
    if (!ParseInts(e, 2, v)) return bad();
    region->x = v[0];
    region->y = v[1];
  } else if (e.key == "size") {
    if (!ParseInts(e, 2, v) || v[0] < 0 || v[1] < 0) return bad();
    region->width = v[0];
    region->height = v[1];
  } else if (e.key == "bounds") {
    if (!ParseInts(e, 4, v) || v[2] < 0 || v[3] < 0) return bad();
    region->x = v[0];
    region->y = v[1];
    region->width = v[2];
    region->height = v[3];
  } else if (e.key == "offset") {
    if (!ParseInts(e, 2, v)) return bad();
    region->offsetX = static_cast<float>(v[0]);
    region->offsetY = static_cast<float>(v[1]);
  } else if (e.key == "orig") {
    if (!ParseInts(e, 2, v) || v[0] < 0 || v[1] < 0) return bad();
    region->originalWidth = v[0];
    region->originalHeight = v[1];
  } else if (e.key == "offsets") {
    if (!ParseInts(e, 4, v) || v[2] < 0 || v[3] < 0) return bad();
    region->offsetX = static_cast<float>(v[0]);
    region->offsetY = static_cast<float>(v[1]);
    region->originalWidth = v[2];
    region->originalHeight = v[3];
  } else if (e.key == "rotate") {
    const std::string_view r = e.values[0];
    if (r == "true") {
      region->degrees = 90;
    } else if (r == "false") {
      region->degrees = 0;
    } else {
      if (!ParseInt(r, &v[0])) return bad();
      region->degrees = v[0];
    }
    region->rotate = region->degrees == 90;
  } else if (e.key == "index") {
    if (!ParseInt(e.values[0], &v[0])) return bad();
    region->index = v[0];
  } else if (e.key == "split" || e.key == "pad") {
    if (!ParseInts(e, 4, v)) return bad();
    (e.key == "split" ? region->splits : region->pads).assign(v, v + 4);
  }
  return true;
}

}  // namespace

void Atlas_SetPageHooks(const AtlasPageHooks& hooks) { PageHooks() = hooks; }
const AtlasPageHooks& Atlas_PageHooks() { return PageHooks(); }

std::unique_ptr<Atlas> Atlas::Create(const char* text, size_t length, const char* folder,
                                     void* rendererObject, std::string* error) {
  auto atlas = std::make_unique<Atlas>();
  atlas->rendererObject = rendererObject;
  if (text == nullptr) {
    Fail(error, "No atlas text");
    return nullptr;
  }
  const std::string folderText = folder ? folder : "";
  AtlasLines lines(text, length);
  std::string_view line;
  bool have = lines.Next(&line);
  while (have && Trim(line).empty()) have = lines.Next(&line);
  // Header entries before the first page name are not used.
  AtlasEntry entry;
  while (have && ReadEntry(line, &entry)) have = lines.Next(&line);

  AtlasPage* page = nullptr;
  while (have) {
    const std::string_view name = Trim(line);
    if (name.empty()) {
      page = nullptr;
      have = lines.Next(&line);
    } else if (page == nullptr) {
      page = atlas->AddPage(name);
      while ((have = lines.Next(&line)) && ReadEntry(line, &entry)) {
        if (!ReadPageField(entry, page, error)) return nullptr;
      }
      const std::string path = folderText + page->name;
      if (PageHooks().createTexture) PageHooks().createTexture(page, path.c_str());
    } else {
      AtlasRegion* region = atlas->AddRegion(page, name);
      while ((have = lines.Next(&line)) && ReadEntry(line, &entry)) {
        if (!ReadRegionField(entry, region, error)) return nullptr;
      }
      if (region->originalWidth == 0 && region->originalHeight == 0) {
        region->originalWidth = region->width;
        region->originalHeight = region->height;
      }
      if (page->width <= 0 || page->height <= 0) {
        Fail(error, "Atlas page has no size: " + page->name);
        return nullptr;
      }
      // A region stored rotated (90 degrees) occupies height x width pixels on the page.
      const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
      region->u = static_cast<float>(region->x) / pw;
      region->v = static_cast<float>(region->y) / ph;
      if (region->rotate) {
        region->u2 = static_cast<float>(region->x + region->height) / pw;
        region->v2 = static_cast<float>(region->y + region->width) / ph;
      } else {
        region->u2 = static_cast<float>(region->x + region->width) / pw;
        region->v2 = static_cast<float>(region->y + region->height) / ph;
      }
    }
  }
  if (atlas->pages.empty()) {
    Fail(error, "Atlas has no pages");
    return nullptr;
  }
  return atlas;
}

Atlas::~Atlas() {
  if (PageHooks().disposeTexture) {
    for (auto& page : pages) PageHooks().disposeTexture(page.get());
  }
}

AtlasPage* Atlas::AddPage(std::string_view name) {
  auto page = std::make_unique<AtlasPage>();
  page->atlas = this;
  page->name = std::string(name);
  page->index = static_cast<int>(pages.size());
  pages.push_back(std::move(page));
  return pages.back().get();
}

AtlasRegion* Atlas::AddRegion(AtlasPage* page, std::string_view name) {
  auto region = std::make_unique<AtlasRegion>();
  region->page = page;
  region->name = std::string(name);
  regions.push_back(std::move(region));
  return regions.back().get();
}

AtlasRegion* Atlas::FindRegion(std::string_view name) const {
  for (const auto& region : regions)
    if (region->name == name) return region.get();
  return nullptr;
}

}  // namespace bw::kit
