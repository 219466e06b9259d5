#pragma once

#include "codec/JpegDecode.h"
#include "codec/JpegObjects.h"

namespace kobanto::jpeg {

// Whether DecodeKeptPixels gives exactly the pixels the whole decode gives for this picture, whose
// header has been read and whose output size has been calculated: a sequential three-component
// YCbCr picture decoded to RGB at full size, with sampling factors the library upsamples by whole
// factors. Other pictures (greyscale, CMYK, stored as RGB, progressive, quantized) take the whole
// decode.
bool CanDecodeKeptPixels(const jpeg_decompress_struct& cinfo);

// Decodes such a picture as the library's component planes, after the inverse transform and before
// upsampling, and computes the fancy-upsampled chroma and the YCbCr-to-RGB conversion only at the
// kept rows and columns, with the library's arithmetic. Each kept row goes to the sink alone, in
// order, with the kept columns filled. Starts and finishes the decompression; library errors are
// thrown as by Decompressor::Call.
void DecodeKeptPixels(Decompressor& decompressor, RowSink& sink, const KeptPixels& kept);

}  // namespace kobanto::jpeg
