#include "runner/graphics/image_decode_jobs.h"

#include <cstdlib>
#include <cstring>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/io/job_manager.h"

namespace bw {
namespace {

struct ImageDecodeJob {
  const uint8_t* data;
  uint32_t size;
  bool downscale;
  DecodedImageCallback callback;
  void* user;
};

void Deliver(ImageDecodeJob* job, bool ok, const CBitmap32& image) {
  uint32_t* pixels = nullptr;
  int32_t w = -1, h = -1;
  if (ok) {
    // The image's sides may be smaller than its block after a downscale.
    const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    pixels = static_cast<uint32_t*>(std::malloc(bytes ? bytes : 1));
    if (pixels != nullptr) {
      std::memcpy(pixels, image.pixels.data(), bytes);
      w = image.width;
      h = image.height;
    }
  }
  job->callback(pixels, w, h, job->user);
  delete job;
}

// Every kind decodes through the one set of decoders, which tell the kinds apart themselves.
void DecodeJob(void* context) {
  auto* job = static_cast<ImageDecodeJob*>(context);
  CBitmap32 image;
  Deliver(job, Graphics_ImageDecode(job->data, job->size, &image), image);
}

bool Submit(void (*body)(void*), const uint8_t* data, uint32_t size,
            DecodedImageCallback callback, void* user, int32_t taskToken, bool downscale) {
  if (data == nullptr || size == 0 || callback == nullptr || g_pJobManager == nullptr) return false;
  auto* job = new ImageDecodeJob{data, size, downscale, callback, user};
  if (g_pJobManager->SubmitJob(body, 0, job, taskToken, nullptr, 0, false) < 0) {
    delete job;
    return false;
  }
  return true;
}

// The job body PNG_DecodeAsync queues (its context is the job's record): reads the PNG,
// downscales it when asked and calls back. PNG data is read as PNG only: data of another kind
// fails rather than decoding as that kind.
void PNG_DecodeJob(void* context) {
  auto* job = static_cast<bw::ImageDecodeJob*>(context);
  CBitmap32 image;
  const bool ok = Graphics_ReadPNG(job->data, job->size, &image);
  if (ok) bw::Graphics_ImageDownscale(image.pixels.data(), &image.width, &image.height, job->downscale);
  bw::Deliver(job, ok, image);
}

}  // namespace
}  // namespace bw

bool bw::PNG_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback, void* user,
                                 int32_t taskToken, bool downscale) {
  return bw::Submit(PNG_DecodeJob, data, size, callback, user, taskToken, downscale);
}
bool bw::Qoif_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback,
                                  void* user, int32_t taskToken, bool downscale) {
  return bw::Submit(bw::DecodeJob, data, size, callback, user, taskToken, downscale);
}
bool bw::GIF_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback, void* user,
                                 int32_t taskToken, bool downscale) {
  return bw::Submit(bw::DecodeJob, data, size, callback, user, taskToken, downscale);
}
bool bw::JPEG_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback,
                                  void* user, int32_t taskToken, bool downscale) {
  return bw::Submit(bw::DecodeJob, data, size, callback, user, taskToken, downscale);
}
