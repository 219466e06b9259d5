#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/ErrorReport.h"
#include "platform/FolderChooser.h"
#include "platform/ProcessLauncher.h"

namespace kobanto::test {

// The program's arguments as start-up reads them, from a list of paths (argv[0] is added).
CommandLine Arguments(std::vector<std::string> args);

// Records what would be launched instead of starting it.
class RecordingLauncher : public ProcessLauncher {
 public:
  struct Launched {
    std::string program, argument;
  };
  void Launch(const std::string& program, const std::string& argument) override {
    launches.push_back({program, argument});
  }
  std::vector<Launched> launches;
};

// Records every error report instead of showing a message box.
class RecordingReport : public ErrorReport {
 public:
  void Show(const std::string& message) override { messages.push_back(message); }
  std::vector<std::string> messages;
};

// Answers the folder chooser with a prepared folder (or a cancel) and records each use.
class AnsweringChooser : public FolderChooser {
 public:
  std::optional<std::string> Choose(FormWindow&, const std::string& title) override {
    titles.push_back(title);
    return answer;
  }
  std::optional<std::string> answer;
  std::vector<std::string> titles;
};

}  // namespace kobanto::test
