#pragma once
// The skeleton kit's texture atlas: the atlas text format (pages, then the regions packed on
// each page) read into pages and regions. The host makes and frees each page's texture through
// two hooks; the kit keeps whatever the host stores in a page's renderer slot.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw::kit {

class Atlas;

enum class AtlasFormat { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
enum class AtlasFilter { Nearest, Linear, MipMap, MipMapNearestNearest, MipMapLinearNearest,
                         MipMapNearestLinear, MipMapLinearLinear };
enum class AtlasWrap { MirroredRepeat, ClampToEdge, Repeat };

struct AtlasPage {
  Atlas* atlas = nullptr;
  std::string name;
  int index = 0;  // position in the atlas's page list
  int width = 0, height = 0;
  AtlasFormat format = AtlasFormat::RGBA8888;
  AtlasFilter minFilter = AtlasFilter::Nearest, magFilter = AtlasFilter::Nearest;
  AtlasWrap uWrap = AtlasWrap::ClampToEdge, vWrap = AtlasWrap::ClampToEdge;
  bool pma = false;
  void* rendererObject = nullptr;  // the host's page record (its texture)
};

struct AtlasRegion {
  AtlasPage* page = nullptr;
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;   // packed rectangle on the page, in pixels
  float u = 0, v = 0, u2 = 0, v2 = 0;        // the same as texture coordinates
  float offsetX = 0, offsetY = 0;            // whitespace stripped left and below
  int originalWidth = 0, originalHeight = 0; // size before whitespace was stripped
  int index = -1;
  int degrees = 0;  // 90 when stored rotated on the page
  bool rotate = false;
  std::vector<int> splits, pads;
};

// The host's texture hooks. create is called once per page while the atlas text is read, in page
// order, with the atlas folder joined to the page's file name; dispose once per page when the atlas
// is destroyed. Either may be null.
struct AtlasPageHooks {
  void (*createTexture)(AtlasPage* page, const char* path) = nullptr;
  void (*disposeTexture)(AtlasPage* page) = nullptr;
};
void Atlas_SetPageHooks(const AtlasPageHooks& hooks);
const AtlasPageHooks& Atlas_PageHooks();

class Atlas {
 public:
  // Reads an atlas text of `length` bytes. `folder` is joined to every page file name as given
  // (it carries its own trailing separator, or is empty). `rendererObject` is stored in the
  // atlas before any page hook runs. Null on malformed text, with the reason in *error.
  static std::unique_ptr<Atlas> Create(const char* text, size_t length, const char* folder,
                                       void* rendererObject, std::string* error = nullptr);
  Atlas() = default;  // a bare atlas, filled with AddPage and AddRegion
  ~Atlas();           // calls the dispose hook for every page
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // A page and a region with every field zero (region index -1) until the caller fills them.
  AtlasPage* AddPage(std::string_view name);
  AtlasRegion* AddRegion(AtlasPage* page, std::string_view name);

  AtlasRegion* FindRegion(std::string_view name) const;
  size_t PageCount() const { return pages.size(); }

  std::vector<std::unique_ptr<AtlasPage>> pages;
  std::vector<std::unique_ptr<AtlasRegion>> regions;
  void* rendererObject = nullptr;
};

}  // namespace bw::kit
