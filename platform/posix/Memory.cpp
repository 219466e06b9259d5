#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace kobanto {

// Memory handed out again (the block cache keeps a picture's pixel memory for the next one) is
// resident already, and asking for it anyway costs a walk over all its pages; the heap grows
// upwards, so a resident last page stands for the block. Where the kernel cannot prefault (before
// Linux 5.14) the pages come one by one as before.
void PrefaultPages(std::uint8_t* memory, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + bytes) / page * page;
  if (first >= last) return;
  unsigned char resident = 0;
  if (::mincore(reinterpret_cast<void*>(last - page), page, &resident) == 0 && (resident & 1)) {
    return;
  }
  (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
}

}  // namespace kobanto
