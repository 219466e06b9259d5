// Decoding only the kept pixels against the whole decode: arbitrary bytes as a JPEG stream, shrunk
// by the nearest-neighbour copy to a target size taken from the input's first two bytes, once from
// the whole decoded picture and once with the rows handed over as they are decoded (the kept pixels
// only, where the picture allows). Both ways must fail with the same error or give the same pixels.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Unit2/Stretch.h"
#include "codec/JpegDecode.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "tests/support/JpegMaker.h"

namespace {

using namespace kobanto;
using kobanto::fuzz::Check;

// Larger pictures decode correctly but slowly; their header paths are covered all the same.
constexpr long long kMostPixels = 1 << 20;

std::vector<kobanto::fuzz::Seed> Seeds() {
  using test::JpegRecipe;
  // Two bytes of target size (width, height), then the stream.
  auto make = [](std::uint8_t w, std::uint8_t h, int width, int height, auto tweak) {
    JpegRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    tweak(recipe);
    return std::string{static_cast<char>(w), static_cast<char>(h)} +
           fuzz::AsText(test::MakeJpeg(recipe));
  };
  return {
      {"420.jpg", make(9, 7, 31, 23, [](JpegRecipe&) {})},
      {"444.jpg", make(5, 11, 17, 33,
                       [](JpegRecipe& r) {
                         r.sampling = {{1, 1}, {1, 1}, {1, 1}};
                       })},
      {"422.jpg", make(20, 3, 45, 9,
                       [](JpegRecipe& r) {
                         r.sampling = {{2, 1}, {1, 1}, {1, 1}};
                       })},
      {"440.jpg", make(4, 4, 9, 40,
                       [](JpegRecipe& r) {
                         r.sampling = {{1, 2}, {1, 1}, {1, 1}};
                       })},
      {"411.jpg", make(13, 2, 50, 5,
                       [](JpegRecipe& r) {
                         r.sampling = {{4, 1}, {1, 1}, {1, 1}};
                       })},
      {"restarts.jpg", make(6, 6, 24, 24, [](JpegRecipe& r) { r.restartInterval = 1; })},
      {"narrow.jpg", make(1, 3, 2, 7, [](JpegRecipe&) {})},
  };
}

// The copy of a decoded picture into width x height, or the error's message.
struct Outcome {
  std::optional<Bitmap> pixels;
  std::string error;
};

Outcome Whole(std::span<const std::uint8_t> stream, int width, int height) {
  try {
    const Bitmap picture = jpeg::DecodePicture(stream, DecodeDepth::k24);
    Bitmap out(width, height, PixelFormat::kRgb24);
    StretchCopy(out, Rect{0, 0, width, height}, picture,
                ChooseStretchMode(32, PictureDepth(picture)));
    return {std::move(out), ""};
  } catch (const Exception& e) {
    return {std::nullopt, e.Message()};
  }
}

Outcome Rows(std::span<const std::uint8_t> stream, int width, int height) {
  try {
    Bitmap out(width, height, PixelFormat::kRgb24);
    std::unique_ptr<NearestRowCopy> copy;
    std::optional<Bitmap> whole = jpeg::DecodeIntoSink(stream, DecodeDepth::k24, [&](int w, int h) {
      copy = std::make_unique<NearestRowCopy>(out, Rect{0, 0, width, height}, w, h);
      return copy.get();
    });
    if (whole)
      StretchCopy(out, Rect{0, 0, width, height}, *whole,
                  ChooseStretchMode(32, PictureDepth(*whole)));
    return {std::move(out), ""};
  } catch (const Exception& e) {
    return {std::nullopt, e.Message()};
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kobanto::fuzz::WriteSeedsIfAsked(Seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = 1 + data[0] % 64, height = 1 + data[1] % 64;
  const std::span<const std::uint8_t> stream(data + 2, size - 2);
  try {
    const jpeg::ImageSize header = jpeg::ReadImageSize(stream);
    if (static_cast<long long>(header.width) * header.height > kMostPixels) return 0;
  } catch (const Exception&) {
    return 0;  // both ways fail alike at the header
  }
  const Outcome whole = Whole(stream, width, height);
  const Outcome rows = Rows(stream, width, height);
  Check(whole.error == rows.error, "both ways fail with the same error, or neither fails");
  if (!whole.pixels) return 0;
  bool same = true;
  for (int y = 0; y < height && same; ++y) {
    same = std::equal(whole.pixels->Row(y), whole.pixels->Row(y) + whole.pixels->Stride(),
                      rows.pixels->Row(y));
  }
  Check(same, "the kept pixels equal the whole decode's");
  return 0;
}
