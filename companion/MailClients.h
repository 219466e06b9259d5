#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobanto::companion {

// The mail clients whose command line takes attachments, by the way each wants them.
enum class MailClient {
  kThunderbird,  // thunderbird, icedove, betterbird and their -esr/-bin variants
  kClawsMail,    // claws-mail
  kSylpheed,     // sylpheed
  kEvolution,    // evolution
  kKMail,        // kmail
};

// The client an executable is, by its file name (no folder): nothing for any other program.
std::optional<MailClient> ClientForExecutable(std::string_view fileName);

// The name the user knows the client by, for messages.
std::string_view ClientName(MailClient client);

// The arguments that open the client's composer with the files attached, each file under its
// exact name. paths must be absolute. These follow the client's fixed arguments from its desktop
// entry:
// - Thunderbird: -compose "attachment='URI,URI,...'", each a file:// URI with every byte but the
//   unreserved ones and "/" percent-encoded, so commas, quotes and backslashes stay in the name.
// - Claws Mail and Sylpheed: --attach PATH PATH ..., each path one argument.
// - Evolution: one mailto:?attach=PATH&attach=PATH URI, each path percent-encoded the same way.
// - KMail: --attach=URI per file, each a file:// URI as for Thunderbird (the "=" form keeps a name
//   holding "@" from being read as an address).
std::vector<std::string> AttachmentArguments(MailClient client,
                                             const std::vector<std::string>& paths);

}  // namespace kobanto::companion
