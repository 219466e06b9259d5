#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace kobanto {

// Keeps the large blocks of memory a picture needs (the bytes of its file, its pixels) after they
// are given back, and hands them out again to the next picture that needs a block of the same
// size class. A batch of photographs then reuses the pages of the pictures before it instead of
// having the system hand out fresh pages for each, faulted in and zeroed one at a time as they
// are first written: Windows' heap gives every block of more than about 1 MB (0.5 MB for a 32-bit
// program) back to the system the moment it is freed (glibc's keeps it), which costs a tenth of a
// photograph's conversion time. Thread-safe.
class BlockCache {
 public:
  // Blocks smaller than this are left to the heap, which reuses them well on every host.
  static constexpr std::size_t kLargeFrom = std::size_t{256} << 10;
  // Blocks larger than this are returned to the system at once: one outsized picture must not
  // keep its memory for the rest of a batch.
  static constexpr std::size_t kKeepAtMost = std::size_t{64} << 20;

  // Keeps at most `blocks` blocks of at most `bytes` bytes together; beyond that the blocks given
  // back longest ago are freed first.
  BlockCache(std::size_t blocks, std::size_t bytes);
  ~BlockCache();
  BlockCache(const BlockCache&) = delete;
  BlockCache& operator=(const BlockCache&) = delete;

  // The process's cache, which every Bytes and every bitmap's pixels come from. It is destroyed
  // with the program's other statics, so no Bytes or Bitmap may outlive main.
  static BlockCache& Shared();

  // A block of at least `bytes` bytes, its contents unspecified. When the system has no memory
  // for a new block, the kept blocks are freed and the allocation is tried once more before
  // std::bad_alloc is thrown.
  void* Take(std::size_t bytes);
  // Gives back a block Take returned for the same `bytes`. Never fails.
  void GiveBack(void* block, std::size_t bytes) noexcept;

  // The bytes a block taken for `bytes` really has: `bytes` below kLargeFrom, else rounded up to
  // a quarter of its power of two (6.2 MB becomes 7 MiB), so that pictures of nearly the same
  // size share blocks.
  static std::size_t SizeClass(std::size_t bytes);

  // The number of blocks kept now, and their bytes together.
  std::size_t KeptBlocks() const;
  std::size_t KeptBytes() const;

 private:
  struct Kept {
    void* block;
    std::size_t bytes;
  };

  void* TakeKept(std::size_t size);
  void FreeAllKept() noexcept;

  const std::size_t maxBlocks_;
  const std::size_t maxBytes_;
  mutable std::mutex mutex_;
  std::vector<Kept> kept_;  // oldest first; room for maxBlocks_ + 1 reserved up front
  std::size_t keptBytes_ = 0;
};

// An allocator over the shared cache that leaves new elements uninitialised, as they are about to
// be overwritten (by a file's bytes, by the encoder).
template <typename T>
class BlockAllocator {
 public:
  using value_type = T;

  BlockAllocator() noexcept = default;
  template <typename U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(BlockCache::Shared().Take(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) noexcept {
    BlockCache::Shared().GiveBack(block, n * sizeof(T));
  }

  template <typename U>
  void construct(U* place) noexcept {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const BlockAllocator&, const BlockAllocator&) noexcept { return true; }
};

// The bytes of a file: a JPEG file read or encoded.
using Bytes = std::vector<std::uint8_t, BlockAllocator<std::uint8_t>>;

// Gives a block of pixels back to the shared cache.
struct BlockDeleter {
  std::size_t bytes = 0;
  void operator()(std::uint8_t* block) const noexcept {
    BlockCache::Shared().GiveBack(block, bytes);
  }
};
using PixelBlock = std::unique_ptr<std::uint8_t[], BlockDeleter>;

// A block of `bytes` uninitialised bytes from the shared cache; throws std::bad_alloc.
PixelBlock TakePixelBlock(std::size_t bytes);

}  // namespace kobanto
