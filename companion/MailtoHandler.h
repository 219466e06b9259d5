#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kobanto::companion {

// The desktop's mail client is the desktop entry that handles mailto: links. We ask xdg-mime for
// it, as xdg-email itself does, rather than read mimeapps.list ourselves: xdg-mime knows each
// desktop's own store (KDE's service trader, desktop-specific mimeapps.list files, defaults.list,
// the mimeinfo.cache fallback), and a user who fixed their choice with xdg-mime gets that choice.

// Runs `xdg-mime query default x-scheme-handler/mailto` (found on searchPath, without a shell)
// and returns the desktop entry ID it names. Nothing when xdg-mime is missing, fails, names none
// or takes longer than a few seconds.
std::optional<std::string> QueryMailtoHandler(const std::string& searchPath);

// The desktop entry ID in xdg-mime's answer: its first line without surrounding blanks, when that
// is a "*.desktop" name.
std::optional<std::string> DesktopIdFromAnswer(std::string_view answer);

}  // namespace kobanto::companion
