#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "codec/JpegImage.h"
#include "platform/Bitmap.h"

namespace kobanto {

// How a picture is stretched into the intermediate picture.
enum class StretchMode {
  kColorOnColor = 3,  // nearest neighbour: every pixel a copy of one source pixel
  kHalftone = 4,      // the average of the covered source block, diffused onto a palette
};

// Nearest neighbour unless the display has 8 bits per pixel or fewer and fewer than the picture.
StretchMode ChooseStretchMode(int displayDepth, int pictureDepth);

// The depth a picture counts with for that choice: 8 for a palette picture, 24 otherwise.
int PictureDepth(const Bitmap& picture);

// Copies the whole of source, stretched, into rect of destination; the part of rect outside the
// destination is left out. Colours are converted to the destination's format: reduced to 5 or 6
// bits a channel, or, for a palette destination, mapped onto its palette. In nearest-neighbour mode
// a palette source's colours are added to a palette destination's palette while it has fewer than
// paletteCapacity entries (the colours a palette display can show at once), and otherwise take the
// nearest entry. A halftone copy never changes the destination's palette.
void StretchCopy(Bitmap& destination, const Rect& rect, const Bitmap& source, StretchMode mode,
                 std::size_t paletteCapacity = 256);

// The nearest-neighbour copy of a 24-bit picture of sourceWidth x sourceHeight into rect of
// destination, fed the picture's rows a band at a time from top to bottom: each destination row is
// written as soon as the source row it copies arrives, with the pixels StretchCopy would give.
class NearestRowCopy : public jpeg::RowSink {
 public:
  NearestRowCopy(Bitmap& destination, const Rect& rect, int sourceWidth, int sourceHeight);
  ~NearestRowCopy() override;
  NearestRowCopy(const NearestRowCopy&) = delete;
  NearestRowCopy& operator=(const NearestRowCopy&) = delete;

  void TakeRows(int first, const std::uint8_t* const* rows, int count) override;
  // The source rows and columns the copy reads; nullptr when it writes nothing.
  const jpeg::KeptPixels* Kept() const override { return empty_ ? nullptr : &kept_; }

 private:
  struct RowCopier;

  Bitmap& destination_;
  int sourceHeight_;
  bool empty_ = true;
  long long rowOrigin_ = 0, rowLength_ = 0;
  int nextRow_ = 0, lastRow_ = 0, firstColumn_ = 0;
  std::unique_ptr<RowCopier> copier_;
  jpeg::KeptPixels kept_;
};

}  // namespace kobanto
