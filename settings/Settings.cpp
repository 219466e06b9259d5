/*
 * Decides whether a save folder can be stored, and writes all eight settings in table order
 * through one accessor. FullWrite checks the folder before opening the file, so a folder that
 * cannot be stored leaves the file untouched.
 */
#include "settings/Settings.h"

#include "platform/Errors.h"
#include "platform/PrivateProfile.h"
#include "platform/Text.h"
#include "settings/IniFile.h"

namespace kobanto::settings {

bool CanStoreSaveFolder(const std::string& folder) {
  // CR or LF anywhere refuses the folder before any conversion is tried.
  if (folder.find_first_of("\r\n") != std::string::npos) return false;
  // A longer folder would come back cut short and name another folder.
  auto stored = SettingsTextFromHost(folder);
  return stored && stored->size() <= kMaxProfileValueBytes;
}

void FullWrite(const std::string& exeFolder, const SettingsValues& values) {
  if (!CanStoreSaveFolder(values.saveFolder)) {
    throw EIniFileException(MessageText(msg::kSaveFolderNotStorable, values.saveFolder));
  }
  TIniFile ini(SettingsPath(exeFolder, kWriteName));
  ini.WriteBool(kPercentMode.section, kPercentMode.key, values.percentMode);
  ini.WriteBool(kPixelMode.section, kPixelMode.key, values.pixelMode);
  ini.WriteInteger(kPercentValue.section, kPercentValue.key, values.percentValue);
  ini.WriteInteger(kWidth.section, kWidth.key, values.width);
  ini.WriteInteger(kHeight.section, kHeight.key, values.height);
  ini.WriteInteger(kQuality.section, kQuality.key, values.quality);
  ini.WriteString(kSaveFolder.section, kSaveFolder.key, values.saveFolder);
  ini.WriteBool(kAttachMail.section, kAttachMail.key, values.attachMail);
  // Reached only when all eight writes succeeded; a throwing write skips the flush.
  ini.UpdateFile();
}

}  // namespace kobanto::settings
