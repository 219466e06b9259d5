#include "platform/Memory.h"

namespace kobanto {

// Windows hands out the pages of a large block as they are first written; nothing to ask for.
void PrefaultPages(std::uint8_t* /*memory*/, std::size_t /*bytes*/) {}

}  // namespace kobanto
