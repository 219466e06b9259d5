#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every setting of the settings file: its section and key, and the default each reader takes when
// the file, the section or the key is missing or the value does not convert. The readers differ:
// the settings window has defaults of its own, and so does the conversion (the batch and picture
// shrinking). This is the one place that names a key or a default.
namespace kobanto::settings {

// The two spellings the settings file is addressed by. Readers use the first, the full write the
// second; one case-insensitive lookup makes them name the same file.
inline constexpr std::string_view kReadName = "Kobanto.ini";
inline constexpr std::string_view kWriteName = "kobanto.ini";

// Section and key names, in the program's own text here and code page 932 in the file.
inline constexpr std::string_view kImageSection = "縮小後画像";
inline constexpr std::string_view kOptionsSection = "設定";
inline constexpr std::string_view kPercentModeKey = "％指定";
inline constexpr std::string_view kPixelModeKey = "Pixel指定";
inline constexpr std::string_view kPercentValueKey = "％指定値";
inline constexpr std::string_view kWidthKey = "幅";
inline constexpr std::string_view kHeightKey = "高さ";
inline constexpr std::string_view kQualityKey = "圧縮率";
inline constexpr std::string_view kSaveFolderKey = "保存先フォルダ";
inline constexpr std::string_view kAttachMailKey = "メールに添付";

// Who reads a setting.
enum class Reader {
  kWindow,      // the settings window, loading the file into its controls
  kConversion,  // the batch and picture shrinking
};

struct FlagSetting {
  std::string_view section, key;
  bool windowDefault;
  std::optional<bool> conversionDefault;  // nothing: the conversion does not read it
};

struct NumberSetting {
  std::string_view section, key;
  std::int32_t windowDefault;
  std::optional<std::int32_t> conversionDefault;
  // The range of the control the window shows and writes the value from; the file itself may
  // hold any number, and the conversion takes it as it is.
  std::int32_t minimum, maximum;
};

// A text setting's defaults are folders of the host (WindowDefaultSaveFolder and
// ConversionDefaultSaveFolder below).
struct TextSetting {
  std::string_view section, key;
};

// The eight settings in the order of the full write.
inline constexpr FlagSetting kPercentMode{kImageSection, kPercentModeKey, true, true};
inline constexpr FlagSetting kPixelMode{kImageSection, kPixelModeKey, false, std::nullopt};
inline constexpr NumberSetting kPercentValue{kImageSection, kPercentValueKey, 30, 30, 0, 100};
inline constexpr NumberSetting kWidth{kImageSection, kWidthKey, 480, 480, 30, 1600};
inline constexpr NumberSetting kHeight{kImageSection, kHeightKey, 360, 360, 30, 1200};
inline constexpr NumberSetting kQuality{kImageSection, kQualityKey, 55, 55, 0, 100};
inline constexpr TextSetting kSaveFolder{kImageSection, kSaveFolderKey};
inline constexpr FlagSetting kAttachMail{kOptionsSection, kAttachMailKey, false, false};

// The settings window's save folder, for a missing key and for a new file alike: the user's
// documents folder, or the first fallback the settings file can hold.
std::string WindowDefaultSaveFolder();

// The conversion's save folder for a missing key: the system's temporary folder.
std::string ConversionDefaultSaveFolder();

}  // namespace kobanto::settings
