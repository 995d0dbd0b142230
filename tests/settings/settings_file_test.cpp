/*
 * Checks LoadSettings and SaveSettings against real files in a temporary station directory, down
 * to single byte offsets of the 164-byte record. Both work on globals: TheSettings holds the
 * record, ProgramDir says where the file is, and TheSettingsFile carries the outcome of a load
 * over to the next save. That is why a refused file is replaced only after a setting has changed,
 * and why the order of load, change and save matters in these tests.
 */
#include "settings/settings_file.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "platform/dos/dos_file.h"
#include "settings/settings_state.h"
#include "support/scoped_env.h"

namespace orvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Resets the globals both before and after each test, because a refusal left in TheSettingsFile
// would change what the next SaveSettings does.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TheSettings = DefaultSettings();
    TheSettingsFile = SettingsFileState{};
    // ProgramDir is given with its closing slash here and in the tests that move it.
    ProgramDir = station.path() + "/";
  }
  void TearDown() override {
    TheSettings = DefaultSettings();
    TheSettingsFile = SettingsFileState{};
    ProgramDir.clear();
  }
  std::string FilePath() const { return station / "ORVEX.CNF"; }
  void WriteFile(const Bytes& bytes) const {
    std::ofstream(FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  Bytes ReadFile() const {
    std::ifstream in(FilePath(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Compares raw bytes, so a change in a field that the test does not name is noticed too.
  static bool SameRecord(const SettingsRecord& a, const SettingsRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  test_env::TempDir station;
};

// A settings file made by hand: every field a value other than its default.
Bytes HandMadeFile() {
  Bytes bytes(kSettingsRecordSize, 0);
  // Low byte first: 1510 is 0x05E6 and is stored as E6 05.
  auto put16 = [&](std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  put16(0, 1);
  put16(2, 1);
  put16(4, 0x3D40);  // InternalClock 1195328 = 0x00123D40
  put16(6, 0x0012);
  // Nine words at offsets 8 to 25, from LinesPerMinuteIndex to PhasingIndex in the order in which
  // the load test checks them.
  const std::uint16_t receiver[] = {0, 2, 1, 0, 0, 1, 0, 2, 2};
  for (std::size_t i = 0; i < 9; ++i)
    put16(8 + 2 * i, receiver[i]);
  // The buffer path is a length byte followed by its characters. The next field starts at 106, so
  // the text has room for 79 bytes, and those after the ninth stay zero.
  bytes[26] = 9;
  for (std::size_t i = 0; i < 9; ++i)
    bytes[27 + i] = static_cast<std::uint8_t>("/var/fax/"[i]);
  put16(106, 2);
  put16(108, 1);
  put16(110, 1510);
  put16(112, 2290);
  put16(114, 780);
  // Sixteen entries of three bytes, counting down from 63: entry 0 is 63, 62, 61 and entry 15 is
  // 18, 17, 16. They fill offsets 116 to 163, the end of the record.
  for (std::size_t i = 0; i < 48; ++i)
    bytes[116 + i] = static_cast<std::uint8_t>(63 - i);
  return bytes;
}

TEST_F(SettingsFileTest, LoadsAHandMadeFileFieldByField) {
  WriteFile(HandMadeFile());
  ASSERT_EQ(LoadSettings(), dos::kIoOk);
  const SettingsRecord& s = TheSettings;
  EXPECT_EQ(s.SerialPortIndex, 1);
  EXPECT_EQ(s.PrinterIndex, 1);
  EXPECT_EQ(s.InternalClock, 1195328);
  EXPECT_EQ(s.LinesPerMinuteIndex, 0);
  EXPECT_EQ(s.CompressionIndex, 2);
  EXPECT_EQ(s.DutyCycleIndex, 1);
  EXPECT_EQ(s.XAxesIndex, 0);
  EXPECT_EQ(s.YAxesIndex, 0);
  EXPECT_EQ(s.PaletteIndex, 1);
  EXPECT_EQ(s.StartToneIndex, 0);
  EXPECT_EQ(s.StopToneIndex, 2);
  EXPECT_EQ(s.PhasingIndex, 2);
  EXPECT_EQ(BufferPathText(s), "/var/fax/");
  EXPECT_EQ(s.SavingFormatIndex, 2);
  EXPECT_EQ(s.PrinterFormatIndex, 1);
  EXPECT_EQ(s.BlackFrequency, 1510);
  EXPECT_EQ(s.WhiteFrequency, 2290);
  EXPECT_EQ(s.FrequencySpan, 780);
  EXPECT_EQ(s.ColourPalette[0], (RgbEntry{63, 62, 61}));
  EXPECT_EQ(s.ColourPalette[15], (RgbEntry{18, 17, 16}));
}

TEST_F(SettingsFileTest, ASavedFileIsExactly164BytesAndReadsBackWhole) {
  WriteFile(HandMadeFile());
  ASSERT_EQ(LoadSettings(), dos::kIoOk);
  TheSettings.BlackFrequency = 1234;  // as a calibration leaves them
  TheSettings.WhiteFrequency = 2345;
  TheSettings.FrequencySpan = 1111;
  TheSettings.ColourPalette[7] = RgbEntry{1, 2, 3};  // as the palette editor does
  const SettingsRecord saved = TheSettings;

  ASSERT_EQ(SaveSettings(), dos::kIoOk);
  const Bytes file = ReadFile();
  ASSERT_EQ(file.size(), kSettingsRecordSize);
  EXPECT_EQ(file[110] | file[111] << 8, 1234);
  // Entry 7 starts at 116 + 21 = 137, so this is its third component, at offset 139.
  EXPECT_EQ(file[116 + 7 * 3 + 2], 3);

  // Without this reset the comparison would pass even if the load did nothing.
  TheSettings = DefaultSettings();
  ASSERT_EQ(LoadSettings(), dos::kIoOk);
  EXPECT_TRUE(SameRecord(TheSettings, saved));
}

TEST_F(SettingsFileTest, SavingTheDefaultsGivesTheirBytes) {
  ASSERT_EQ(SaveSettings(), dos::kIoOk);
  const Bytes file = ReadFile();
  ASSERT_EQ(file.size(), kSettingsRecordSize);
  // Offsets 0 to 26. The clock at offset 4 reads 0x001234DC, which is 1193180, and the closing
  // zero is the length of an empty buffer path.
  const Bytes start = {0, 0, 0, 0, 0xDC, 0x34, 0x12, 0, 2, 0, 0, 0, 0, 0,
                       1, 0, 1, 0, 0,    0,    1,    0, 1, 0, 1, 0, 0};
  EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
  EXPECT_EQ(file[110] | file[111] << 8, 1000);
  EXPECT_EQ(file[112] | file[113] << 8, 5000);
  EXPECT_EQ(file[116 + 3 * 15], 63);
}

TEST_F(SettingsFileTest, AMissingFileLeavesTheDefaults) {
  // The default is 2, so a value of 1 tells settings left as they were from settings reset to
  // their defaults.
  TheSettings.LinesPerMinuteIndex = 1;
  EXPECT_EQ(LoadSettings(), dos::kIoFileNotFound);
  EXPECT_EQ(TheSettings.LinesPerMinuteIndex, 1);
}

TEST_F(SettingsFileTest, AShortFileLeavesTheSettingsWhollyAsTheyWere) {
  const Bytes full = HandMadeFile();
  // An empty file, a cut inside the first field, a cut just before the length byte of the path,
  // and one byte too few. None may leave part of a record in TheSettings.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{26}, std::size_t{163}}) {
    WriteFile(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)));
    TheSettings = DefaultSettings();
    EXPECT_EQ(LoadSettings(), dos::kIoReadPastEnd) << size << " bytes";
    EXPECT_TRUE(SameRecord(TheSettings, DefaultSettings())) << size << " bytes";
  }
}

// A longer file is no settings record of this station (its first record
// may be anything): refused as a short one is, and said why.
TEST_F(SettingsFileTest, ALongerFileIsRefusedAndSaysWhy) {
  // The first 164 bytes are a record that would load by itself, so it is the length alone that
  // gets the file refused.
  Bytes bytes = HandMadeFile();
  bytes.resize(400, 0xEE);
  WriteFile(bytes);
  EXPECT_EQ(LoadSettings(), dos::kIoAccessDenied);
  EXPECT_TRUE(SameRecord(TheSettings, DefaultSettings()));
  EXPECT_TRUE(TheSettingsFile.refused);
  EXPECT_NE(TheSettingsFile.problem.find("is 400 bytes, not the 164 of a settings record"),
            std::string::npos)
      << TheSettingsFile.problem;
}

TEST_F(SettingsFileTest, WhatIsNoSettingsFileIsRefusedAtOnceAndSaidWhy) {
  ASSERT_EQ(mkfifo(FilePath().c_str(), 0600), 0);  // read, it would wait for ever
  EXPECT_EQ(LoadSettings(), dos::kIoAccessDenied);
  EXPECT_TRUE(TheSettingsFile.refused);
  EXPECT_NE(TheSettingsFile.problem.find("is a FIFO, not a file"), std::string::npos);
  // The name has to be free again, since creating a symbolic link fails where something already
  // exists.
  std::filesystem::remove(FilePath());
  // The kind of file is judged behind the link: the message names the character device, not a
  // link.
  std::filesystem::create_symlink("/dev/zero", FilePath());
  EXPECT_EQ(LoadSettings(), dos::kIoAccessDenied);
  EXPECT_NE(TheSettingsFile.problem.find("is a character device, not a file"), std::string::npos);
  EXPECT_TRUE(SameRecord(TheSettings, DefaultSettings()));
}

// Follows one refused file through three saves: one without a change, one after a change, which
// moves the damaged file to the .bak name, and one more, by which time the file is an ordinary
// one.
TEST_F(SettingsFileTest, ARefusedFileIsLeftAloneUnlessTheSettingsChangeAndThenKeptAside) {
  const Bytes damaged(100, 0x5A);
  WriteFile(damaged);
  EXPECT_EQ(LoadSettings(), dos::kIoReadPastEnd);
  EXPECT_NE(TheSettingsFile.problem.find("is 100 bytes, not the 164"), std::string::npos);
  // Nothing changed: the exit writes nothing.
  EXPECT_EQ(SaveSettings(), dos::kIoOk);
  EXPECT_EQ(ReadFile(), damaged);
  EXPECT_EQ(TheSettingsFile.kept_aside, "");
  // The operator set something: the new record is written, the old file kept.
  TheSettings.LinesPerMinuteIndex = 1;
  EXPECT_EQ(SaveSettings(), dos::kIoOk);
  EXPECT_EQ(ReadFile().size(), kSettingsRecordSize);
  EXPECT_EQ(TheSettingsFile.kept_aside, FilePath() + ".bak");
  std::ifstream backup(FilePath() + ".bak", std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(backup), std::istreambuf_iterator<char>()),
            damaged);
  // From now on the file is the station's own again.
  EXPECT_FALSE(TheSettingsFile.refused);
  TheSettings.LinesPerMinuteIndex = 2;
  EXPECT_EQ(SaveSettings(), dos::kIoOk);
  // The file replaced this time was a good record, so no backup is reported and the earlier name
  // is cleared.
  EXPECT_EQ(TheSettingsFile.kept_aside, "");
}

TEST_F(SettingsFileTest, AFileThatMayNotBeReadIsReportedAndLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  WriteFile(HandMadeFile());
  chmod(FilePath().c_str(), 0);
  EXPECT_EQ(LoadSettings(), dos::kIoAccessDenied);
  EXPECT_NE(TheSettingsFile.problem.find("cannot be read (Permission denied)"), std::string::npos);
  // The save succeeds because no setting has changed since the refused load, so there is nothing
  // to write.
  EXPECT_EQ(SaveSettings(), dos::kIoOk);
  // Readable again, so that ReadFile can compare the contents.
  chmod(FilePath().c_str(), 0600);
  EXPECT_EQ(ReadFile(), HandMadeFile());
}

TEST_F(SettingsFileTest, SavingCreatesTheStationDirectory) {
  // Neither of the two directory levels has been made, so the save has to create both.
  ProgramDir = station / "new/station/";
  ASSERT_EQ(SaveSettings(), dos::kIoOk);
  EXPECT_EQ(std::filesystem::file_size(station / "new/station/ORVEX.CNF"), kSettingsRecordSize);
}

TEST_F(SettingsFileTest, AnUncreatableFileIsReportedAndChangesNothing) {
  // A plain file stands where the path needs a directory, so the directory can neither be created
  // nor entered, and both calls report the path as not found.
  std::ofstream(station / "plain") << "x";
  ProgramDir = station / "plain/";
  EXPECT_EQ(SaveSettings(), dos::kIoPathNotFound);
  EXPECT_EQ(LoadSettings(), dos::kIoPathNotFound);
  EXPECT_TRUE(SameRecord(TheSettings, DefaultSettings()));
}

// A disk that fills part-way through the record: the write fails with the
// disk-full code and the last whole record stays, with nothing beside it.
TEST_F(SettingsFileTest, AFullDiskPartWayKeepsTheLastWholeRecord) {
  WriteFile(HandMadeFile());
  TheSettings.BlackFrequency = 1234;
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that SaveSettings can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Less than the 164 bytes of a record, so the write fails part-way. Only the soft limit is
  // lowered, which lets the test raise it again without special rights.
  small.rlim_cur = 100;  // bytes a file may grow to
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::uint16_t result = SaveSettings();
  // The limit and the signal setting hold for the whole process, so both are put back before any
  // check can fail or write output.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(result, dos::kIoDiskFull);
  EXPECT_EQ(ReadFile(), HandMadeFile());
  // Counts the directory entries: one means that only the settings file is there, with no partly
  // written file left over.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(station.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace orvex
