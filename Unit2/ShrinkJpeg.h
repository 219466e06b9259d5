#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "Unit2/MemoryBudget.h"
#include "platform/Display.h"
#include "platform/LargeBlocks.h"

namespace kobanto {

// What shrinking learns from the program: where the settings file is and the display's format.
struct ShrinkContext {
  std::string exeFolder;
  DisplayFormat display;
};

// Writes a resized copy of the JPEG file source to output, at the size and quality the settings
// file holds at this moment (read anew for every picture). A target width or height of 0 writes
// an empty file. Every failure passes to the caller after everything made here is released; the
// output file is touched only once the picture is ready to be encoded.
void ShrinkJpeg(const std::string& source, const std::string& output, const ShrinkContext& context);

// A shrink done ahead of its turn in a batch: everything ShrinkJpeg does before it touches the
// output file, and the encoding into memory. Its effect on the output file is left to Commit, so
// that the batch can make those effects in argument order.
class PreparedShrink {
 public:
  // Reads the settings, loads and draws the picture and encodes it, in ShrinkJpeg's order, taking
  // its estimated working memory from budget before anything large is made. Never throws: an error
  // is kept for Commit.
  static PreparedShrink Prepare(const std::string& source, const ShrinkContext& context,
                                MemoryBudget& budget) noexcept;

  // The output file as ShrinkJpeg leaves it, with the same error: untouched after an error before
  // the output (loading, decoding, sizing); created or truncated, then the encoding error, which
  // leaves it empty; else created and written.
  void Commit(const std::string& output) const;

 private:
  std::exception_ptr beforeOutput_;
  std::exception_ptr encodeError_;
  Bytes bytes_;
};

// The working memory a shrink is counted with: the source file, the picture's decoded rows or
// whole picture and the decoder's buffers, and three copies of the shrunk picture (the
// intermediate picture, the output picture's copy and the encoder's 24-bit copy).
std::uint64_t ShrinkWorkingBytes(std::uint64_t fileBytes, int width, int height, int components,
                                 bool progressive, int targetWidth, int targetHeight,
                                 DisplayFormat display);

}  // namespace kobanto
