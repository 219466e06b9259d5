#include "codec/KeptPixelDecode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kobanto::jpeg {
namespace {

// How the library brings a component plane to the picture's size with fancy upsampling at full
// scale: each way below reproduces one of its upsamplers sample for sample.
enum class Upsampling {
  kFull,       // the plane is the picture's size
  kH2V1Fancy,  // half width: 3/4 of the nearer sample and 1/4 of the further one, across
  kH1V2Fancy,  // half height: the same, down
  kH2V2Fancy,  // half width and height: both, 9/16, 3/16, 3/16, 1/16
  kReplicate,  // other whole factors, and half width with 2 or fewer samples a row: repeated
};

struct Sampling {
  Upsampling way = Upsampling::kFull;
  int across = 1, down = 1;  // the repetition of kReplicate
};

// The library's choice for a component sampled h x v of a picture sampled hMax x vMax at most
// (its upsampler's, with fancy upsampling on); false when the factors are not whole.
bool ChooseSampling(int h, int v, int hMax, int vMax, JDIMENSION width, Sampling& sampling) {
  if (h == hMax && v == vMax) {
    sampling = {Upsampling::kFull, 1, 1};
  } else if (2 * h == hMax && v == vMax) {
    sampling =
        width > 2 ? Sampling{Upsampling::kH2V1Fancy, 2, 1} : Sampling{Upsampling::kReplicate, 2, 1};
  } else if (h == hMax && 2 * v == vMax) {
    sampling = {Upsampling::kH1V2Fancy, 1, 2};
  } else if (2 * h == hMax && 2 * v == vMax) {
    sampling =
        width > 2 ? Sampling{Upsampling::kH2V2Fancy, 2, 2} : Sampling{Upsampling::kReplicate, 2, 2};
  } else if (hMax % h == 0 && vMax % v == 0) {
    sampling = {Upsampling::kReplicate, hMax / h, vMax / v};
  } else {
    return false;
  }
  return true;
}

// The library's YCbCr-to-RGB tables: 16 fractional bits, rounded as it rounds them.
constexpr int kScaleBits = 16;
constexpr std::int32_t kOneHalf = std::int32_t{1} << (kScaleBits - 1);
constexpr std::int32_t Fix(double x) {
  return static_cast<std::int32_t>(x * (std::int32_t{1} << kScaleBits) + 0.5);
}

struct ColourTables {
  std::array<int, 256> crToRed{}, cbToBlue{};
  std::array<std::int32_t, 256> crToGreen{}, cbToGreen{};
};

constexpr ColourTables MakeColourTables() {
  ColourTables t;
  for (int i = 0; i < 256; ++i) {
    const std::int32_t x = i - 128;
    t.crToRed[i] = (Fix(1.40200) * x + kOneHalf) >> kScaleBits;
    t.cbToBlue[i] = (Fix(1.77200) * x + kOneHalf) >> kScaleBits;
    t.crToGreen[i] = -Fix(0.71414) * x;
    t.cbToGreen[i] = -Fix(0.34414) * x + kOneHalf;
  }
  return t;
}

constexpr ColourTables kColour = MakeColourTables();

// The library's range limit: a sum outside 0..255 is held at the nearer end. Sums lie between
// -384 and 639 (a sample plus a chroma term of at most 227 either way).
constexpr int kRangeOffset = 384;
constexpr std::array<std::uint8_t, 1024> MakeRangeLimit() {
  std::array<std::uint8_t, 1024> table{};
  for (int i = 0; i < 1024; ++i) {
    table[i] = static_cast<std::uint8_t>(std::clamp(i - kRangeOffset, 0, 255));
  }
  return table;
}
constexpr std::array<std::uint8_t, 1024> kRangeLimit = MakeRangeLimit();

inline std::uint8_t Limit(int v) { return kRangeLimit[v + kRangeOffset]; }

// One pixel from its luma and chroma samples, as the library converts it.
inline void ToRgb(int luma, int cb, int cr, JSAMPLE* out) {
  out[0] = Limit(luma + kColour.crToRed[cr]);
  out[1] = Limit(luma + ((kColour.cbToGreen[cb] + kColour.crToGreen[cr]) >> kScaleBits));
  out[2] = Limit(luma + kColour.cbToBlue[cb]);
}

// Where one kept column reads its samples when luma is full size and both chroma planes are
// sampled alike (every usual sampling): its luma column (its byte in the row handed over is three
// times that), and its sample in the chroma row that UpsampleRow makes for the picture row.
struct KeptColumn {
  std::uint32_t luma, chroma;
};

// The chroma row a kept row reads, made for the whole width in loops the compiler vectorises (one
// full-width pass costs less than picking a few samples a kept column), with the library's
// arithmetic. For the horizontal fancy ways the even picture columns come first, then the odd ones:
// column x is at x / 2, or at half + x / 2 when odd. The other ways read the plane row itself.
template <Upsampling Way>
const JSAMPLE* UpsampleRow(const JSAMPLE* near, const JSAMPLE* far, int width, int rowBias,
                           std::uint16_t* sums, JSAMPLE* out) {
  const auto n = static_cast<std::size_t>(width);
  if constexpr (Way == Upsampling::kH1V2Fancy) {
    for (std::size_t c = 0; c < n; ++c) {
      out[c] = static_cast<JSAMPLE>((near[c] * 3 + far[c] + rowBias) >> 2);
    }
    return out;
  } else if constexpr (Way == Upsampling::kH2V1Fancy || Way == Upsampling::kH2V2Fancy) {
    // The column sums, with the edge sample repeated on either side: sums[1 + c] for column c.
    for (std::size_t c = 0; c < n; ++c) {
      if constexpr (Way == Upsampling::kH2V2Fancy) {
        sums[1 + c] = static_cast<std::uint16_t>(near[c] * 3 + far[c]);
      } else {
        sums[1 + c] = near[c];
      }
    }
    sums[0] = sums[1];
    sums[n + 1] = sums[n];
    constexpr int even = Way == Upsampling::kH2V2Fancy ? 8 : 1;
    constexpr int odd = Way == Upsampling::kH2V2Fancy ? 7 : 2;
    constexpr int shift = Way == Upsampling::kH2V2Fancy ? 4 : 2;
    const std::uint16_t* here = sums + 1;
    JSAMPLE* odds = out + n;
    for (std::size_t c = 0; c < n; ++c) {
      out[c] = static_cast<JSAMPLE>((here[c] * 3 + here[c - 1] + even) >> shift);
    }
    for (std::size_t c = 0; c < n; ++c) {
      odds[c] = static_cast<JSAMPLE>((here[c] * 3 + here[c + 1] + odd) >> shift);
    }
    return out;
  } else {
    return near;
  }
}

// The library's products of a chroma value c (-128..127) with its 16-bit fractions, in 16-bit
// arithmetic the vectoriser can use: (f * c + 1/2) >> 16 is ((2c * f) >> 16 + 1) >> 1, and the
// factors above one are split into their whole part and a fraction below one half.
constexpr std::int16_t kRedFraction = Fix(1.40200) - (1 << kScaleBits);      // 1.402 = 1 + f
constexpr std::int16_t kBlueFraction = Fix(1.77200) - (2 << kScaleBits);     // 1.772 = 2 + f
constexpr std::int32_t kGreenCb = -Fix(0.34414);                             // whole product
constexpr std::int32_t kGreenCrFraction = (1 << kScaleBits) - Fix(0.71414);  // -0.714 = -1 + f
static_assert(Fix(1.40200) - (1 << kScaleBits) < (1 << 15) &&
              Fix(1.77200) - (2 << kScaleBits) > -(1 << 15));

inline std::int16_t MulHigh(std::int16_t c, std::int16_t fraction) {
  return static_cast<std::int16_t>((std::int32_t{static_cast<std::int16_t>(c * 2)} * fraction) >>
                                   16);
}
inline std::int16_t HalfRounded(std::int16_t v) { return static_cast<std::int16_t>((v + 1) >> 1); }
inline std::uint32_t Clamp(std::int16_t v) {
  return static_cast<std::uint32_t>(std::clamp<std::int16_t>(v, 0, 255));
}

// The samples of a kept row's kept columns side by side, and their pixels.
struct RowScratch {
  explicit RowScratch(std::size_t n) : luma(n), cb(n), cr(n), pixels(n) {}
  std::vector<JSAMPLE> luma, cb, cr;
  std::vector<std::uint32_t> pixels;
};

// One kept row of such a picture, from its luma row and its chroma rows as UpsampleRow made them:
// the kept columns' samples are picked, converted side by side in a loop the compiler vectorises
// (the library's table entries are these products, rounded alike), and put in place.
void ConvertRow(const JSAMPLE* luma, const JSAMPLE* cb, const JSAMPLE* cr,
                const std::vector<KeptColumn>& columns, RowScratch& scratch, JSAMPLE* out) {
  const std::size_t n = columns.size();
  const KeptColumn* const at = columns.data();
  JSAMPLE* const lumas = scratch.luma.data();
  JSAMPLE* const cbs = scratch.cb.data();
  JSAMPLE* const crs = scratch.cr.data();
  std::uint32_t* const pixels = scratch.pixels.data();
  for (std::size_t k = 0; k < n; ++k) {
    const KeptColumn column = at[k];  // read once: the byte stores may alias anything
    lumas[k] = luma[column.luma];
    cbs[k] = cb[column.chroma];
    crs[k] = cr[column.chroma];
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::int16_t y = lumas[k];
    const auto b = static_cast<std::int16_t>(cbs[k] - 128);
    const auto r = static_cast<std::int16_t>(crs[k] - 128);
    const std::int16_t red = y + r + HalfRounded(MulHigh(r, kRedFraction));
    const std::int16_t blue = y + 2 * b + HalfRounded(MulHigh(b, kBlueFraction));
    const auto greenTerm = static_cast<std::int16_t>(
        (std::int32_t{b} * kGreenCb + std::int32_t{r} * kGreenCrFraction + kOneHalf) >> kScaleBits);
    const std::int16_t green = y - r + greenTerm;
    pixels[k] = static_cast<std::uint32_t>(Clamp(red) | Clamp(green) << 8 | Clamp(blue) << 16);
  }
  for (std::size_t k = 0; k < n; ++k) {
    JSAMPLE* const to = out + static_cast<std::size_t>(at[k].luma) * 3;
    if constexpr (std::endian::native == std::endian::little) {
      // One 4-byte store whose fourth byte lands on the next pixel, written after this one (the
      // row has a spare byte at its end).
      std::memcpy(to, &pixels[k], 4);
    } else {
      to[0] = static_cast<JSAMPLE>(pixels[k]), to[1] = static_cast<JSAMPLE>(pixels[k] >> 8);
      to[2] = static_cast<JSAMPLE>(pixels[k] >> 16);
    }
  }
}

// One component: the rows of two iMCU rows (the one just decoded and the one before it, which
// the upsampling's context may still need), and where each kept column reads it.
class Plane {
 public:
  Plane(const jpeg_component_info& component, Sampling sampling, const std::vector<int>& columns)
      : sampling_(sampling),
        width_(static_cast<int>(component.downsampled_width)),
        height_(static_cast<int>(component.downsampled_height)),
        bandRows_(component.v_samp_factor * DCTSIZE),
        stride_(static_cast<std::size_t>(component.width_in_blocks) * DCTSIZE),
        ring_(stride_ * 2 * static_cast<std::size_t>(bandRows_)) {
    for (int half = 0; half < 2; ++half) {
      for (int i = 0; i < bandRows_; ++i) {
        rows_[half].push_back(Row(half * bandRows_ + i));
      }
    }
    near_.reserve(columns.size());
    far_.reserve(columns.size());
    odd_.reserve(columns.size());
    for (int x : columns) {
      const int c = x / sampling_.across;
      near_.push_back(c);
      // The horizontal neighbour of the fancy ways: left for an even column, right for an odd
      // one, the edge sample itself at the plane's edges.
      far_.push_back(x % 2 == 0 ? std::max(c - 1, 0) : std::min(c + 1, width_ - 1));
      odd_.push_back(static_cast<std::uint8_t>(x % 2));
    }
  }

  // The row pointers the library fills with iMCU row number band.
  JSAMPARRAY BandRows(JDIMENSION band) { return rows_[band % 2].data(); }

  // The plane rows that picture row y reads: the nearer one and the vertical neighbour of the
  // fancy ways, which is above for an even row, below for an odd one, the edge row at the plane's
  // top and bottom.
  int NearRow(int y) const { return y / sampling_.down; }
  int FarRow(int y) const {
    const int r = NearRow(y);
    if (!Vertical()) return r;
    return y % 2 == 0 ? std::max(r - 1, 0) : std::min(r + 1, height_ - 1);
  }
  // Whether row y can be computed once iMCU rows up to band have been decoded.
  bool Ready(int y, JDIMENSION band) const {
    return std::max(NearRow(y), FarRow(y)) < static_cast<int>((band + 1) * bandRows_);
  }

  Upsampling Way() const { return sampling_.way; }
  bool SampledLike(const Plane& other) const {
    return sampling_.way == other.sampling_.way && sampling_.across == other.sampling_.across &&
           sampling_.down == other.sampling_.down && width_ == other.width_ &&
           height_ == other.height_;
  }
  const JSAMPLE* NearRowOf(int y) const { return Row(NearRow(y)); }
  const JSAMPLE* FarRowOf(int y) const { return Row(FarRow(y)); }
  int NearColumn(std::size_t k) const { return near_[k]; }

  // The component's value at picture row y in every kept column.
  void Sample(int y, std::vector<int>& out) const {
    const JSAMPLE* near = Row(NearRow(y));
    const JSAMPLE* far = Row(FarRow(y));
    const std::size_t n = near_.size();
    out.resize(n);
    switch (sampling_.way) {
      case Upsampling::kFull:
      case Upsampling::kReplicate:
        for (std::size_t k = 0; k < n; ++k) out[k] = near[near_[k]];
        break;
      case Upsampling::kH2V1Fancy:
        for (std::size_t k = 0; k < n; ++k) {
          out[k] = (near[near_[k]] * 3 + near[far_[k]] + Bias(k, 1, 2)) >> 2;
        }
        break;
      case Upsampling::kH1V2Fancy: {
        const int bias = y % 2 == 0 ? 1 : 2;
        for (std::size_t k = 0; k < n; ++k)
          out[k] = (near[near_[k]] * 3 + far[near_[k]] + bias) >> 2;
        break;
      }
      case Upsampling::kH2V2Fancy:
        for (std::size_t k = 0; k < n; ++k) {
          const int nearSum = near[near_[k]] * 3 + far[near_[k]];
          const int farSum = near[far_[k]] * 3 + far[far_[k]];
          out[k] = (nearSum * 3 + farSum + Bias(k, 8, 7)) >> 4;
        }
        break;
    }
  }

 private:
  bool Vertical() const {
    return sampling_.way == Upsampling::kH1V2Fancy || sampling_.way == Upsampling::kH2V2Fancy;
  }
  JSAMPROW Row(int r) const {
    return const_cast<JSAMPLE*>(&ring_[static_cast<std::size_t>(r % (2 * bandRows_)) * stride_]);
  }
  // The rounding of kept column k, which differs between even and odd picture columns.
  int Bias(std::size_t k, int even, int odd) const { return odd_[k] ? odd : even; }

  Sampling sampling_;
  int width_, height_, bandRows_;
  std::size_t stride_;
  std::vector<JSAMPLE> ring_;
  std::array<std::vector<JSAMPROW>, 2> rows_;
  std::vector<int> near_, far_;
  std::vector<std::uint8_t> odd_;
};

}  // namespace

bool CanDecodeKeptPixels(const jpeg_decompress_struct& cinfo) {
  if (cinfo.num_components != 3 || cinfo.jpeg_color_space != JCS_YCbCr ||
      cinfo.out_color_space != JCS_RGB || cinfo.quantize_colors || cinfo.progressive_mode ||
      cinfo.arith_code || cinfo.scale_num != cinfo.scale_denom || !cinfo.do_fancy_upsampling ||
      cinfo.min_DCT_scaled_size != DCTSIZE || cinfo.raw_data_out) {
    return false;
  }
  for (int c = 0; c < 3; ++c) {
    const jpeg_component_info& component = cinfo.comp_info[c];
    Sampling sampling;
    if (component.DCT_scaled_size != DCTSIZE ||
        !ChooseSampling(component.h_samp_factor, component.v_samp_factor, cinfo.max_h_samp_factor,
                        cinfo.max_v_samp_factor, component.downsampled_width, sampling)) {
      return false;
    }
  }
  return true;
}

void DecodeKeptPixels(Decompressor& decompressor, RowSink& sink, const KeptPixels& kept) {
  jpeg_decompress_struct& cinfo = decompressor.Get();
  cinfo.raw_data_out = TRUE;
  decompressor.Call([&] { jpeg_start_decompress(&cinfo); });

  std::vector<Plane> planes;
  planes.reserve(3);
  for (int c = 0; c < 3; ++c) {
    const jpeg_component_info& component = cinfo.comp_info[c];
    Sampling sampling;
    ChooseSampling(component.h_samp_factor, component.v_samp_factor, cinfo.max_h_samp_factor,
                   cinfo.max_v_samp_factor, component.downsampled_width, sampling);
    planes.emplace_back(component, sampling, kept.columns);
  }
  // One spare byte for the 4-byte store of the row's last pixel.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(cinfo.output_width) * 3 + 1);
  std::array<std::vector<int>, 3> values;
  const JSAMPROW rowPointer = row.data();

  // The usual samplings take one loop over the kept columns; others sample each plane apart.
  const bool usual = planes[0].Way() == Upsampling::kFull && planes[1].SampledLike(planes[2]);
  std::vector<KeptColumn> columns;
  // The chroma rows UpsampleRow makes, and its column sums.
  const int chromaWidth = static_cast<int>(cinfo.comp_info[1].downsampled_width);
  std::vector<std::uint16_t> sums;
  std::array<std::vector<JSAMPLE>, 2> upsampled;
  RowScratch scratch(usual ? kept.columns.size() : 0);
  if (usual) {
    const Upsampling way = planes[1].Way();
    const bool split = way == Upsampling::kH2V1Fancy || way == Upsampling::kH2V2Fancy;
    sums.resize(static_cast<std::size_t>(chromaWidth) + 2);
    for (auto& buffer : upsampled) buffer.resize(static_cast<std::size_t>(chromaWidth) * 2);
    columns.reserve(kept.columns.size());
    for (std::size_t k = 0; k < kept.columns.size(); ++k) {
      const auto x = static_cast<std::uint32_t>(kept.columns[k]);
      const auto half = static_cast<std::uint32_t>(chromaWidth);
      const std::uint32_t chroma =
          split ? (x % 2) * half + x / 2 : static_cast<std::uint32_t>(planes[1].NearColumn(k));
      columns.push_back({x, chroma});
    }
  }

  auto emit = [&](int y) {
    if (usual) {
      const Plane &cb = planes[1], &cr = planes[2];
      const int rowBias = y % 2 == 0 ? 1 : 2;
      auto convert = [&]<Upsampling Way>() {
        const JSAMPLE* cbRow = UpsampleRow<Way>(cb.NearRowOf(y), cb.FarRowOf(y), chromaWidth,
                                                rowBias, sums.data(), upsampled[0].data());
        const JSAMPLE* crRow = UpsampleRow<Way>(cr.NearRowOf(y), cr.FarRowOf(y), chromaWidth,
                                                rowBias, sums.data(), upsampled[1].data());
        ConvertRow(planes[0].NearRowOf(y), cbRow, crRow, columns, scratch, row.data());
      };
      switch (cb.Way()) {
        case Upsampling::kH2V1Fancy:
          convert.operator()<Upsampling::kH2V1Fancy>();
          break;
        case Upsampling::kH1V2Fancy:
          convert.operator()<Upsampling::kH1V2Fancy>();
          break;
        case Upsampling::kH2V2Fancy:
          convert.operator()<Upsampling::kH2V2Fancy>();
          break;
        default:
          convert.operator()<Upsampling::kFull>();
          break;
      }
    } else {
      for (int c = 0; c < 3; ++c) planes[c].Sample(y, values[c]);
      for (std::size_t k = 0; k < kept.columns.size(); ++k) {
        ToRgb(values[0][k], values[1][k], values[2][k],
              &row[static_cast<std::size_t>(kept.columns[k]) * 3]);
      }
    }
    sink.TakeRows(y, &rowPointer, 1);
  };

  std::size_t next = 0;
  const JDIMENSION bandHeight = cinfo.max_v_samp_factor * DCTSIZE;
  for (JDIMENSION band = 0; cinfo.output_scanline < cinfo.output_height; ++band) {
    std::array<JSAMPARRAY, 3> data{planes[0].BandRows(band), planes[1].BandRows(band),
                                   planes[2].BandRows(band)};
    JDIMENSION got = 0;
    decompressor.Call([&] { got = jpeg_read_raw_data(&cinfo, data.data(), bandHeight); });
    if (got == 0) break;  // cannot happen with a memory source; the finish then reports it
    const bool last = cinfo.output_scanline >= cinfo.output_height;
    for (; next < kept.rows.size(); ++next) {
      const int y = kept.rows[next];
      const bool ready = last || std::all_of(planes.begin(), planes.end(),
                                             [&](const Plane& p) { return p.Ready(y, band); });
      if (!ready) break;
      emit(y);
    }
  }
  decompressor.Call([&] { jpeg_finish_decompress(&cinfo); });
}

}  // namespace kobanto::jpeg
