#include "platform/LargeBlocks.h"

#include <algorithm>
#include <bit>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is no one's: AddressSanitizer reports a use of it as it would a use after free.
#define KOBANTO_KEEP_BLOCK(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define KOBANTO_REUSE_BLOCK(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define KOBANTO_KEEP_BLOCK(block, bytes) ((void)(block), (void)(bytes))
#define KOBANTO_REUSE_BLOCK(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace kobanto {
namespace {

// Enough for the file, the pixels and the encoded copy of the pictures of a batch's threads on a
// desktop machine; together never more than a few 24 MP pictures' worth.
constexpr std::size_t kSharedBlocks = 32;
constexpr std::size_t kSharedBytes = std::size_t{128} << 20;

}  // namespace

BlockCache::BlockCache(std::size_t blocks, std::size_t bytes)
    : maxBlocks_(blocks), maxBytes_(bytes) {
  kept_.reserve(maxBlocks_ + 1);
}

BlockCache::~BlockCache() { FreeAllKept(); }

BlockCache& BlockCache::Shared() {
  static BlockCache cache(kSharedBlocks, kSharedBytes);
  return cache;
}

std::size_t BlockCache::SizeClass(std::size_t bytes) {
  if (bytes < kLargeFrom) return bytes;
  const std::size_t step = std::bit_floor(bytes) / 4;
  if (bytes > std::size_t(-1) - step) return bytes;
  return (bytes + step - 1) / step * step;
}

void* BlockCache::Take(std::size_t bytes) {
  const std::size_t size = SizeClass(bytes);
  if (size < kLargeFrom) return ::operator new(size);
  if (void* block = TakeKept(size)) return block;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    FreeAllKept();
    return ::operator new(size);
  }
}

void BlockCache::GiveBack(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t size = SizeClass(bytes);
  if (size < kLargeFrom || size > kKeepAtMost || size > maxBytes_ || maxBlocks_ == 0) {
    ::operator delete(block);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    KOBANTO_KEEP_BLOCK(block, size);
    kept_.push_back({block, size});  // never reallocates: one more than kept is reserved
    keptBytes_ += size;
    auto oldest = kept_.begin();
    while (kept_.end() - oldest > static_cast<std::ptrdiff_t>(maxBlocks_) ||
           keptBytes_ > maxBytes_) {
      keptBytes_ -= oldest->bytes;
      KOBANTO_REUSE_BLOCK(oldest->block, oldest->bytes);
      ::operator delete(oldest->block);
      ++oldest;
    }
    kept_.erase(kept_.begin(), oldest);
  }
}

void* BlockCache::TakeKept(std::size_t size) {
  std::lock_guard lock(mutex_);
  // The block given back last is the likeliest to be resident still.
  auto found = std::find_if(kept_.rbegin(), kept_.rend(),
                            [size](const Kept& kept) { return kept.bytes == size; });
  if (found == kept_.rend()) return nullptr;
  void* block = found->block;
  KOBANTO_REUSE_BLOCK(block, size);
  keptBytes_ -= size;
  kept_.erase(std::next(found).base());
  return block;
}

void BlockCache::FreeAllKept() noexcept {
  std::lock_guard lock(mutex_);
  for (const Kept& kept : kept_) {
    KOBANTO_REUSE_BLOCK(kept.block, kept.bytes);
    ::operator delete(kept.block);
  }
  kept_.clear();
  keptBytes_ = 0;
}

std::size_t BlockCache::KeptBlocks() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

std::size_t BlockCache::KeptBytes() const {
  std::lock_guard lock(mutex_);
  return keptBytes_;
}

PixelBlock TakePixelBlock(std::size_t bytes) {
  return PixelBlock(static_cast<std::uint8_t*>(BlockCache::Shared().Take(bytes)),
                    BlockDeleter{bytes});
}

}  // namespace kobanto
