#include "Unit2/Batch.h"

#include <vector>

#include "Unit2/LongName.h"
#include "Unit2/MailHandoff.h"
#include "Unit2/ShrinkJpeg.h"
#include "platform/Errors.h"
#include "platform/Text.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"

namespace kobanto {
namespace {

std::string ReadSaveFolder(const settings::TIniFile& ini) {
  auto folder = ini.ReadStringExact(settings::kSaveFolder.section, settings::kSaveFolder.key,
                                    settings::ConversionDefaultSaveFolder());
  if (!folder) throw EIniFileException(HostText(msg::kSaveFolderUnreadable));
  return *folder;
}

bool IsPicture(const std::string& argument, const PathRules& rules) {
  const std::string extension = ExtractFileExt(argument, rules);
  return extension == ".JPG" || extension == ".jpg";
}

}  // namespace

bool RunBatch(const CommandLine& commandLine, const BatchContext& context) {
  const int count = commandLine.ParamCount();
  if (count == 0) return false;

  const settings::TIniFile ini(settings::SettingsPath(context.exeFolder, settings::kReadName));
  // The save folder is used exactly as read: not trimmed, not tested, no separator added or
  // removed.
  const std::string saveFolder = ReadSaveFolder(ini);
  const ShrinkContext shrink{context.exeFolder, context.display};
  std::vector<std::string> attachments;

  for (int i = 1; i <= count; ++i) {
    const std::string argument = commandLine.ParamStr(i);
    const std::string longName =
        LongFileName(context.search.StartingPath(argument), context.rules, context.search);
    if (!IsPicture(argument, context.rules)) {
      attachments.push_back(longName);
      continue;
    }
    std::string output = saveFolder;
    output += context.rules.Separator();
    output += "S_" + ExtractFileName(longName, context.rules);
    attachments.push_back(output);
    ShrinkJpeg(longName, output, shrink);
  }

  if (ini.Read(settings::kAttachMail, settings::Reader::kConversion)) {
    MailHandoff(attachments, context.exeFolder, context.launcher);
  }
  return true;
}

}  // namespace kobanto
