/*
 * Builds test JPEG streams from a JpegRecipe with libjpeg, transcodes them losslessly to
 * progressive form, walks their header segments and decodes them back to RGB. Each libjpeg session
 * sends its errors through ThrowingErrors, so a library failure becomes a std::runtime_error. The
 * caller's catch block then destroys the session before rethrowing. Encoded output lands in a
 * MemDest buffer filled by libjpeg, which is copied into a vector only after the compress object
 * is destroyed.
 */
#include "tests/support/JpegMaker.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include <stdexcept>

#include "tests/support/TempDir.h"

namespace kobanto::test {
namespace {

// Replaces libjpeg's standard error exit with a throw carrying the library's formatted message, so
// a failure unwinds into the caller's try block instead of returning into libjpeg.
struct ThrowingErrors {
  jpeg_error_mgr mgr;
  static void Exit(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    throw std::runtime_error(text);
  }
};

// Red rises across x and green down y from 0 to 255, and blue follows x + y up to 127. Each
// divisor falls back to 1 for a one-pixel side. For w = 16, x = 15 gives 15 * 255 / 15 = 255.
Rgb Gradient(int x, int y, int w, int h) {
  return {static_cast<std::uint8_t>(x * 255 / (w > 1 ? w - 1 : 1)),
          static_cast<std::uint8_t>(y * 255 / (h > 1 ? h - 1 : 1)),
          static_cast<std::uint8_t>((x + y) * 127 / (w + h > 2 ? w + h - 2 : 1))};
}

// Sets only the input layout that FillRow fills. CMYK and YCCK both take four CMYK samples, since
// the YCCK transform is chosen later by jpeg_set_colorspace.
void SetColourModel(jpeg_compress_struct& cinfo, const JpegRecipe& recipe) {
  if (recipe.cmyk || recipe.ycck) {
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
  } else if (recipe.unknownComponents > 0) {
    cinfo.input_components = recipe.unknownComponents;
    cinfo.in_color_space = JCS_UNKNOWN;
  } else {
    cinfo.input_components = recipe.grayscale ? 1 : 3;
    cinfo.in_color_space = recipe.grayscale ? JCS_GRAYSCALE : JCS_RGB;
  }
}

// With four channels and an ink function, the samples are copied as given. Otherwise three
// channels get the RGB colour, and any other count repeats red in every channel; that covers
// greyscale, unknown components and CMYK without ink.
void FillRow(const JpegRecipe& recipe, int y, int channels, std::vector<JSAMPLE>& row) {
  for (int x = 0; x < recipe.width; ++x) {
    JSAMPLE* p = &row[static_cast<std::size_t>(x) * channels];
    if (channels == 4 && recipe.ink) {
      auto ink = recipe.ink(x, y);
      for (int c = 0; c < 4; ++c) p[c] = ink[c];
      continue;
    }
    Rgb c = recipe.pixel ? recipe.pixel(x, y) : Gradient(x, y, recipe.width, recipe.height);
    if (channels == 3) {
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    } else {
      for (int i = 0; i < channels; ++i) p[i] = c.r;
    }
  }
}

// Owns a buffer that jpeg_mem_dest allocated.
struct MemDest {
  // libjpeg sets buffer and size as it writes; the destructor frees buffer on every path,
  // including a throw part way through compression.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  ~MemDest() { std::free(buffer); }
  std::vector<std::uint8_t> Bytes() const { return {buffer, buffer + size}; }
};

}  // namespace

// Red and green come from a hash of x, y and seed, so neighbouring pixels are unrelated and
// compress poorly; blue is x + y cut to a byte.
JpegRecipe NoisyRecipe(int width, int height, std::uint32_t seed) {
  JpegRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.quality = 95;
  recipe.pixel = [seed](int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                      static_cast<std::uint32_t>(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    return Rgb{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8),
               static_cast<std::uint8_t>(x + y)};
  };
  return recipe;
}

std::vector<std::uint8_t> MakeJpeg(const JpegRecipe& recipe) {
  jpeg_compress_struct cinfo{};
  ThrowingErrors errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = &ThrowingErrors::Exit;
  MemDest dest;
  // Created before the try block so that the catch can always destroy it.
  jpeg_create_compress(&cinfo);
  try {
    jpeg_mem_dest(&cinfo, &dest.buffer, &dest.size);
    cinfo.image_width = static_cast<JDIMENSION>(recipe.width);
    cinfo.image_height = static_cast<JDIMENSION>(recipe.height);
    // The input colour space must be set before jpeg_set_defaults, which derives the stored colour
    // space and component tables from it. The recipe flags below then override those defaults.
    SetColourModel(cinfo, recipe);
    jpeg_set_defaults(&cinfo);
    if (recipe.storeAsRgb) jpeg_set_colorspace(&cinfo, JCS_RGB);
    if (recipe.ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    // jpeg_set_defaults asks for an Adobe marker on CMYK; clearing the flag gives a CMYK stream
    // without one.
    if (recipe.cmyk && !recipe.adobeMarker) cinfo.write_Adobe_marker = FALSE;
    // TRUE keeps quantisation values within the baseline range 1..255.
    jpeg_set_quality(&cinfo, recipe.quality, TRUE);
    // Pairs beyond the stream's component count are ignored, so a three-pair list on a greyscale
    // recipe sets only the first component.
    for (std::size_t c = 0; c < recipe.sampling.size() && c < std::size_t(cinfo.num_components);
         ++c) {
      cinfo.comp_info[c].h_samp_factor = recipe.sampling[c].first;
      cinfo.comp_info[c].v_samp_factor = recipe.sampling[c].second;
    }
    // Counted in MCUs; 0 writes no restart markers.
    cinfo.restart_interval = static_cast<unsigned int>(recipe.restartInterval);
    if (recipe.progressive) jpeg_simple_progression(&cinfo);
    if (recipe.arithmetic) cinfo.arith_code = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    const int channels = cinfo.input_components;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(recipe.width) * channels);
    // Each pass writes one row from a single reused buffer, and next_scanline advances with every
    // write.
    while (cinfo.next_scanline < cinfo.image_height) {
      FillRow(recipe, static_cast<int>(cinfo.next_scanline), channels, row);
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
  } catch (...) {
    jpeg_destroy_compress(&cinfo);
    throw;
  }
  jpeg_destroy_compress(&cinfo);
  // The bytes are copied out after the destroy; dest frees the library's buffer when the function
  // returns.
  return dest.Bytes();
}

void WriteJpeg(const std::string& path, const JpegRecipe& recipe) {
  WriteBytes(path, MakeJpeg(recipe));
}

// Reads the quantised DCT coefficients without decoding pixels and writes them again under a
// progressive scan script.
std::vector<std::uint8_t> ToProgressive(const std::vector<std::uint8_t>& jpeg) {
  jpeg_decompress_struct in{};
  jpeg_compress_struct out{};
  ThrowingErrors inErrors{}, outErrors{};
  in.err = jpeg_std_error(&inErrors.mgr);
  inErrors.mgr.error_exit = &ThrowingErrors::Exit;
  out.err = jpeg_std_error(&outErrors.mgr);
  outErrors.mgr.error_exit = &ThrowingErrors::Exit;
  MemDest dest;
  jpeg_create_decompress(&in);
  jpeg_create_compress(&out);
  try {
    jpeg_mem_src(&in, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&in);
    // jpeg_copy_critical_parameters resets the scan script to defaults, so the progression must be
    // set after it.
    jpeg_copy_critical_parameters(&in, &out);
    jpeg_simple_progression(&out);
    jpeg_mem_dest(&out, &dest.buffer, &dest.size);
    jpeg_write_coefficients(&out, coefficients);
    jpeg_finish_compress(&out);
    // in is finished only after out, because the coefficient arrays belong to in and are read
    // while out writes.
    jpeg_finish_decompress(&in);
  } catch (...) {
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
    throw;
  }
  jpeg_destroy_compress(&out);
  jpeg_destroy_decompress(&in);
  return dest.Bytes();
}

// Steps from marker to marker by each segment's length field. SOI (0xD8) has no length, so the
// next marker starts 2 bytes on. Every other length counts its own two bytes but not the marker,
// so the step is 2 + length. For example, FF E0 00 10 at offset 2 puts the next marker at 2 + 2 +
// 16 = 20.
std::vector<JpegSegment> HeaderSegments(const std::vector<std::uint8_t>& jpeg) {
  std::vector<JpegSegment> segments;
  std::size_t at = 0;
  while (at + 1 < jpeg.size()) {
    if (jpeg[at] != 0xFF) throw std::runtime_error("no marker at " + std::to_string(at));
    JpegSegment segment{at, jpeg[at + 1], 0};
    if (segment.marker != 0xD8) {
      // The two length bytes at at + 2 and at + 3 must both lie inside the stream.
      if (at + 3 >= jpeg.size()) throw std::runtime_error("segment cut short");
      segment.length = (std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3];
    }
    segments.push_back(segment);
    // The walk ends at the first SOS, so entropy-coded data is never parsed as markers.
    if (segment.marker == 0xDA) return segments;
    at += 2 + segment.length;
  }
  throw std::runtime_error("no scan header");
}

// Only the header up to the first SOS is searched, so a marker that appears only after it is
// reported as missing.
JpegSegment FindSegment(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker) {
  for (const JpegSegment& segment : HeaderSegments(jpeg)) {
    if (segment.marker == marker) return segment;
  }
  throw std::runtime_error("no such segment");
}

DecodedImage DecodeJpeg(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct cinfo{};
  ThrowingErrors errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = &ThrowingErrors::Exit;
  jpeg_create_decompress(&cinfo);
  DecodedImage image;
  try {
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Taken before out_color_space asks for RGB, so a greyscale stream reports 1 while still
    // filling three bytes per pixel.
    image.components = cinfo.num_components;
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // Output dimensions are valid only after jpeg_start_decompress.
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
      // Points libjpeg straight at the next row of rgb, which is output_scanline * width * 3 bytes
      // in.
      JSAMPROW rows[1] = {
          &image.rgb[static_cast<std::size_t>(cinfo.output_scanline) * image.width * 3]};
      jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
  } catch (...) {
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  jpeg_destroy_decompress(&cinfo);
  return image;
}

}  // namespace kobanto::test
