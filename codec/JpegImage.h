#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codec/JpegDecode.h"
#include "platform/Bitmap.h"
#include "platform/Display.h"
#include "platform/LargeBlocks.h"

namespace kobanto {

// A rectangle on a canvas, from (left, top) up to but not including (right, bottom).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A drawing surface a picture can be stretched into: the intermediate picture's canvas.
class Canvas {
 public:
  virtual ~Canvas() = default;
  // Copies picture, stretched, into rect.
  virtual void StretchDraw(const Rect& rect, const Bitmap& picture) = 0;
  // Starts a copy of a 24-bit picture of width x height into rect that is handed over a band of
  // rows at a time, top to bottom, and gives the sink that takes them; nullptr when the canvas
  // needs the whole picture at once. The sink lives until the next call on the canvas.
  virtual jpeg::RowSink* BeginRows(const Rect& /*rect*/, int /*width*/, int /*height*/) {
    return nullptr;
  }
};

// One JPEG picture: the compressed bytes of a file and, once drawn, its decoded picture.
// States: Empty, Loaded, Decoded, Taken over, Encoded.
class TJPEGImage {
 public:
  // A new picture: no compressed data, no decoded picture, quality 90. The decode depth is the
  // program's, fixed at start.
  explicit TJPEGImage(DecodeDepth depth);
  ~TJPEGImage();
  TJPEGImage(const TJPEGImage&) = delete;
  TJPEGImage& operator=(const TJPEGImage&) = delete;

  void SetCompressionQuality(std::uint8_t quality) { quality_ = quality; }
  std::uint8_t CompressionQuality() const { return quality_; }

  // Reads the whole file into memory and its header (for width and height); no pixel is decoded.
  // Throws EFOpenError, EReadError, EStreamError, EJPEG or EOutOfMemory.
  void LoadFromFile(const std::string& path);

  // The decoded picture's size when there is one, else the header's, else 0.
  int Width() const;
  int Height() const;

  // Decodes the picture if it has not been decoded yet, then has canvas stretch the decoded
  // picture into rect. Throws EJPEG, EOutOfMemory or EOutOfResources.
  void Draw(Canvas& canvas, const Rect& rect);

  // Draws like Draw, with the same errors, for a picture that is drawn once and then released:
  // when the canvas can take the rows as they are decoded, the decoded picture is never held.
  void DrawOnce(Canvas& canvas, const Rect& rect);

  // Encodes the picture now when it has no compressed data, as SaveToFile would, so that the file
  // can be written later. Throws EJPEG or EOutOfMemory.
  void Compress();

  // From the header: the colour components and whether the picture is progressive (0 and false
  // before a picture with a header is loaded).
  int Components() const { return imageComponents_; }
  bool Progressive() const { return imageProgressive_; }

  // Drops the compressed data and any decoded picture and keeps picture instead (a copy, or the
  // picture itself when it is handed over).
  void Assign(Bitmap picture);

  // Creates (or truncates) the file, encodes when there is no compressed data, and writes the
  // compressed data in one write. Throws EFCreateError, EJPEG, EOutOfMemory or EWriteError.
  void SaveToFile(const std::string& path);

  // Frees the compressed data and the decoded picture.
  void Release();

  // For tests and the benchmark: the decoded picture, if any, and the compressed data, if any.
  const std::optional<Bitmap>& DecodedPicture() const { return decoded_; }
  const std::optional<Bytes>& CompressedData() const { return data_; }

 private:
  void Decode();
  void Encode();

  DecodeDepth depth_;
  std::uint8_t quality_ = 90;
  std::optional<Bytes> data_;
  std::optional<Bitmap> decoded_;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  int imageComponents_ = 0;
  bool imageProgressive_ = false;
};

}  // namespace kobanto
