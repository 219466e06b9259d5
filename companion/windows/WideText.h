// Text between the companion's byte strings and the wide strings of the Windows functions it
// calls (the shell, the message box, CreateProcessW).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kobanto::companion {

// text, in code page codePage (CP_ACP for paths and parameters, CP_UTF8 for our own texts), as
// UTF-16. Bytes the code page cannot read become U+FFFD.
std::wstring WideFrom(UINT codePage, std::string_view text);

// wide as UTF-8.
std::string Utf8From(std::wstring_view wide);

}  // namespace kobanto::companion
