// The sorted collection: order by the compare hook, duplicates refused and
// found by the index lookup, growth by a fixed step.
#include "platform/tv/sorted_collection.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvex::tv {
namespace {

// Tests the sorted collection through a small subclass that supplies the ordering. Insert takes
// ownership of an entry and uses Compare to find its place, and a result of 0 marks a duplicate,
// refused unless duplicates is set. Values copies the numbers out in index order, so that a test
// can compare the whole content at once.
struct Entry {
  std::int32_t when = 0;
};

// Ordered by the signed difference of the packed values, as a schedule is.
class Entries : public SortedCollection<Entry> {
 public:
  // The first capacity and the growth step, both five.
  Entries() : SortedCollection(5, 5) {}
  int Compare(const Entry& a, const Entry& b) const override {
    // Comparing 10 with 20 gives -10, so -1, and 10 goes first.
    const std::int32_t d = a.when - b.when;
    return d < 0 ? -1 : d > 0 ? 1 : 0;
  }
  std::vector<std::int32_t> Values() const {
    std::vector<std::int32_t> v;
    for (std::size_t i = 0; i < Count(); ++i)
      v.push_back(At(i).when);
    return v;
  }
};

std::unique_ptr<Entry> E(std::int32_t when) {
  return std::make_unique<Entry>(Entry{when});
}

TEST(SortedCollection, KeepsTheOrderWhateverTheInsertionOrder) {
  Entries c;
  for (const std::int32_t v : {30, 10, 50, 20, 40})
    EXPECT_TRUE(c.Insert(E(v)));
  EXPECT_EQ(c.Values(), (std::vector<std::int32_t>{10, 20, 30, 40, 50}));
}

TEST(SortedCollection, RefusesDuplicatesAndFindsTheExistingOne) {
  Entries c;
  c.Insert(E(10));
  c.Insert(E(20));
  EXPECT_FALSE(c.Insert(E(20)));
  EXPECT_EQ(c.Count(), 2u);
  EXPECT_EQ(c.IndexOf(Entry{20}), 1u);
  EXPECT_EQ(c.IndexOf(Entry{15}), std::nullopt);
  // Search sets this on a miss too: 15 belongs between 10 at index 0 and 20 at index 1, so the 0
  // must turn into 1.
  std::size_t where = 0;
  EXPECT_FALSE(c.Search(Entry{15}, where));
  EXPECT_EQ(where, 1u);  // where 15 would go
}

TEST(SortedCollection, AllowsDuplicatesWhenAsked) {
  Entries c;
  c.duplicates = true;
  c.Insert(E(10));
  EXPECT_TRUE(c.Insert(E(10)));
  EXPECT_EQ(c.Count(), 2u);
}

TEST(SortedCollection, GrowsByItsStep) {
  Entries c;
  EXPECT_EQ(c.Capacity(), 5u);
  for (std::int32_t v = 0; v < 5; ++v)
    c.Insert(E(v));
  EXPECT_EQ(c.Capacity(), 5u);
  c.Insert(E(5));
  EXPECT_EQ(c.Capacity(), 10u);
  // These 17 bring the count to 23; the 11th, 16th and 21st entries each add five places, from 10
  // to 25.
  for (std::int32_t v = 6; v < 23; ++v)
    c.Insert(E(v));
  EXPECT_EQ(c.Count(), 23u);
  EXPECT_EQ(c.Capacity(), 25u);
}

TEST(SortedCollection, RemovesByIndex) {
  Entries c;
  for (const std::int32_t v : {1, 2, 3})
    c.Insert(E(v));
  c.FreeAt(1);
  EXPECT_EQ(c.Values(), (std::vector<std::int32_t>{1, 3}));
  // An index past the end gives null and removes nothing.
  EXPECT_EQ(c.RemoveAt(5), nullptr);
  // RemoveAt hands the entry to the caller, so it can still be read after leaving the collection;
  // FreeAt above returns nothing to keep.
  const auto taken = c.RemoveAt(0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->when, 1);
  EXPECT_EQ(c.Count(), 1u);
}

TEST(SortedCollection, ASignedDifferenceOrdersNegativesFirst) {
  Entries c;
  c.Insert(E(5));
  c.Insert(E(-5));
  // -5 minus 5 is -10, so -5 comes first; compared as unsigned numbers it would come last.
  EXPECT_EQ(c.Values(), (std::vector<std::int32_t>{-5, 5}));
}

}  // namespace
}  // namespace orvex::tv
