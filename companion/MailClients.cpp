/*
 * Maps a mail client's executable name to a MailClient through the kClients table, and builds the
 * attachment arguments each client expects. The same table gives the name shown to the user;
 * because several executables share kThunderbird, the first row for a client decides its name.
 */
#include "companion/MailClients.h"

#include <array>

#include "companion/FileUri.h"

namespace kobanto::companion {
namespace {

struct KnownClient {
  std::string_view executable;
  MailClient client;
  std::string_view name;
};

// Rows are searched in order, so the first row for a client gives ClientName's result:
// kThunderbird is named "Thunderbird".
constexpr std::array<KnownClient, 7> kClients{{
    {"thunderbird", MailClient::kThunderbird, "Thunderbird"},
    {"icedove", MailClient::kThunderbird, "Icedove"},
    {"betterbird", MailClient::kThunderbird, "Betterbird"},
    {"claws-mail", MailClient::kClawsMail, "Claws Mail"},
    {"sylpheed", MailClient::kSylpheed, "Sylpheed"},
    {"evolution", MailClient::kEvolution, "Evolution"},
    {"kmail", MailClient::kKMail, "KMail"},
}};

// The Thunderbird family also ships as thunderbird-esr, thunderbird-bin, betterbird-bin.
bool Matches(const KnownClient& known, std::string_view fileName) {
  if (fileName == known.executable) return true;
  // Only the Thunderbird family takes a suffix, and only after a dash: "thunderbird-esr" matches,
  // but "thunderbirdx" and "claws-mail-bin" do not.
  return known.client == MailClient::kThunderbird && fileName.starts_with(known.executable) &&
         fileName.substr(known.executable.size()).starts_with('-');
}

std::vector<std::string> ThunderbirdArguments(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    if (!list.empty()) list += ',';
    list += FileUri(path);
  }
  // Percent-encoding turns commas and single quotes in a name into %2C and %27, so they cannot end
  // the quoted, comma-separated list early.
  return {"-compose", "attachment='" + list + "'"};
}

std::vector<std::string> EvolutionArguments(const std::vector<std::string>& paths) {
  std::string uri = "mailto:";
  for (const std::string& path : paths) {
    // 7 is the length of "mailto:", so only the first path gets "?attach=": two paths give
    // mailto:?attach=/a.jpg&attach=/b.jpg, and no paths leave just "mailto:".
    uri += uri.size() == 7 ? "?attach=" : "&attach=";
    uri += PercentEncode(path);
  }
  return {uri};
}

}  // namespace

std::optional<MailClient> ClientForExecutable(std::string_view fileName) {
  for (const KnownClient& known : kClients) {
    if (Matches(known, fileName)) return known.client;
  }
  return std::nullopt;
}

std::string_view ClientName(MailClient client) {
  for (const KnownClient& known : kClients) {
    if (known.client == client) return known.name;
  }
  return {};
}

std::vector<std::string> AttachmentArguments(MailClient client,
                                             const std::vector<std::string>& paths) {
  switch (client) {
    case MailClient::kThunderbird:
      return ThunderbirdArguments(paths);
    case MailClient::kClawsMail:
    case MailClient::kSylpheed: {
      std::vector<std::string> arguments{"--attach"};
      arguments.insert(arguments.end(), paths.begin(), paths.end());
      return arguments;
    }
    case MailClient::kEvolution:
      return EvolutionArguments(paths);
    case MailClient::kKMail: {
      std::vector<std::string> arguments;
      for (const std::string& path : paths) arguments.push_back("--attach=" + FileUri(path));
      return arguments;
    }
  }
  // Reached only for a value outside the listed enumerators, and gives no arguments.
  return {};
}

}  // namespace kobanto::companion
