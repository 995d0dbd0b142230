/*
 * Converts a PictureRecord to its JSON text and back. Writing puts the fields into an ordered
 * object; reading first insists on `start` and `picture`, then fills the others through the
 * Take... helpers, which leave their target alone when a field is missing or has the wrong type.
 * Thus the defaults of PictureRecord, or those set just before a call, decide what an incomplete
 * record means.
 */
#include "archive/picture_record.h"

#include <nlohmann/json.hpp>

#include "archive/picture_names.h"

namespace orvex::archive {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kIndent = 2;

// The pointer leads into `object` and is good only while that lives. A field written as null is
// found, not absent; the type tests of the callers turn it down.
const Json* Member(const Json& object, std::string_view name) {
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

void TakeText(const Json& object, std::string_view name, std::string& out) {
  if (const Json* value = Member(object, name); value && value->is_string())
    out = value->get<std::string>();
}

void TakeInt(const Json& object, std::string_view name, int& out) {
  // A number written with a fraction is not an integer to the library: 120 is taken, 120.0 leaves
  // the default. TakeNumber accepts both.
  if (const Json* value = Member(object, name); value && value->is_number_integer())
    out = value->get<int>();
}

void TakeNumber(const Json& object, std::string_view name, double& out) {
  if (const Json* value = Member(object, name); value && value->is_number())
    out = value->get<double>();
}

void TakeTime(const Json& object, std::string_view name, UtcSeconds& out) {
  if (const Json* value = Member(object, name); value && value->is_string()) {
    if (const auto time = ParseIsoUtc(value->get<std::string>())) out = *time;
  }
}

}  // namespace

std::string RecordJson(const PictureRecord& record) {
  // The ordered object keeps its fields as they were inserted, so the order of these assignments
  // is the order in the file.
  Json json;
  json[field::kStart] = IsoUtc(record.start);
  json[field::kEnd] = IsoUtc(record.end);
  json[field::kLpm] = record.lpm;
  json[field::kIoc] = record.ioc;
  json[field::kBlackHz] = record.black_hz;
  json[field::kWhiteHz] = record.white_hz;
  json[field::kClockHz] = record.clock_hz;
  json[field::kLines] = record.lines;
  json[field::kRows] = record.rows;
  json[field::kStop] = record.stop;
  json[field::kInterface] = record.interface;
  json[field::kSource] = record.source;
  json[field::kPicture] = record.picture;
  json[field::kLabel] = record.label;
  // An unmeasured quality is written as null, which ParseRecord reads back as none.
  json[field::kQuality] = record.quality ? Json(*record.quality) : Json(nullptr);
  json[field::kTimeFrom] = record.time_from;
  if (!record.full.empty()) json[field::kFull] = record.full;
  // A source or label in another encoding than UTF-8 (a recording's file
  // name) is kept readable rather than refused.
  return json.dump(kIndent, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool ParseRecord(std::string_view text, PictureRecord& record, std::string& error) {
  // The `false` turns exceptions off: malformed text yields a discarded value, tested next.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  PictureRecord read;
  const Json* start = Member(json, field::kStart);
  const std::optional<UtcSeconds> start_time =
      start && start->is_string() ? ParseIsoUtc(start->get<std::string>()) : std::nullopt;
  if (!start_time) {
    error = "no \"start\" time in ISO 8601 UTC";
    return false;
  }
  read.start = *start_time;
  // Set before TakeTime, so a record without a usable `end` ends when it starts rather than in
  // 1970.
  read.end = read.start;
  TakeTime(json, field::kEnd, read.end);
  TakeText(json, field::kPicture, read.picture);
  // An accepted name has no '/', so joined to the day folder it names a file directly in it.
  if (!IsPictureName(read.picture)) {
    error = "no \"picture\" name of the archive";
    return false;
  }
  TakeInt(json, field::kLpm, read.lpm);
  TakeInt(json, field::kIoc, read.ioc);
  TakeNumber(json, field::kBlackHz, read.black_hz);
  TakeNumber(json, field::kWhiteHz, read.white_hz);
  TakeNumber(json, field::kClockHz, read.clock_hz);
  TakeInt(json, field::kLines, read.lines);
  TakeInt(json, field::kRows, read.rows);
  TakeText(json, field::kStop, read.stop);
  TakeText(json, field::kInterface, read.interface);
  TakeText(json, field::kSource, read.source);
  TakeText(json, field::kLabel, read.label);
  // -1 lies outside the accepted range and so stands for "not given". 0 and 1 are kept; a value
  // such as 1.5 leaves the quality empty.
  double quality = -1;
  TakeNumber(json, field::kQuality, quality);
  if (quality >= 0 && quality <= 1) read.quality = quality;
  TakeText(json, field::kTimeFrom, read.time_from);
  TakeText(json, field::kFull, read.full);
  // The full picture is optional, so a name of the wrong shape is dropped without refusing the
  // record.
  if (!read.full.empty() && !IsFullPictureName(read.full)) read.full.clear();
  // The caller's record is replaced only here, so a refused text leaves it as it was.
  record = std::move(read);
  return true;
}

}  // namespace orvex::archive
