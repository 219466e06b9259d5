/*
 * Runs a settings body in an unprivileged child process and reports, as a number, which INI error
 * it raised.
 */
#include "tests/settings/Helpers.h"

#include "platform/Errors.h"
#include "tests/support/Unprivileged.h"

namespace kobanto::test {

int ExpectIniError(const std::function<void()>& body, const std::string& expectedMessage) {
  return RunUnprivileged([&] {
    try {
      body();
    } catch (const EIniFileException& e) {
      // Only this exception type with exactly the expected text counts as success.
      return e.Message() == expectedMessage ? 0 : 2;
    } catch (...) {
      return 3;
    }
    return 1;
  });
}

}  // namespace kobanto::test
