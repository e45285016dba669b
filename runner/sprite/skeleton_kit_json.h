#pragma once
// Reads skeleton text (the skeleton JSON format) into skeleton data. Every input is outside
// data: malformed JSON, unknown references (bones, slots, skins, events, atlas regions) and
// out-of-range indices are refused with an error text, never trusted.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace bw::kit {

class Atlas;
class AttachmentLoader;
class SkeletonData;

class SkeletonJson {
 public:
  // Attachments are bound to the atlas's regions.
  explicit SkeletonJson(Atlas* atlas);
  // Attachments come from the caller's loader (not owned).
  explicit SkeletonJson(AttachmentLoader* loader);
  ~SkeletonJson();
  SkeletonJson(const SkeletonJson&) = delete;
  SkeletonJson& operator=(const SkeletonJson&) = delete;

  // Parses the first JSON value of the `length` bytes (bytes after it are ignored). Null on
  // failure, with Error() set.
  std::unique_ptr<SkeletonData> ReadSkeletonData(const char* text, size_t length);
  std::unique_ptr<SkeletonData> ReadSkeletonData(std::string_view text) {
    return ReadSkeletonData(text.data(), text.size());
  }
  const std::string& Error() const { return error_; }

  float scale = 1;  // multiplies every length of the data

 private:
  std::unique_ptr<AttachmentLoader> ownLoader_;
  AttachmentLoader* loader_;
  std::string error_;
};

}  // namespace bw::kit
