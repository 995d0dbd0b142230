/*
 * Reads a directory into one sorted vector, subdirectories ahead of files, and lets the user reach
 * an entry by typing the start of its name. ReadDirectory replaces the entries, sets the range and
 * focuses the first. FocusItem, which Search uses as well, broadcasts cmFileFocused to the owner
 * so that other views can follow. The letters typed so far are kept in search_, and a new listing
 * or a focus move made by the base class empties it.
 */
#include "platform/tv/file_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/dos/dos_path.h"
#include "platform/tv/file_paths.h"
#include "platform/tv/group.h"

namespace orvex::tv {
namespace {

constexpr int kColumns = 2;
constexpr std::string_view kParent = "..";
constexpr std::uint8_t kPlainFiles = 0;

bool NameBefore(const dos::FoundFile& a, const dos::FoundFile& b) {
  // ".." sorts ahead of other names but not ahead of itself, since std::sort needs a strict order.
  if (a.name == kParent || b.name == kParent) return a.name == kParent && b.name != kParent;
  const std::string ua = dos::UpperCase(a.name);
  const std::string ub = dos::UpperCase(b.name);
  // Names that differ only in case, such as "a" and "A", fall back to byte order.
  return ua != ub ? ua < ub : a.name < b.name;
}

bool StartsWithNoCase(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() &&
         dos::UpperCase(name.substr(0, prefix.size())) == dos::UpperCase(prefix);
}

}  // namespace

FileList::FileList(const Rect& bounds, ScrollBar* scroll_bar)
    : ListViewer(bounds, kColumns, nullptr, scroll_bar) {
  state |= sfCursorVis;
}

void FileList::ReadDirectory(std::string_view directory, std::string_view wild_card) {
  directory_ = WithSlash(directory);
  wild_card_ = std::string(wild_card);
  search_.clear();
  std::vector<dos::FoundFile> dirs;
  std::vector<dos::FoundFile> files;
  dos::SearchRec rec;
  if (dos::FindFirst(directory_ + wild_card_, kPlainFiles, rec) == 0) {
    do {
      if (!rec.directory) files.push_back(rec);
    } while (dos::FindNext(rec) == 0);
  }
  // A second search with "*" keeps the subdirectories listed when the wildcard, say "*.txt", does
  // not match them.
  if (dos::FindFirst(directory_ + "*", dos::kDirectory, rec) == 0) {
    do {
      if (rec.directory) dirs.push_back(rec);
    } while (dos::FindNext(rec) == 0);
  }
  if (directory_ != "/") {
    dos::FoundFile parent;
    parent.name = std::string(kParent);
    parent.attr = dos::kDirectory;
    parent.directory = true;
    // The parent's own date, as for every other directory; none when it
    // cannot be looked at.
    struct stat info {};
    if (stat((directory_ + parent.name).c_str(), &info) == 0)
      parent.time = dos::PackDosDateTime(info.st_mtime);
    dirs.push_back(parent);
  }
  std::sort(dirs.begin(), dirs.end(), NameBefore);
  std::sort(files.begin(), files.end(), NameBefore);
  entries_ = std::move(dirs);
  entries_.insert(entries_.end(), files.begin(), files.end());
  // The range has to fit the new entries before the focus moves to one of them.
  SetRange(static_cast<int>(entries_.size()));
  FocusItem(0);
}

void FileList::ReadDirectory(std::string_view pattern) {
  const auto slash = pattern.rfind('/');
  if (slash == std::string_view::npos) {
    ReadDirectory(GetCurDir(), pattern);
  } else {
    ReadDirectory(pattern.substr(0, slash + 1), pattern.substr(slash + 1));
  }
}

const dos::FoundFile* FileList::FocusedEntry() const {
  if (focused() < 0 || focused() >= static_cast<int>(entries_.size())) return nullptr;
  // The pointer goes into entries_ and is good only until the next ReadDirectory.
  return &entries_[static_cast<std::size_t>(focused())];
}

std::string FileList::GetText(int item, int max_chars) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  const dos::FoundFile& entry = entries_[static_cast<std::size_t>(item)];
  std::string text = entry.directory ? entry.name + "/" : entry.name;
  if (text.size() > static_cast<std::size_t>(max_chars))
    text.resize(static_cast<std::size_t>(max_chars));
  return text;
}

void FileList::FocusItem(int item) {
  ListViewer::FocusItem(item);
  if (owner() != nullptr) Message(owner(), evBroadcast, cmFileFocused, this);
}

void FileList::SelectItem(int) {
  PutEvent(Event::Broadcast(cmDefault, this));
}

bool FileList::Search() {
  if (search_.empty()) return true;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (StartsWithNoCase(entries_[i].name, search_)) {
      FocusItem(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

void FileList::Draw() {
  ListViewer::Draw();
  const int rows = std::max(size.y, 1);
  const int offset = std::max(focused() - top_item(), 0);
  // Entries run down a column and then on to the next: with 5 rows, offset 7 is row 2 of the
  // second column. The cursor stands after the letters matched so far.
  cursor = {(offset / rows) * ColumnWidth() + 1 + static_cast<int>(search_.size()), offset % rows};
}

void FileList::HandleEvent(Event& event) {
  if (event.what == evKeyDown && GetState(sfFocused)) {
    const std::uint8_t c = event.keyDown.charCode();
    if (event.keyDown.keyCode == kbBack && !search_.empty()) {
      search_.pop_back();
      Search();
      DrawView();
      ClearEvent(event);
      return;
    }
    // Space and control characters fall through to the base class instead of joining the search.
    if (c > ' ' && c != 0x7F) {
      search_.push_back(static_cast<char>(c));
      // A letter that leads to no entry is taken back, so search_ is either empty or the start of
      // some listed name.
      if (!Search()) search_.pop_back();
      DrawView();
      ClearEvent(event);
      return;
    }
  }
  const int before = focused();
  ListViewer::HandleEvent(event);
  if (focused() != before) search_.clear();
}

}  // namespace orvex::tv
