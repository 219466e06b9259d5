#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Display.h"

namespace kobanto::jpeg {

struct ImageSize {
  int width = 0;
  int height = 0;
  int components = 0;        // colour components of the frame: 1 grey, 3 colour, 4 CMYK
  bool progressive = false;  // whether the library must hold every coefficient while decoding
};

// The source rows and columns a row sink reads, each in ascending order without repeats.
struct KeptPixels {
  std::vector<int> rows;
  std::vector<int> columns;
};

// Takes a picture's 24-bit RGB rows as they are decoded, a band at a time, from top to bottom.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // rows[0] to rows[count - 1] are the picture's rows first to first + count - 1.
  virtual void TakeRows(int first, const std::uint8_t* const* rows, int count) = 0;
  // The pixels the sink reads, or nullptr when it may read any. With a selection, the decoder may
  // hand over only the kept rows, and in them only the kept columns need hold the picture's pixels.
  virtual const KeptPixels* Kept() const { return nullptr; }
};

// Gives the sink for a picture of width x height that will be decoded into 24-bit rows, or
// nullptr when the whole picture is wanted at once.
using RowSinkFor = std::function<RowSink*(int width, int height)>;

// Reads the markers of a JPEG stream up to its first scan header and returns the frame's size.
// Throws EJPEG (a stream that is not JPEG, a damaged or unsupported header) or EOutOfMemory.
ImageSize ReadImageSize(std::span<const std::uint8_t> data);

// Decodes a JPEG stream at full size: 24-bit RGB, or 8-bit with a palette of at most 236 colours
// when depth is 8 bits or the picture is greyscale. Throws EJPEG, EOutOfMemory, or
// EOutOfResources when the picture is too large to hold.
Bitmap DecodePicture(std::span<const std::uint8_t> data, DecodeDepth depth);

// Decodes like DecodePicture, with the same errors in the same order. When the picture comes out
// in 24 bits and sinkFor gives a sink, its rows go to the sink a band at a time and nothing is
// returned: the full-size picture is never held. Otherwise the whole picture is returned.
std::optional<Bitmap> DecodeIntoSink(std::span<const std::uint8_t> data, DecodeDepth depth,
                                     const RowSinkFor& sinkFor);

}  // namespace kobanto::jpeg
