#pragma once

#include <cstddef>
#include <cstdint>

namespace kobanto {

// Asks the system to give the pages of a freshly allocated block of memory all at once, as it is
// about to be written whole; a host that cannot does nothing.
void PrefaultPages(std::uint8_t* memory, std::size_t bytes);

}  // namespace kobanto
