// Decoding only the pixels the nearest-neighbour copy keeps gives exactly the copy of the whole
// decoded picture: for every sampling the library writes, sizes around block and band edges,
// restart markers, a cut stream, every percent value and a few fixed sizes.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Unit2/SizeRule.h"
#include "Unit2/Stretch.h"
#include "codec/JpegDecode.h"
#include "platform/Bitmap.h"
#include "tests/support/JpegMaker.h"

namespace kobanto::test {
namespace {

using Sampling = std::vector<std::pair<int, int>>;

// The nearest-neighbour copy, noting which rows the decoder hands over.
class RecordingCopy : public jpeg::RowSink {
 public:
  RecordingCopy(Bitmap& destination, int width, int height)
      : copy_(destination, Rect{0, 0, destination.Width(), destination.Height()}, width, height) {}
  void TakeRows(int first, const std::uint8_t* const* rows, int count) override {
    for (int i = 0; i < count; ++i) handed.push_back(first + i);
    copy_.TakeRows(first, rows, count);
  }
  const jpeg::KeptPixels* Kept() const override { return copy_.Kept(); }

  std::vector<int> handed;

 private:
  NearestRowCopy copy_;
};

std::string Differences(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  for (int y = 0; y < a.Height(); ++y) {
    for (std::size_t i = 0; i < a.Stride(); ++i) {
      if (a.Row(y)[i] != b.Row(y)[i]) {
        return "row " + std::to_string(y) + " byte " + std::to_string(i) + ": " +
               std::to_string(a.Row(y)[i]) + " instead of " + std::to_string(b.Row(y)[i]);
      }
    }
  }
  return "";
}

// Shrinks data to width x height both ways and expects the same pixels. When the picture leaves
// pixels out and fastExpected holds, the decoder must have handed over only the kept rows.
void ExpectSameCopy(const std::vector<std::uint8_t>& data, int width, int height,
                    bool fastExpected = true, PixelFormat format = PixelFormat::kRgb24) {
  SCOPED_TRACE("to " + std::to_string(width) + " x " + std::to_string(height));
  const Bitmap whole = jpeg::DecodePicture(data, DecodeDepth::k24);
  Bitmap expected(width, height, format);
  StretchCopy(expected, Rect{0, 0, width, height}, whole, StretchMode::kColorOnColor);

  Bitmap actual(width, height, format);
  std::unique_ptr<RecordingCopy> copy;
  const auto returned = jpeg::DecodeIntoSink(data, DecodeDepth::k24, [&](int w, int h) {
    copy = std::make_unique<RecordingCopy>(actual, w, h);
    return copy.get();
  });
  ASSERT_FALSE(returned.has_value());
  EXPECT_EQ(Differences(actual, expected), "");
  const jpeg::KeptPixels* kept = copy->Kept();
  const bool leavesOut = kept && (kept->rows.size() < std::size_t(whole.Height()) ||
                                  kept->columns.size() < std::size_t(whole.Width()));
  if (fastExpected && leavesOut) {
    EXPECT_EQ(copy->handed, kept->rows);
  }
}

// Noise over a gradient, different in each channel, so that every sample of every plane counts.
JpegRecipe Noisy(int width, int height, Sampling sampling, std::uint32_t seed = 1) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.sampling = std::move(sampling);
  recipe.pixel = [seed, width, height](int x, int y) {
    std::uint32_t h =
        (std::uint32_t(x) * 73856093u) ^ (std::uint32_t(y) * 19349663u) ^ (seed * 83492791u);
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    auto at = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    const int n = static_cast<int>(h % 121) - 60;
    return Rgb{at(x * 255 / width + n), at(y * 255 / height - n / 2),
               at(static_cast<int>(h >> 8 & 255))};
  };
  return recipe;
}

struct NamedSampling {
  const char* name;
  Sampling factors;
};

// Every sampling the library upsamples by whole factors: its fancy ways (half width, half height,
// both) and plain repetition, for chroma and, with chroma sampled finer, for luma too.
const NamedSampling kSamplings[] = {
    {"4:4:4", {{1, 1}, {1, 1}, {1, 1}}},
    {"4:2:2", {{2, 1}, {1, 1}, {1, 1}}},
    {"4:2:0", {{2, 2}, {1, 1}, {1, 1}}},
    {"4:4:0", {{1, 2}, {1, 1}, {1, 1}}},
    {"4:1:1", {{4, 1}, {1, 1}, {1, 1}}},
    {"4:1:0", {{4, 2}, {1, 1}, {1, 1}}},
    {"3:1:1", {{3, 1}, {1, 1}, {1, 1}}},
    {"luma and red finer", {{1, 1}, {2, 2}, {1, 1}}},
    {"mixed", {{2, 2}, {1, 2}, {2, 1}}},
    {"quarter and half width", {{4, 1}, {2, 1}, {1, 1}}},
    {"quarter height", {{2, 4}, {1, 1}, {1, 1}}},
};

void PrintTo(const NamedSampling& sampling, std::ostream* out) { *out << sampling.name; }

class KeptPixelsTest : public ::testing::TestWithParam<NamedSampling> {};

TEST_P(KeptPixelsTest, SizesAroundBlockAndBandEdges) {
  const int sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 47};
  std::uint32_t seed = 1;
  for (int width : sizes) {
    for (int height : sizes) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
      const auto data = MakeJpeg(Noisy(width, height, GetParam().factors, seed++));
      ExpectSameCopy(data, PercentOf(width, 30), PercentOf(height, 30));
      ExpectSameCopy(data, (width + 1) / 2, (height + 1) / 2);
      ExpectSameCopy(data, width, (height + 2) / 3);
      ExpectSameCopy(data, (width + 2) / 3, height);
    }
  }
}

TEST_P(KeptPixelsTest, EveryPercentValueAndFixedSizes) {
  const int width = 75, height = 53;
  const auto data = MakeJpeg(Noisy(width, height, GetParam().factors, 7));
  for (int percent = 1; percent <= 99; ++percent) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    ExpectSameCopy(data, PercentOf(width, percent), PercentOf(height, percent));
  }
  for (auto [w, h] : {std::pair{1, 1},
                      {width, 1},
                      {1, height},
                      {width - 1, height - 1},
                      {40, 30},
                      {width * 2, 7},
                      {3, height * 2}}) {
    ExpectSameCopy(data, w, h);
  }
}

TEST_P(KeptPixelsTest, RestartMarkersAndACutStream) {
  JpegRecipe recipe = Noisy(61, 45, GetParam().factors, 3);
  for (int interval : {1, 3}) {
    recipe.restartInterval = interval;
    ExpectSameCopy(MakeJpeg(recipe), 18, 13);
  }
  recipe.restartInterval = 0;
  std::vector<std::uint8_t> data = MakeJpeg(recipe);
  // The decoder reads end-of-image markers past the cut and goes on with what it has.
  for (std::size_t keep : {data.size() / 2, data.size() * 3 / 4, data.size() - 2}) {
    SCOPED_TRACE("cut to " + std::to_string(keep) + " bytes");
    ExpectSameCopy({data.begin(), data.begin() + static_cast<std::ptrdiff_t>(keep)}, 18, 13);
  }
}

TEST_P(KeptPixelsTest, ReducedColourDisplays) {
  const auto data = MakeJpeg(Noisy(40, 27, GetParam().factors, 5));
  ExpectSameCopy(data, 12, 8, true, PixelFormat::kRgb565);
  ExpectSameCopy(data, 12, 8, true, PixelFormat::kRgb555);
}

INSTANTIATE_TEST_SUITE_P(Samplings, KeptPixelsTest, ::testing::ValuesIn(kSamplings),
                         [](const auto& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// Pictures whose pixels cannot be made one at a time from the library's planes take the whole
// decode and come out the same: greyscale, stored as RGB, CMYK, progressive.
TEST(KeptPixelsOtherKindsTest, TakeTheWholeDecode) {
  JpegRecipe grey = Noisy(33, 21, {});
  grey.grayscale = true;
  JpegRecipe rgb = Noisy(33, 21, {});
  rgb.storeAsRgb = true;
  JpegRecipe progressive = Noisy(33, 21, {});
  progressive.progressive = true;
  JpegRecipe cmyk = Noisy(33, 21, {});
  cmyk.cmyk = true;
  cmyk.ink = [](int x, int y) {
    return std::array<std::uint8_t, 4>{std::uint8_t(x * 5), std::uint8_t(y * 9), 40, 7};
  };
  ExpectSameCopy(MakeJpeg(rgb), 10, 6, false);
  ExpectSameCopy(MakeJpeg(progressive), 10, 6, false);
  ExpectSameCopy(MakeJpeg(cmyk), 10, 6, false);
  // Greyscale pictures are quantized to a palette, never handed over in 24-bit rows.
  const auto greyData = MakeJpeg(grey);
  EXPECT_EQ(jpeg::DecodePicture(greyData, DecodeDepth::k24).Format(), PixelFormat::kIndexed8);
}

}  // namespace
}  // namespace kobanto::test
