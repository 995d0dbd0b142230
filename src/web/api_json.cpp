/*
 * Builds the JSON bodies of the API's answers from a gallery page, an archive snapshot and a
 * reception's status. The public functions fill an ordered object, so keys come out in the order
 * they are assigned, and end in Dump. Nothing is kept between calls, and the entries a page points
 * to must stay alive until its text is built.
 */
#include "web/api_json.h"

#include <nlohmann/json.hpp>

#include "web/record_html.h"
#include "web/station_pages.h"

namespace orvex::web {
namespace {

using Json = nlohmann::ordered_json;

// The default handler throws on text that is not valid UTF-8; replace puts U+FFFD in place of the
// bad bytes, so one odd label cannot cost the whole answer. The -1 keeps the JSON on one line.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json PictureJson(const archive::ArchiveEntry& entry) {
  const archive::PictureRecord& record = entry.record;
  Json json;
  json["file"] = archive::PicturePath(entry);
  json["record"] = archive::RecordPath(entry);
  json["png"] = PngUrl(entry);
  json["view"] = ViewUrl(entry);
  json["start"] = archive::IsoUtc(record.start);
  json["end"] = archive::IsoUtc(record.end);
  json["lpm"] = record.lpm;
  json["ioc"] = record.ioc;
  json["stop"] = record.stop;
  json["label"] = record.label;
  // An absent quality becomes null, which a reader can tell from a quality of 0.
  json["quality"] = record.quality ? Json(*record.quality) : Json(nullptr);
  json["full"] = record.full.empty() ? Json(nullptr) : Json(entry.day + "/" + record.full);
  return json;
}

}  // namespace

std::string PicturesJson(const GalleryPage& page) {
  Json json;
  json["page"] = page.page;
  json["pages"] = page.pages;
  json["total"] = page.total;
  json["per_page"] = kPicturesPerPage;
  Json pictures = Json::array();
  for (const archive::ArchiveEntry* entry : page.entries)
    pictures.push_back(PictureJson(*entry));
  json["pictures"] = std::move(pictures);
  return Dump(json);
}

std::string StatusJson(const ArchiveSnapshot& snapshot,
                       const std::optional<ReceptionStatus>& reception, double uptime_s) {
  const archive::ArchiveEntry* newest = snapshot.entries.empty() ? nullptr : &snapshot.entries[0];
  Json json;
  json["live"] = reception.has_value();
  if (reception) {
    json["state"] = ReceptionStateName(reception->state);
    json["text"] = ReceptionText(*reception);
    json["line"] = reception->line;
    json["rows"] = reception->rows;
    json["version"] = reception->version;
  } else {
    // The same keys are written without a reception, so a client finds them in either case.
    json["state"] = nullptr;
    json["text"] = "";
    json["line"] = 0;
    json["rows"] = 0;
    json["version"] = 0;
  }
  // Before the reception's first save, or without a reception, the archive's newest picture stands
  // in; an empty archive gives null.
  if (reception && !reception->last_saved.empty())
    json["last_saved"] = reception->last_saved;
  else
    json["last_saved"] = newest ? Json(archive::PicturePath(*newest)) : Json(nullptr);
  json["newest"] = newest ? Json(newest->day + "/" + newest->stem) : Json(nullptr);
  json["uptime_s"] = uptime_s;
  Json archive_json;
  archive_json["pictures"] = snapshot.entries.size();
  archive_json["bytes"] = snapshot.bytes;
  archive_json["days"] = snapshot.days.size();
  archive_json["unreadable"] = snapshot.problems.size();
  json["archive"] = std::move(archive_json);
  return Dump(json);
}

std::string ErrorJson(const std::string& message) {
  Json json;
  json["error"] = message;
  return Dump(json);
}

}  // namespace orvex::web
