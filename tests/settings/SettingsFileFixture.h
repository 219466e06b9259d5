#pragma once

// The settings file as the full write makes it: the names as code page 932 bytes, the lines of a
// new file, and a temporary executable folder to write it in.

#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsTable.h"
#include "tests/support/TempDir.h"

namespace kobanto::settings::file_format {

// The section and key names as code page 932 bytes.
const std::string kImage = "\x8F\x6B\x8F\xAC\x8C\xE3\x89\xE6\x91\x9C";
const std::string kOptions = "\x90\xDD\x92\xE8";
const std::string kPercentMode = "\x81\x93\x8E\x77\x92\xE8";
const std::string kPixelMode = "\x50\x69\x78\x65\x6C\x8E\x77\x92\xE8";
const std::string kPercentValue = "\x81\x93\x8E\x77\x92\xE8\x92\x6C";
const std::string kWidth = "\x95\x9D";
const std::string kHeight = "\x8D\x82\x82\xB3";
const std::string kQuality = "\x88\xB3\x8F\x6B\x97\xA6";
const std::string kSaveFolder = "\x95\xDB\x91\xB6\x90\xE6\x83\x74\x83\x48\x83\x8B\x83\x5F";
const std::string kAttachMail = "\x83\x81\x81\x5B\x83\x8B\x82\xC9\x93\x59\x95\x74";

// The lines of a newly created file, in the order they are written.
const std::vector<std::string> kNewFileLines = {
    "[" + kImage + "]\r\n",   kPercentMode + "=1\r\n",
    kPixelMode + "=0\r\n",    kPercentValue + "=30\r\n",
    kWidth + "=480\r\n",      kHeight + "=360\r\n",
    kQuality + "=55\r\n",     kSaveFolder + "=C:\\My Documents\r\n",
    "[" + kOptions + "]\r\n", kAttachMail + "=0\r\n",
};

// A file as Windows leaves it after hand editing: blanks around "=", quoted values, unknown
// sections and keys, comments, a blank line and one key missing.
inline constexpr char kWindowsFile[] =
    "; Kobanto の設定\r\n"
    "[縮小後画像]\r\n"
    "％指定 = 0\r\n"
    "  Pixel指定=1\r\n"
    "％指定値 = \"45\"\r\n"
    "幅='640'\r\n"
    "圧縮率=0x4B\r\n"
    "保存先フォルダ = \" D:\\表\\写真 \"\r\n"
    "古いキー=残す\r\n"
    "\r\n"
    "[その他]\r\n"
    "何か = 値\r\n"
    "odd line without equals\r\n"
    "[設定]\r\n"
    "メールに添付=2\r\n";

inline std::string Joined(std::size_t lines) {
  std::string out;
  for (std::size_t i = 0; i < lines; ++i) out += kNewFileLines[i];
  return out;
}

inline SettingsValues InitialValues() {
  SettingsValues values;
  values.saveFolder = "C:\\My Documents";
  return values;
}

class SettingsFileTest : public test::TempDirTest {
 protected:
  std::string Ini() const { return Path("kobanto.ini"); }
  std::string WriteError() const { return Ini() + HostText(" に書き込めません"); }
  std::optional<std::string> StoredFolder() const {
    return TIniFile(Path("Kobanto.ini")).ReadStringExact(kImageSection, kSaveFolderKey, "");
  }
};

}  // namespace kobanto::settings::file_format
