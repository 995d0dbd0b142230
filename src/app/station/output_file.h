// An output file of the command line, written by the station's rule for
// writers (platform/dos/file_replace.h): a file under a temporary name in
// the same directory, renamed onto its final name once complete, so that
// nothing half-written ever carries the name; a device or FIFO (a printer,
// /dev/stdout) written into, never replaced, from a file of the station's
// own that the writers fill first (they may need to seek); a link followed.
// Creating the temporary file first also proves, before a long decode, that
// the directory can be written (a FIFO, that someone reads it). An output
// that is not committed is removed, also when a second stop signal ends the
// program (stop_signals.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/file_replace.h"
#include "platform/dos/own_file.h"
#include "platform/status/status.h"

namespace orvex {

class PendingOutput {
 public:
  // Reserves a temporary file beside `path` whose name ends in `suffix`
  // (".GIF": the savers append the upper-case extension themselves); for a
  // device, one in the station directory. Empty with `error` saying why
  // ("path not found (3)") when the directory cannot be written or `path`
  // is a name too long for the file system.
  static std::optional<PendingOutput> Create(const std::string& path, std::string_view suffix,
                                             Status& error);
  ~PendingOutput();
  PendingOutput(PendingOutput&& other) noexcept;
  PendingOutput& operator=(PendingOutput&&) = delete;
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  const std::string& path() const { return path_; }
  // The final name, when it is known only at the end (a file in the same
  // directory as the temporary file, so that the rename stays one step).
  void set_path(std::string path) { path_ = std::move(path); }
  // The temporary file, with its suffix.
  const std::string& temp_path() const { return temp_path_; }
  // Renames the temporary file onto the final name (for a device: copies
  // it in).
  Status Commit();
  // Renames the temporary file onto `stem` + `extension` in its directory,
  // or onto the next of stem_2, stem_3, ... when that is taken: never onto
  // a name that exists. path() is then the name it got.
  Status CommitAsNew(const std::string& stem, std::string_view extension);

 private:
  PendingOutput(std::string path, dos::FileReplacement target, dos::OwnFile staging);

  std::string path_;
  std::string given_path_;  // as Create had it; set_path may name another
  std::string temp_path_;
  dos::FileReplacement target_;
  dos::OwnFile staging_;  // for a device
  bool done_ = false;
};

// The picture files take names of at most 79 characters (a saver's name
// leaves room for the extension it appends). For a longer path the scope
// moves into the file's directory and hands out the bare name; the previous
// working directory comes back when it ends.
class ShortNameScope {
 public:
  ShortNameScope(const std::string& path, std::size_t max_length);
  ~ShortNameScope();
  ShortNameScope(const ShortNameScope&) = delete;
  ShortNameScope& operator=(const ShortNameScope&) = delete;

  // Empty when no short name could be had (status() says why).
  const std::string& name() const { return name_; }
  const Status& status() const { return status_; }

 private:
  std::string name_;
  Status status_;
  int saved_directory_ = -1;
};

}  // namespace orvex
