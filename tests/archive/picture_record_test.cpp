/*
 * Takes records through their JSON form and back, and feeds the parser texts that are broken or
 * only partly usable. A missing start or picture makes ParseRecord fail with a message; other
 * fields that can't be used fall back to their defaults.
 */
#include "archive/picture_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "archive/sample_archive.h"

namespace orvex::archive {
namespace {

TEST(PictureRecordTest, ReadsBackWhatItWrites) {
  PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "DWD");
  record.picture = "074804Z_DWD.png";
  record.full = "074804Z_DWD.full.png";
  // 0.875 is 7/8, exact in binary, so it can be compared for equality after the trip through text.
  record.quality = 0.875;
  PictureRecord read;
  std::string error;
  ASSERT_TRUE(ParseRecord(RecordJson(record), read, error)) << error;
  // Comparing the two texts covers every field written, with no need for an equality operator on
  // the record.
  EXPECT_EQ(RecordJson(read), RecordJson(record));
  EXPECT_EQ(read.start, record.start);
  EXPECT_EQ(read.quality, 0.875);
  EXPECT_EQ(read.full, "074804Z_DWD.full.png");
}

TEST(PictureRecordTest, WritesEveryFieldUnderItsName) {
  PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "DWD");
  record.picture = "074804Z_DWD.png";
  record.quality.reset();
  const nlohmann::json json = nlohmann::json::parse(RecordJson(record));
  for (const std::string_view name :
       {field::kStart, field::kEnd, field::kLpm, field::kIoc, field::kBlackHz, field::kWhiteHz,
        field::kClockHz, field::kLines, field::kRows, field::kStop, field::kInterface,
        field::kSource, field::kPicture, field::kLabel, field::kQuality, field::kTimeFrom})
    EXPECT_TRUE(json.contains(name)) << name;
  EXPECT_EQ(json["start"], "2025-10-25T07:48:04Z");
  EXPECT_EQ(json["end"], "2025-10-25T07:58:04Z");
  EXPECT_EQ(json["stop"], "stop tone");
  // An unknown quality keeps its key with a null value, whereas an empty full name leaves its key
  // out altogether.
  EXPECT_TRUE(json["quality"].is_null());
  EXPECT_FALSE(json.contains(field::kFull));
}

TEST(PictureRecordTest, NeedsAStartAndAPictureOfTheArchive) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The third text lacks only its closing brace: a record cut short is refused whole, even with
  // both needed fields readable.
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"start": "2025-10-25T07:48:04Z", "picture": "074804Z.png")", "not a JSON object"},
      {R"({"picture": "074804Z.png"})", "no \"start\" time in ISO 8601 UTC"},
      {R"({"start": "yesterday", "picture": "074804Z.png"})", "no \"start\" time in ISO 8601 UTC"},
      {R"({"start": "2025-10-25T07:48:04Z"})", "no \"picture\" name of the archive"},
      {R"({"start": "2025-10-25T07:48:04Z", "picture": "../../etc/passwd"})",
       "no \"picture\" name of the archive"},
  };
  for (const Case& c : cases) {
    PictureRecord record;
    std::string error;
    EXPECT_FALSE(ParseRecord(c.json, record, error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

TEST(PictureRecordTest, AFieldOfTheWrongTypeStaysAtItsDefault) {
  PictureRecord record;
  std::string error;
  ASSERT_TRUE(ParseRecord(R"({"start": "2025-10-25T07:48:04Z", "picture": "074804Z.png",
                              "lpm": "120", "ioc": 576.5, "label": 7, "quality": 1.5,
                              "full": "../x.full.png", "end": "soon", "extra": [1]})",
                          record, error))
      << error;
  EXPECT_EQ(record.lpm, 0);
  // 576.5 is a number but not a whole one, and it is dropped rather than cut to 576.
  EXPECT_EQ(record.ioc, 0);
  EXPECT_EQ(record.label, "");
  // Here the value is at fault, not the type: 1.5 is refused where 0.875 was read back.
  EXPECT_FALSE(record.quality);
  EXPECT_EQ(record.full, "");
  // An unreadable end falls back to the start, which leaves a reception of zero length instead of
  // an unset time.
  EXPECT_EQ(record.end, record.start);
}

TEST(PictureRecordTest, ALabelThatIsNotUtf8IsWrittenReadably) {
  // A lone F6 byte is not valid UTF-8, and nlohmann's dump throws on such text unless told to
  // replace or ignore it.
  PictureRecord record = test::SampleRecord("2025-10-25T07:48:04Z", "Sch\xF6neck");
  record.picture = "074804Z.png";
  PictureRecord read;
  std::string error;
  ASSERT_TRUE(ParseRecord(RecordJson(record), read, error)) << error;
  // EF BF BD is U+FFFD, the replacement character; the letters around it survive.
  EXPECT_EQ(read.label, "Sch\xEF\xBF\xBDneck");
}

}  // namespace
}  // namespace orvex::archive
