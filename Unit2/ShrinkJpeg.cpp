#include "Unit2/ShrinkJpeg.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "Unit2/IntermediatePicture.h"
#include "Unit2/SizeRule.h"
#include "codec/JpegImage.h"
#include "platform/FileIo.h"
#include "platform/Profile.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"

namespace kobanto {
namespace {

using settings::Reader;

// The objects of one shrink. Members are destroyed in the reverse order of their declaration, so
// whichever way the shrink ends they are released in a fixed order: the intermediate picture first
// (if it was made), then the source picture, the output picture and the settings accessor; a share
// of a batch's memory budget is given back last.
struct ShrinkObjects {
  std::optional<MemoryBudget::Hold> memory;
  std::optional<settings::TIniFile> ini;
  std::optional<TJPEGImage> output;
  std::optional<TJPEGImage> source;
  std::optional<IntermediatePicture> intermediate;
};

// Everything of a shrink up to the output picture's taking over the shrunk picture. With a
// budget, the picture's working memory is taken from it once the target size is known, before
// the intermediate picture is made.
void DrawShrunk(ShrinkObjects& objects, const std::string& source, const ShrinkContext& context,
                MemoryBudget* budget) {
  TJPEGImage& sourcePicture = objects.source.emplace(context.display.Decode());
  TJPEGImage& outputPicture = objects.output.emplace(context.display.Decode());
  const settings::TIniFile& ini =
      objects.ini.emplace(settings::SettingsPath(context.exeFolder, settings::kReadName));

  // Only the low 8 bits of the quality reach the encoder (300 becomes 44, -1 becomes 255).
  const std::int32_t quality = ini.Read(settings::kQuality, Reader::kConversion);
  outputPicture.SetCompressionQuality(static_cast<std::uint8_t>(quality & 0xFF));
  std::int32_t width = ini.Read(settings::kWidth, Reader::kConversion);
  std::int32_t height = ini.Read(settings::kHeight, Reader::kConversion);

  sourcePicture.LoadFromFile(source);
  IntermediatePicture& intermediate = objects.intermediate.emplace(context.display);

  if (ini.Read(settings::kPercentMode, Reader::kConversion)) {
    width =
        PercentOf(sourcePicture.Width(), ini.Read(settings::kPercentValue, Reader::kConversion));
    height =
        PercentOf(sourcePicture.Height(), ini.Read(settings::kPercentValue, Reader::kConversion));
  }

  if (budget) {
    const auto& data = sourcePicture.CompressedData();
    const std::uint64_t bytes = ShrinkWorkingBytes(
        data ? data->size() : 0, sourcePicture.Width(), sourcePicture.Height(),
        sourcePicture.Components(), sourcePicture.Progressive(), width, height, context.display);
    objects.memory.emplace(*budget, bytes);
  }

  // The intermediate picture is sized (and an impossible size refused) before the source is
  // decoded; the draw decodes it at full size even when the target is empty.
  intermediate.SetWidth(width);
  intermediate.SetHeight(height);
  sourcePicture.DrawOnce(intermediate, Rect{0, 0, width, height});

  // The intermediate picture is released right after: the output picture takes its pixels rather
  // than a copy of them.
  outputPicture.Assign(intermediate.TakePicture());
}

}  // namespace

void ShrinkJpeg(const std::string& source, const std::string& output,
                const ShrinkContext& context) {
  KOBANTO_PROFILE_PHASE("shrink");
  ShrinkObjects objects;
  DrawShrunk(objects, source, context, nullptr);
  objects.output->SaveToFile(output);
}

PreparedShrink PreparedShrink::Prepare(const std::string& source, const ShrinkContext& context,
                                       MemoryBudget& budget) noexcept {
  KOBANTO_PROFILE_PHASE("shrink");
  PreparedShrink prepared;
  try {
    ShrinkObjects objects;
    DrawShrunk(objects, source, context, &budget);
    try {
      objects.output->Compress();
      prepared.bytes_ = *objects.output->CompressedData();
    } catch (...) {
      prepared.encodeError_ = std::current_exception();
    }
  } catch (...) {
    prepared.beforeOutput_ = std::current_exception();
  }
  return prepared;
}

void PreparedShrink::Commit(const std::string& output) const {
  if (beforeOutput_) std::rethrow_exception(beforeOutput_);
  KOBANTO_PROFILE_PHASE("save");
  OutputFile file = OutputFile::Create(output);
  if (encodeError_) std::rethrow_exception(encodeError_);
  file.WriteAll(bytes_);
}

std::uint64_t ShrinkWorkingBytes(std::uint64_t fileBytes, int width, int height, int components,
                                 bool progressive, int targetWidth, int targetHeight,
                                 DisplayFormat display) {
  const std::uint64_t pixels =
      std::uint64_t(std::max(width, 0)) * std::uint64_t(std::max(height, 0));
  const std::uint64_t target =
      std::uint64_t(std::max(targetWidth, 0)) * std::uint64_t(std::max(targetHeight, 0));
  std::uint64_t bytes = fileBytes + target * 3 * 3;
  // Rows go straight into the shrunk picture only for 24-bit decoding; else the whole picture
  // is held, and a two-pass quantizer keeps a whole-picture buffer of its own besides.
  const bool banded = display.depth > 8 && components >= 3;
  bytes += banded ? std::uint64_t(std::max(width, 0)) * 3 * 16 * 2 : pixels * 4;
  // A progressive picture's coefficients are all held while it is decoded: two bytes each, one
  // per pixel and component at most.
  if (progressive) bytes += pixels * 2 * static_cast<std::uint64_t>(std::max(components, 1));
  return bytes;
}

}  // namespace kobanto
