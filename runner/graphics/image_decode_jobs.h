#pragma once
// Image decodes on the job manager's workers, for textures and sprites loaded at run time. Each
// call queues one job that decodes the data and calls back once, on the worker, with the pixels
// (a std::malloc block the receiver owns; red, green, blue, alpha bytes, rows top to bottom) or
// with null and -1, -1 on failure. The data stays the caller's and must live until the callback.

#include <cstdint>

using DecodedImageCallback = void (*)(uint32_t* pixels, int32_t width, int32_t height, void* user);

namespace bw {
// False without queuing for no data, no callback, or a job manager that refuses the job.
bool PNG_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback, void* user,
                             int32_t taskToken, bool downscale);
bool Qoif_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback,
                              void* user, int32_t taskToken, bool downscale);
bool GIF_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback, void* user,
                             int32_t taskToken, bool downscale);
bool JPEG_DecodeAsync(const uint8_t* data, uint32_t size, DecodedImageCallback callback,
                              void* user, int32_t taskToken, bool downscale);
}  // namespace bw
