/*
 * Checks Bitmap's handling of sizes it refuses (it throws EOutOfResources with a host-text
 * message), empty bitmaps with no pixel buffer, copies with their own pixels, and the widening of
 * reduced RGB and palette pixels to 24-bit RGB.
 */
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/Text.h"

namespace kobanto {
namespace {

// Negative sides give one message and oversized pictures the other, e.g. 46341 × 46341 is already
// 2,147,488,281 pixels, just past 2,147,483,647.
TEST(Bitmap, RefusesImpossibleSizesBeforeAllocating) {
  struct Case {
    int width, height;
    PixelFormat format;
    const char* message;
  } cases[] = {
      {-1, 10, PixelFormat::kRgb24, "パラメータが間違っています"},
      {10, -1, PixelFormat::kIndexed8, "パラメータが間違っています"},
      {65500, 65500, PixelFormat::kRgb24, "システム リソースが足りません"},
      {46341, 46341, PixelFormat::kIndexed8, "システム リソースが足りません"},
  };
  for (const auto& c : cases) {
    try {
      Bitmap b(c.width, c.height, c.format);
      // Reached only when the constructor did not throw, so an accepted size fails the test rather
      // than passing silently.
      ADD_FAILURE() << c.width << "x" << c.height;
    } catch (const EOutOfResources& e) {
      EXPECT_EQ(e.Message(), HostText(c.message));
    }
  }
}

TEST(Bitmap, ZeroSizedBitmapsHoldNoPixels) {
  Bitmap b(0, 100, PixelFormat::kRgb24);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Data(), nullptr);
  Bitmap copy = b;
  EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, CopiesAreDeep) {
  Bitmap a(2, 1, PixelFormat::kRgb24);
  a.FillWhite();
  Bitmap b = a;
  b.Row(0)[0] = 0;
  EXPECT_EQ(a.PixelRgb(0, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(b.PixelRgb(0, 0), (Rgb{0, 255, 255}));
}

TEST(Bitmap, ReducedFormatsWidenBackWithWhiteStayingWhite) {
  for (PixelFormat f : {PixelFormat::kRgb555, PixelFormat::kRgb565}) {
    Bitmap b(1, 1, f);
    b.FillWhite();
    EXPECT_EQ(b.ToRgb24().PixelRgb(0, 0), (Rgb{255, 255, 255}));
  }
  // The expected values fit keeping each component's top bits and repeating them below: red 200
  // keeps 25 in five bits and widens to 25×8+25/4 = 206, while green 100 keeps 25 in six bits
  // (101) under 565 but 12 in five bits (99) under 555.
  EXPECT_EQ(UnpackRgb565(PackRgb565({200, 100, 50})), (Rgb{206, 101, 49}));
  EXPECT_EQ(UnpackRgb555(PackRgb555({200, 100, 50})), (Rgb{206, 99, 49}));
}

TEST(Bitmap, PaletteBitmapsConvertThroughTheirPalette) {
  Bitmap b(2, 1, PixelFormat::kIndexed8);
  b.SetPalette({{0, 0, 0}, {10, 20, 30}});
  b.Row(0)[0] = 1;
  b.Row(0)[1] = 0;
  Bitmap rgb = b.ToRgb24();
  EXPECT_EQ(rgb.PixelRgb(0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(rgb.PixelRgb(1, 0), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace kobanto
