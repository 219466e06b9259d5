/*
 * Sizes, allocates, fills and converts bitmap pixels: both sizing constructors go through
 * CheckedBytes, so a negative or oversize request throws before any allocation, while FillWhite,
 * PixelRgb and ToRgb24 each switch on the pixel format, widening reduced channels with Widen5 and
 * Widen6.
 */
#include "platform/Bitmap.h"

#include <cstring>
#include <new>

#include "platform/Errors.h"
#include "platform/Memory.h"
#include "platform/Text.h"

namespace kobanto {
namespace {

// Pixel memory of at least this size is faulted in by one call as it is allocated. Every pixel of
// a bitmap is written soon after (by the decoder, the white fill or a copy), and taking the tens of
// thousands of page faults of a photograph one by one, in the middle of the decoder's work, costs
// about half as much again as having the system fill all the pages in one go.
constexpr std::uint64_t kPrefaultFrom = std::uint64_t{1} << 20;

// The product is taken in 64 bits so it cannot wrap: 65535 x 65535 x 3 is about 12.9e9, above
// kMaxPixelBytes (2^31), and is refused.
std::uint64_t CheckedBytes(int width, int height, PixelFormat format) {
  if (width < 0 || height < 0) throw EOutOfResources(HostText(msg::kInvalidParameter));
  std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * BytesPerPixel(format);
  if (bytes > Bitmap::kMaxPixelBytes) throw EOutOfResources(HostText(msg::kOutOfResources));
  return bytes;
}

PixelBlock AllocatePixels(int width, int height, PixelFormat format) {
  const std::uint64_t bytes = CheckedBytes(width, height, format);
  // A width or height of 0 gives no block at all, so Data returns null, the copy constructor skips
  // its memcpy and FillWhite returns at once.
  if (bytes == 0) return nullptr;
  try {
    PixelBlock pixels = TakePixelBlock(bytes);
    if (bytes >= kPrefaultFrom) PrefaultPages(pixels.get(), bytes);
    return pixels;
  } catch (const std::bad_alloc&) {
    // A failed allocation throws the same EOutOfResources as a size over the limit.
    throw EOutOfResources(HostText(msg::kOutOfResources));
  }
}

// Repeats the top bits in the low bits: 31 becomes 255, 0 stays 0, and 16 becomes 128 | 4 = 132.
std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
// 63 becomes 255; 32 becomes 128 | 2 = 130.
std::uint8_t Widen6(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

void Bitmap::CheckSize(int width, int height, PixelFormat format) {
  CheckedBytes(width, height, format);
}

int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::kIndexed8:
      return 1;
    case PixelFormat::kRgb555:
    case PixelFormat::kRgb565:
      return 2;
    case PixelFormat::kRgb24:
      return 3;
  }
  return 3;
}

std::uint16_t PackRgb555(Rgb c) {
  // Each channel keeps its top five bits: a red of 255 becomes 31 in bits 10 to 14.
  return static_cast<std::uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
}
std::uint16_t PackRgb565(Rgb c) {
  return static_cast<std::uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}
Rgb UnpackRgb555(std::uint16_t v) {
  return {Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31)};
}
Rgb UnpackRgb565(std::uint16_t v) {
  return {Widen5((v >> 11) & 31), Widen6((v >> 5) & 63), Widen5(v & 31)};
}

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : width_(width),
      height_(height),
      format_(format),
      pixels_(AllocatePixels(width, height, format)) {}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_(AllocatePixels(other.width_, other.height_, other.format_)),
      palette_(other.palette_) {
  if (pixels_) std::memcpy(pixels_.get(), other.pixels_.get(), SizeBytes());
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  // Builds the copy first, then move-assigns it, so if the allocation throws this bitmap is left
  // as it was.
  if (this != &other) *this = Bitmap(other);
  return *this;
}

void Bitmap::FillWhite() {
  if (!pixels_) return;
  std::uint8_t value = 0xFF;
  if (format_ == PixelFormat::kIndexed8) {
    // The distance is how far the three channels together fall short of 255; the first entry at
    // the smallest distance wins, and an empty palette leaves index 0.
    int best = 0, bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      const Rgb& c = palette_[i];
      int d = (255 - c.r) + (255 - c.g) + (255 - c.b);
      if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
    }
    value = static_cast<std::uint8_t>(best);
  } else if (format_ == PixelFormat::kRgb555) {
    for (int y = 0; y < height_; ++y) {
      auto* row = reinterpret_cast<std::uint16_t*>(Row(y));
      for (int x = 0; x < width_; ++x) row[x] = 0x7FFF;
    }
    return;
  }
  std::memset(pixels_.get(), value, SizeBytes());
}

Rgb Bitmap::PixelRgb(int x, int y) const {
  const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * BytesPerPixel(format_);
  switch (format_) {
    case PixelFormat::kIndexed8:
      // An index past the end of the palette reads as black instead of reading outside the vector.
      return *p < palette_.size() ? palette_[*p] : Rgb{};
    case PixelFormat::kRgb555: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return UnpackRgb555(v);
    }
    case PixelFormat::kRgb565: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return UnpackRgb565(v);
    }
    case PixelFormat::kRgb24:
      return {p[0], p[1], p[2]};
  }
  return {};
}

Bitmap Bitmap::ToRgb24() const {
  // Already 24-bit, so the result is a full copy made by the copy constructor.
  if (format_ == PixelFormat::kRgb24) return *this;
  Bitmap out(width_, height_, PixelFormat::kRgb24);
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* dst = out.Row(y);
    for (int x = 0; x < width_; ++x, dst += 3) {
      Rgb c = PixelRgb(x, y);
      dst[0] = c.r, dst[1] = c.g, dst[2] = c.b;
    }
  }
  return out;
}

}  // namespace kobanto
