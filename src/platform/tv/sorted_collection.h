// A sorted collection: items kept in the order of a compare hook, owned by
// the collection. Equal items are refused unless duplicates are allowed;
// Search finds an item's index by binary search. The storage grows by a
// fixed step when full, from an initial capacity.
//
//   class Schedule : public tv::SortedCollection<ScheduleEntry> {
//    public:
//     Schedule() : SortedCollection(5, 5) {}
//     int Compare(const ScheduleEntry& a, const ScheduleEntry& b) const override;
//   };
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::tv {

// What a list box asks of the list it shows.
class Collection {
 public:
  virtual ~Collection() = default;
  virtual std::size_t Count() const = 0;
  // The text of item `index` for a list row.
  virtual std::string ItemText(std::size_t) const { return {}; }
};

template <class T>
class SortedCollection : public Collection {
 public:
  SortedCollection(std::size_t limit, std::size_t delta) : delta_(delta) { items_.reserve(limit); }

  // Negative when a sorts before b, 0 when they are equal, positive after.
  virtual int Compare(const T& a, const T& b) const = 0;

  std::size_t Count() const override { return items_.size(); }
  std::size_t Capacity() const { return items_.capacity(); }
  T& At(std::size_t index) { return *items_.at(index); }
  const T& At(std::size_t index) const { return *items_.at(index); }

  // True with `index` at an item equal to `key`; false with `index` where
  // such an item would go.
  bool Search(const T& key, std::size_t& index) const {
    std::size_t low = 0;
    std::size_t high = items_.size();
    bool found = false;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      const int c = Compare(*items_[mid], key);
      if (c < 0) {
        low = mid + 1;
      } else {
        high = mid;
        if (c == 0) found = true;
      }
    }
    index = low;
    return found;
  }
  std::optional<std::size_t> IndexOf(const T& key) const {
    std::size_t index = 0;
    if (Search(key, index)) return index;
    return std::nullopt;
  }

  // Puts the item in its place; false, and the item dropped, when an equal
  // one is there (and duplicates are off) or the collection cannot grow.
  bool Insert(std::unique_ptr<T> item) {
    if (!item) return false;
    std::size_t index = 0;
    if (Search(*item, index)) {
      if (!duplicates) return false;
      while (index < items_.size() && Compare(*items_[index], *item) == 0)
        ++index;
    }
    if (items_.size() == items_.capacity()) {
      if (delta_ == 0) return false;
      items_.reserve(items_.capacity() + delta_);
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return true;
  }
  // Takes item `index` out and hands it back.
  std::unique_ptr<T> RemoveAt(std::size_t index) {
    if (index >= items_.size()) return nullptr;
    std::unique_ptr<T> item = std::move(items_[index]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }
  // Takes item `index` out and destroys it.
  void FreeAt(std::size_t index) { RemoveAt(index); }

  bool duplicates = false;

 private:
  std::vector<std::unique_ptr<T>> items_;
  std::size_t delta_;
};

}  // namespace orvex::tv
