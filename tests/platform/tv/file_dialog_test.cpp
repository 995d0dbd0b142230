// The file dialog on a temporary directory: directories first, then the
// files the wildcard matches; a typed wildcard or directory changes the
// listing and is refused as a choice; a missing directory and an invalid
// name get their messages; the full-name function; the change-directory
// dialog.
#include "platform/tv/file_dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <fstream>

#include "platform/tv/change_dir_dialog.h"
#include "platform/tv/file_info_pane.h"
#include "platform/tv/file_input_line.h"
#include "platform/tv/file_list.h"
#include "platform/tv/file_paths.h"
#include "platform/tv/input_line.h"
#include "tv_fixture.h"

namespace orvex::tv::test {
namespace {

namespace fs = std::filesystem;

// A directory of its own, the current directory while it lives.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/orvex-tv-XXXXXX";
    // mkdtemp writes the finished name over the X's, so the pattern has to be a writable local
    // array and not a pointer to a literal.
    path_ = mkdtemp(pattern);
    // Read before the chdir below, because the destructor has to return to this directory.
    previous_ = GetCurDir();
    if (chdir(path_.c_str()) != 0) path_.clear();
  }
  ~TempDir() {
    // The process has to step out of the directory before it is removed. If it cannot, the tree
    // stays on disk.
    if (chdir(previous_.c_str()) != 0) return;
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing, which in a destructor would
    // end the whole test program.
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, and while the first object still needs
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  void File(const std::string& name, std::size_t bytes = 10) const {
    // The temporary stream closes at the end of this statement, so the file has its full size on
    // return. No newline is added: 1234 bytes asked for are 1234 bytes on disk.
    std::ofstream(path_ + "/" + name) << std::string(bytes, 'x');
  }
  void Dir(const std::string& name) const { fs::create_directories(path_ + "/" + name); }
  // Ends in a slash, as the dialog's own directory does, so tests can compare the two directly or
  // append a name.
  std::string path() const { return path_ + "/"; }

 private:
  std::string path_;
  std::string previous_;
};

// The slash added to directories makes one comparison check kind as well as order: the parent
// entry ".." comes out as "../".
std::vector<std::string> Listed(const FileList& list) {
  std::vector<std::string> names;
  for (const dos::FoundFile& e : list.entries())
    names.push_back(e.directory ? e.name + "/" : e.name);
  return names;
}

// GoogleTest builds a new fixture object for each test, so each starts in a fresh directory and
// cannot see changes another made.
class FileDialogTest : public testing::Test {
 protected:
  // The names mix case and are not created in sorted order, so the expected listings prove both
  // matching and sorting. "sub" must exist before "sub/inner.FIG" is written, since an ofstream
  // creates no directories.
  void SetUp() override {
    dir_.File("b.FIG", 1234);
    dir_.File("a.fig");
    dir_.File("c.GIF");
    dir_.File(".hidden.FIG");
    dir_.Dir("sub");
    dir_.Dir("Older");
    dir_.File("sub/inner.FIG");
  }
  TempDir dir_;
};

TEST_F(FileDialogTest, ListsDirectoriesFirstThenTheMatchingFiles) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  FileDialog d("*.FIG", "Open", "~N~ame", fdOpenButton, 100);
  EXPECT_EQ(d.directory, dir_.path());
  // "a.fig" matches "*.FIG", so case is ignored. "c.GIF" fails the wildcard, and ".hidden.FIG" is
  // left out although its ending fits.
  EXPECT_EQ(Listed(*d.file_list),
            (std::vector<std::string>{"../", "Older/", "sub/", "a.fig", "b.FIG"}));
  EXPECT_EQ(d.file_name->data, "*.FIG");
  // The name line starts with the focus, which is why other tests can type without moving to it
  // first.
  EXPECT_EQ(d.Current(), d.file_name);
}

TEST_F(FileDialogTest, TheScreenShowsTheListNameLineAndInformation) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  auto d = std::make_unique<FileDialog>("*.FIG", "Open a picture", "~N~ame", fdOpenButton, 100);
  // The script is queued first and runs inside ExecView, so its callbacks reach the dialog through
  // this plain pointer.
  FileDialog* raw = d.get();
  term.Key(kbTab);  // to the list: the name line shows the focused entry
  term.Key(kbCtrlPgDn);
  term.Then([&] {
    const std::string screen = ScreenText(term);
    EXPECT_NE(screen.find(" Open a picture "), std::string::npos) << screen;
    EXPECT_NE(screen.find("../"), std::string::npos);
    EXPECT_EQ(raw->file_name->data, "b.FIG");
    EXPECT_NE(screen.find(dir_.path() + "*.FIG"), std::string::npos) << screen;
    EXPECT_NE(screen.find("b.FIG"), std::string::npos);
    EXPECT_NE(screen.find("1234  "), std::string::npos) << screen;  // its size, then its date
  });
  term.Key(kbEsc);
  app.desktop->ExecView(d);
}

TEST_F(FileDialogTest, AWildcardTypedChangesTheListingAndIsRefused) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  auto d = std::make_unique<FileDialog>("*.FIG", "Open", "~N~ame", fdOpenButton, 100);
  FileDialog* raw = d.get();
  term.Type("*.GIF");
  term.Key(kbEnter);
  term.Then([&] {
    EXPECT_EQ(raw->wild_card, "*.GIF");
    // The wildcard filters files only; the directories stay listed so that the user can still move
    // about.
    EXPECT_EQ(Listed(*raw->file_list),
              (std::vector<std::string>{"../", "Older/", "sub/", "c.GIF"}));
    EXPECT_EQ(raw->Current(), raw->file_list);  // the list takes the focus
  });
  term.Key(kbShiftTab);
  term.Type("c.GIF");
  term.Key(kbEnter);
  // The first Enter only changed the listing. Had it ended the dialog, the name typed later would
  // not be the result.
  EXPECT_EQ(app.desktop->ExecView(d), cmFileOpen);
  EXPECT_EQ(d->GetFileName(), dir_.path() + "c.GIF");
}

TEST_F(FileDialogTest, ADirectoryChosenInTheListIsEnteredAndRefused) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  auto d = std::make_unique<FileDialog>("*.FIG", "Open", "~N~ame", fdOpenButton, 100);
  FileDialog* raw = d.get();
  term.Key(kbTab);
  term.Type("su");  // type for search: "sub/"
  term.Then([&] { EXPECT_EQ(raw->file_name->data, "sub/*.FIG"); });
  term.Key(kbEnter);
  term.Then([&] {
    EXPECT_EQ(raw->directory, dir_.path() + "sub/");
    // The parent entry comes first and has the focus after entering, so the next Enter goes back
    // up.
    EXPECT_EQ(Listed(*raw->file_list), (std::vector<std::string>{"../", "inner.FIG"}));
  });
  term.Key(kbEnter);  // on "..": back up
  term.Then([&] { EXPECT_EQ(raw->directory, dir_.path()); });
  term.Key(kbEsc);
  EXPECT_EQ(app.desktop->ExecView(d), cmCancel);
}

TEST_F(FileDialogTest, TheParentEntryShowsTheParentDirectorysOwnDate) {
  // The directory above "sub" last changed on 5 January 2027 at 14:05,
  // local time.
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 mean January 2027.
  local.tm_year = 2027 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 5;
  local.tm_hour = 14;
  local.tm_min = 5;
  // A negative value lets mktime work out whether daylight saving time applies.
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  // Set after SetUp has created its files, because each new entry would change the directory's
  // modification time again.
  ASSERT_EQ(utimensat(AT_FDCWD, dir_.path().c_str(), times, 0), 0);
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  auto d = std::make_unique<FileDialog>("*.FIG", "Open", "~N~ame", fdOpenButton, 100);
  FileDialog* raw = d.get();
  term.Key(kbTab);
  term.Type("su");
  term.Key(kbEnter);  // into "sub", the focus on ".."
  term.Then([&] {
    ASSERT_EQ(raw->directory, dir_.path() + "sub/");
    ASSERT_NE(raw->file_list->FocusedEntry(), nullptr);
    EXPECT_EQ(raw->file_list->FocusedEntry()->name, "..");
    const std::string screen = ScreenText(term);
    EXPECT_NE(screen.find("Directory  Jan 05, 2027  14:05"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("???"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("1980"), std::string::npos) << screen;
  });
  term.Key(kbEsc);
  EXPECT_EQ(app.desktop->ExecView(d), cmCancel);
}

TEST_F(FileDialogTest, AMissingDirectoryAndAnInvalidNameGetMessages) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  auto d = std::make_unique<FileDialog>("*.*", "Delete file", "~N~ame", fdOKButton, 100);
  // The same missing directory is tried twice: with a wildcard it is a listing to change to, with
  // a plain name below it is a file to choose, and each gets its own message.
  term.Type("nowhere/*.FIG");
  term.Key(kbEnter);
  term.Then(
      [&] { EXPECT_TRUE(RowHas(term, 10, "Invalid drive or directory.")) << ScreenText(term); });
  term.Key(kbEnter);  // OK
  term.Key(kbHome);
  // Empties the line, so that the second name is not joined to the first.
  term.Key(kbCtrlY);
  term.Type("nowhere/x.FIG");
  term.Key(kbEnter);
  term.Then([&] { EXPECT_TRUE(RowHas(term, 10, "Invalid file name.")) << ScreenText(term); });
  term.Key(kbEnter);
  term.Key(kbEsc);
  EXPECT_EQ(app.desktop->ExecView(d), cmCancel);
}

TEST_F(FileDialogTest, TheFullNameWorksOutTheLine) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  FileDialog d("*.FIG", "Open", "~N~ame", fdOpenButton | fdNoLoadDir, 100);
  const struct {
    std::string typed;
    std::string full;
  } cases[] = {
      {"chart", dir_.path() + "chart.FIG"},  // the wildcard's extension
      {"chart.gif", dir_.path() + "chart.gif"},
      {"  b.FIG ", dir_.path() + "b.FIG"},
      {"sub/../a.fig", dir_.path() + "a.fig"},
      {"/etc/hosts", "/etc/hosts"},
      {"sub", dir_.path() + "sub"},  // a directory gets no extension
      {"", dir_.path()},
  };
  // The dialog is never run; each case puts its text straight into the name line. "chart" has no
  // extension and takes ".FIG" from "*.FIG", while "chart.gif" keeps its own.
  for (const auto& c : cases) {
    d.file_name->data = c.typed;
    EXPECT_EQ(d.GetFileName(), c.full) << c.typed;
  }
}

TEST_F(FileDialogTest, ChangeDirectoryShowsTheTreeAndChangesTheDirectory) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  auto d = std::make_unique<ChangeDirDialog>(cdNormal, 102);
  ChangeDirDialog* raw = d.get();
  // The input line shows the directory without the final slash, while the tree's focused path
  // keeps it.
  const std::string here = dir_.path().substr(0, dir_.path().size() - 1);
  EXPECT_EQ(raw->dir_input()->data, here);
  term.Then([&] {
    EXPECT_NE(ScreenText(term).find("Directory tree"), std::string::npos);
    EXPECT_EQ(raw->dir_list()->FocusedPath(), dir_.path());
  });
  term.Key(kbTab);   // the tree
  term.Key(kbDown);  // "Older"
  term.Key(kbDown);  // "sub"
  term.Then([&] {
    EXPECT_EQ(raw->dir_input()->data, here + "/sub");
    const std::string screen = ScreenText(term);
    // A tee marks an entry with a sibling below it, a corner the last one: "Older" comes before
    // "sub".
    EXPECT_NE(screen.find("\u251C\u2500\u2500Older"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2514\u2500\u2500sub"), std::string::npos);
  });
  term.Key(kbEnter);  // the default: OK
  EXPECT_EQ(app.desktop->ExecView(d), cmOK);
  // OK changes the directory of the process itself, not just the dialog's text.
  EXPECT_EQ(GetCurDir(), dir_.path() + "sub/");
}

TEST_F(FileDialogTest, ChangeDirectoryRefusesADirectoryThatIsNotThere) {
  HeadlessTerminal term;
  ScopedTerminal use(term);
  TestApp app;
  auto d = std::make_unique<ChangeDirDialog>(cdNormal, 102);
  term.Type("missing");
  term.Key(kbEnter);
  term.Then([&] { EXPECT_NE(ScreenText(term).find("Invalid directory."), std::string::npos); });
  term.Key(kbEnter);
  term.Key(kbEsc);
  EXPECT_EQ(app.desktop->ExecView(d), cmCancel);
  // The refused name and the cancel both leave the current directory as it was.
  EXPECT_EQ(GetCurDir(), dir_.path());
}

TEST(FilePaths, ExpandPathWorksOutDotsAndSlashes) {
  // The second argument is the base for relative names. Here "." drops out and ".." cancels "b",
  // leaving "a/c" under "/x/".
  EXPECT_EQ(ExpandPath("a/./b/../c", "/x/"), "/x/a/c");
  // Three steps up from a base two levels deep stop at the root.
  EXPECT_EQ(ExpandPath("../../..", "/x/y/"), "/");
  // An absolute name ignores the base; doubled slashes become one and a final slash is kept.
  EXPECT_EQ(ExpandPath("//a//b/", "/"), "/a/b/");
  EXPECT_EQ(ExpandPath("", "/x/"), "/x/");
  EXPECT_EQ(ExpandPath("sub/..", "/x/"), "/x/");
  EXPECT_TRUE(IsWild("/a/*.FIG"));
  // Only the part after the last slash counts, so a star in a directory name does not make the
  // path wild.
  EXPECT_FALSE(IsWild("/a*/b.FIG"));
  // Nothing follows the last slash, so there is no file name to accept.
  EXPECT_FALSE(ValidFileName("/tmp/"));
  EXPECT_FALSE(ValidFileName("/tmp/a\x01"));
  // The file itself need not exist, so a name for a new file passes.
  EXPECT_TRUE(ValidFileName("/tmp/new.FIG"));
}

}  // namespace
}  // namespace orvex::tv::test
