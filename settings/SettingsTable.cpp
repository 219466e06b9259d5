#include "settings/SettingsTable.h"

#include "platform/KnownFolders.h"
#include "settings/Settings.h"

namespace kobanto::settings {

std::string WindowDefaultSaveFolder() {
  const std::vector<std::string> candidates = SaveFolderCandidates();
  for (const std::string& folder : candidates) {
    if (!folder.empty() && CanStoreSaveFolder(folder)) return folder;
  }
  // The system's own last fallback, which it can always store.
  return candidates.back();
}

std::string ConversionDefaultSaveFolder() { return TemporaryFolder(); }

}  // namespace kobanto::settings
