#pragma once

#include <string>

namespace kobanto {

// Hears how far a batch has got. It may be told from a thread other than the one that shows it.
class BatchProgress {
 public:
  virtual ~BatchProgress() = default;
  // done of total arguments are finished; the batch is now at the one named name (the file name
  // part of its path; empty once all are done).
  virtual void Reached(int done, int total, const std::string& name) = 0;
};

}  // namespace kobanto
