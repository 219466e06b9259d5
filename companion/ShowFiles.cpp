#include "companion/ShowFiles.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <optional>

#include "companion/FileUri.h"
#include "companion/Programs.h"

namespace kobanto::companion {
namespace {

using namespace std::chrono_literals;

// Started by D-Bus activation, a file manager may take a while to come up on a busy desktop.
constexpr int kShowItemsTimeoutMs = 25000;
// xdg-open fails at once when the desktop has no program for folders; a file manager it starts
// may keep it running for as long as its window is open.
constexpr auto kXdgOpenVerdict = 3s;

bool ShowItems(const std::vector<std::string>& paths) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QStringList uris;
  for (const std::string& path : paths) uris << QString::fromLatin1(FileUri(path));
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << uris << QString();
  return bus.call(call, QDBus::Block, kShowItemsTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

bool OpenFolders(const std::vector<std::string>& paths, const std::string& searchPath) {
  const std::optional<std::string> xdgOpen = FindProgram("xdg-open", searchPath);
  if (!xdgOpen) return false;
  bool opened = false;
  for (const std::string& folder : FoldersOf(paths)) {
    opened = StartDetached(*xdgOpen, {"xdg-open", folder}, kXdgOpenVerdict) == 0 || opened;
  }
  return opened;
}

}  // namespace

std::vector<std::string> FoldersOf(const std::vector<std::string>& paths) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    const std::size_t slash = path.rfind('/');
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

Shown ShowFiles(const std::vector<std::string>& paths, const std::string& searchPath) {
  if (ShowItems(paths)) return Shown::kSelected;
  if (OpenFolders(paths, searchPath)) return Shown::kFolderOpened;
  return Shown::kNotShown;
}

}  // namespace kobanto::companion
