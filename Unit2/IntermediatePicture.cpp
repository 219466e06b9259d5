/*
 * Holds the bitmap that a shrunk picture is drawn into, in the pixel format and palette that the
 * display depth gives. Resize makes a new bitmap and only marks it for white. The fill is done
 * later, and only when a draw leaves pixels unwritten or the picture is taken undrawn. A draw goes
 * either through the row sink from BeginRows or through StretchDraw, then TakePicture hands the
 * bitmap out. rows_ is reset on each call.
 */
#include "Unit2/IntermediatePicture.h"

#include "Unit2/Stretch.h"
#include "platform/Profile.h"

namespace kobanto {

PixelFormat DisplayPixelFormat(int displayDepth) {
  // For example, depth 32 gives kRgb24, depth 16 gives kRgb565 and depth 15 gives kRgb555.
  if (displayDepth > 16) return PixelFormat::kRgb24;
  if (displayDepth == 16) return PixelFormat::kRgb565;
  if (displayDepth > 8) return PixelFormat::kRgb555;
  return PixelFormat::kIndexed8;
}

std::vector<Rgb> DisplayPalette(int displayDepth) {
  // Depths above 8 get no palette. Depth 8 gets 20 entries, depths 4 to 7 get 16, and any lower
  // depth gets 2.
  if (displayDepth > 8) return {};
  if (displayDepth == 8) {
    return {{0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
            {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
            {0xC0, 0xDC, 0xC0}, {0xA6, 0xCA, 0xF0}, {0xFF, 0xFB, 0xF0}, {0xA0, 0xA0, 0xA4},
            {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
            {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};
  }
  if (displayDepth >= 4) {
    return {{0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
            {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
            {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
            {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};
  }
  return {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}};
}

std::size_t DisplayColourCount(int displayDepth) {
  // At depth 8 the count is 256 even though the palette holds 20 entries. Below 8 it is the
  // palette's size, for example 16 at depth 4.
  if (displayDepth >= 8) return 256;
  return DisplayPalette(displayDepth).size();
}

void IntermediatePicture::Resize(int width, int height) {
  KOBANTO_PROFILE_PHASE("intermediate");
  // The row copy was made for the old bitmap, so it is dropped before the bitmap is replaced.
  rows_.reset();
  Bitmap resized(width, height, DisplayPixelFormat(display_.depth));
  resized.SetPalette(DisplayPalette(display_.depth));
  bitmap_ = std::move(resized);
  whitePending_ = true;
}

Bitmap IntermediatePicture::TakePicture() {
  PaintWhite();
  rows_.reset();
  Bitmap taken = std::move(bitmap_);
  // An empty bitmap in the display's format takes the place of the one handed out.
  bitmap_ = Bitmap(0, 0, DisplayPixelFormat(display_.depth));
  return taken;
}

void IntermediatePicture::PaintWhite() const {
  if (!whitePending_) return;
  bitmap_.FillWhite();
  whitePending_ = false;
}

jpeg::RowSink* IntermediatePicture::BeginRows(const Rect& rect, int width, int height) {
  rows_.reset();
  const bool coversAll = rect.left <= 0 && rect.top <= 0 && rect.right >= bitmap_.Width() &&
                         rect.bottom >= bitmap_.Height() && width > 0 && height > 0;
  if (!coversAll || ChooseStretchMode(display_.depth, 24) != StretchMode::kColorOnColor) {
    // A null result means no row sink is offered for this draw.
    return nullptr;
  }
  rows_ = std::make_unique<NearestRowCopy>(bitmap_, rect, width, height);
  // Every pixel will be written by the rows, so the pending white is dropped.
  whitePending_ = false;
  return rows_.get();
}

void IntermediatePicture::StretchDraw(const Rect& rect, const Bitmap& picture) {
  KOBANTO_PROFILE_PHASE("stretch");
  rows_.reset();
  // The copy writes every pixel of the part of rect inside the bitmap, unless the picture has none.
  const bool coversAll = rect.left <= 0 && rect.top <= 0 && rect.right >= bitmap_.Width() &&
                         rect.bottom >= bitmap_.Height() && !picture.Empty();
  // White is painted only where the copy would leave pixels unwritten.
  if (!coversAll) PaintWhite();
  StretchCopy(bitmap_, rect, picture, ChooseStretchMode(display_.depth, PictureDepth(picture)),
              DisplayColourCount(display_.depth));
  whitePending_ = false;
}

}  // namespace kobanto
