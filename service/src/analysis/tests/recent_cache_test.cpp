/*
 * Tests a bounded cache from one thread and then from four: which entry goes when it is full, that
 * keep() returns the value already held for a key, and that the size stays at its limit.
 */
#include "analysis/recent_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace korvel::analysis {
namespace {

TEST(RecentCacheTest, KeepsTheMostRecentlyUsedUpToItsSize) {
  recent_cache<std::string, int> cache(3);
  cache.keep("a", 1);
  cache.keep("b", 2);
  cache.keep("c", 3);
  ASSERT_TRUE(cache.find("a"));  // "a" is now the most recent, "b" the least
  auto held = cache.find("b");
  // Reading "b" made it the most recent, so these two reads are needed to make it the least again
  // before "d" arrives.
  cache.find("c");
  cache.find("a");
  cache.keep("d", 4);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_FALSE(cache.find("b"));
  for (const char* kept : {"a", "c", "d"}) EXPECT_TRUE(cache.find(kept)) << kept;
  ASSERT_TRUE(held);
  EXPECT_EQ(*held, 2) << "a value in use stays whole when the cache drops it";
  // A key read twice keeps its first value.
  EXPECT_EQ(*cache.keep("a", 10), 1);
  EXPECT_EQ(*cache.find("a"), 1);
}

TEST(RecentCacheTest, StaysWithinItsSizeUnderThreads) {
  recent_cache<int, std::vector<int>> cache(64);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&cache, t] {
      for (int i = 0; i < 5000; ++i) {
        // 7 shares no factor with 500, so 5000 steps take each thread ten times through 500 keys,
        // enough to fill the 64 places.
        int key = (i * 7 + t) % 500;
        auto value = cache.find(key);
        if (!value) value = cache.keep(key, std::vector<int>(4, key));
        ASSERT_EQ(value->front(), key);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(cache.size(), 64u);
}

}  // namespace
}  // namespace korvel::analysis
