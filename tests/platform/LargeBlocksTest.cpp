#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kobanto {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

TEST(LargeBlocksTest, SizeClassesRoundUpToAQuarterOfThePowerOfTwo) {
  struct Case {
    std::size_t bytes, size;
  };
  const Case cases[] = {
      {0, 0},
      {4096, 4096},
      {BlockCache::kLargeFrom - 1, BlockCache::kLargeFrom - 1},
      {BlockCache::kLargeFrom, BlockCache::kLargeFrom},
      {kMiB, kMiB},
      {kMiB + 1, kMiB + kMiB / 4},
      {6'473'532, 7 * kMiB},  // a 24 MP photograph's file
      {6'480'000, 7 * kMiB},  // its 30 % picture's pixels share the class
      {8 * kMiB, 8 * kMiB},
      {8 * kMiB + 1, 10 * kMiB},
      {std::size_t(-1), std::size_t(-1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlockCache::SizeClass(c.bytes), c.size) << c.bytes;
  }
}

TEST(LargeBlocksTest, ABlockGivenBackIsTakenAgainForItsClassOnly) {
  BlockCache cache(4, 64 * kMiB);
  void* first = cache.Take(6'473'532);
  std::memset(first, 0xAB, 6'473'532);
  cache.GiveBack(first, 6'473'532);
  EXPECT_EQ(cache.KeptBlocks(), 1u);
  EXPECT_EQ(cache.KeptBytes(), 7 * kMiB);

  void* other = cache.Take(3 * kMiB);  // another class: a new block
  EXPECT_NE(other, first);
  void* again = cache.Take(6'480'000);  // the same class: the kept block
  EXPECT_EQ(again, first);
  EXPECT_EQ(cache.KeptBlocks(), 0u);
  cache.GiveBack(other, 3 * kMiB);
  cache.GiveBack(again, 6'480'000);
}

TEST(LargeBlocksTest, SmallAndOutsizedBlocksAreNotKept) {
  BlockCache cache(4, 1024 * kMiB);
  cache.GiveBack(cache.Take(4096), 4096);
  cache.GiveBack(cache.Take(BlockCache::kKeepAtMost + 1), BlockCache::kKeepAtMost + 1);
  cache.GiveBack(nullptr, 8 * kMiB);
  EXPECT_EQ(cache.KeptBlocks(), 0u);
}

TEST(LargeBlocksTest, TheBlocksGivenBackLongestAgoGoFirst) {
  struct Case {
    const char* name;
    std::size_t blocks, bytes;
    std::size_t keptBlocks;
  };
  // Four blocks of 2 MiB each given back in turn.
  const Case cases[] = {
      {"within both limits", 8, 64 * kMiB, 4},
      {"at most three blocks", 3, 64 * kMiB, 3},
      {"at most 5 MiB", 8, 5 * kMiB, 2},
      {"nothing kept", 0, 64 * kMiB, 0},
  };
  for (const Case& c : cases) {
    BlockCache cache(c.blocks, c.bytes);
    void* blocks[4];
    for (void*& block : blocks) block = cache.Take(2 * kMiB);
    for (void* block : blocks) cache.GiveBack(block, 2 * kMiB);
    EXPECT_EQ(cache.KeptBlocks(), c.keptBlocks) << c.name;
    EXPECT_EQ(cache.KeptBytes(), c.keptBlocks * 2 * kMiB) << c.name;
    // The newest are kept, and handed out newest first.
    void* taken[4];
    for (std::size_t i = 0; i < c.keptBlocks; ++i) {
      taken[i] = cache.Take(2 * kMiB);
      EXPECT_EQ(taken[i], blocks[3 - i]) << c.name;
    }
    for (std::size_t i = 0; i < c.keptBlocks; ++i) cache.GiveBack(taken[i], 2 * kMiB);
  }
}

#if defined(__SANITIZE_ADDRESS__)
// A block kept for later is nobody's: writing to it after giving it back is reported as a use of
// freed memory would be.
TEST(LargeBlocksTest, AKeptBlockIsPoisoned) {
  BlockCache cache(4, 64 * kMiB);
  auto* block = static_cast<volatile unsigned char*>(cache.Take(2 * kMiB));
  block[0] = 1;
  cache.GiveBack(const_cast<unsigned char*>(block), 2 * kMiB);
  EXPECT_DEATH(block[kMiB] = 2, "use-after-poison");
}
#endif

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A new block the system cannot give is had by freeing the kept ones, so that keeping memory for
// later pictures never makes a picture run out of it. Run in a child process whose address space
// is limited to what it uses now and a little more.
TEST(LargeBlocksTest, KeptBlocksAreFreedWhenTheSystemHasNoMemoryLeft) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    BlockCache cache(8, 256 * kMiB);
    void* kept[3];
    for (void*& block : kept) block = cache.Take(40 * kMiB);
    for (void* block : kept) cache.GiveBack(block, 40 * kMiB);
    // What the process maps now, from /proc/self/statm's first field, in pages.
    FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (!statm || std::fscanf(statm, "%lu", &pages) != 1) ::_exit(2);
    std::fclose(statm);
    const rlim_t limit = pages * ::sysconf(_SC_PAGESIZE) + 80 * kMiB;
    const rlimit address{limit, limit};
    if (::setrlimit(RLIMIT_AS, &address) != 0) ::_exit(3);
    try {
      void* large = cache.Take(100 * kMiB);  // only with the three kept blocks freed
      ::_exit(large != nullptr && cache.KeptBlocks() == 0 ? 0 : 4);
    } catch (const std::bad_alloc&) {
      ::_exit(5);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace kobanto
