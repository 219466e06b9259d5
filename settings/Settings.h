#pragma once

#include <cstdint>
#include <string>

#include "settings/SettingsTable.h"

namespace kobanto::settings {

// The eight values of the full write, in the order they are written; a new value holds the
// settings window's defaults, the save folder apart.
struct SettingsValues {
  bool percentMode = kPercentMode.windowDefault;
  bool pixelMode = kPixelMode.windowDefault;
  std::int32_t percentValue = kPercentValue.windowDefault;
  std::int32_t width = kWidth.windowDefault;
  std::int32_t height = kHeight.windowDefault;
  std::int32_t quality = kQuality.windowDefault;
  std::string saveFolder;
  bool attachMail = kAttachMail.windowDefault;
};

// True when the folder can be stored in the settings file and read back as the same text: code
// page 932 holds it exactly, it holds no line end, and its stored form fits in the bytes a reader
// takes.
bool CanStoreSaveFolder(const std::string& folder);

// Writes all eight values into "kobanto.ini" in the executable folder, then flushes. A save folder
// that cannot be stored is refused before anything is written, with EIniFileException
// "保存先フォルダ %s は設定ファイルに保存できません". A value that cannot be written stops the
// full write there with EIniFileException "%s に書き込めません"; earlier keys stay written.
void FullWrite(const std::string& exeFolder, const SettingsValues& values);

}  // namespace kobanto::settings
