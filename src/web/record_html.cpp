/*
 * Builds the pieces of HTML shared by the pages: addresses, captions, the record table and the
 * page frame. Small helpers turn numbers into text and wrap values in table rows and links. Text
 * from the record is escaped where it enters the HTML, whereas captions and times come back as
 * plain text that the caller must escape. PageStart leaves the body and main elements open, so
 * each page has to finish with PageEnd.
 */
#include "web/record_html.h"

#include <cstdio>

#include "archive/picture_names.h"
#include "web/html_text.h"

namespace orvex::web {
namespace {

std::string Row(std::string_view name, std::string_view value_html) {
  // Both values go in as they are, so that a cell can hold links or entities; callers escape plain
  // text first.
  return "<tr><th>" + std::string(name) + "</th><td>" + std::string(value_html) + "</td></tr>\n";
}

std::string Hz(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f Hz", value);
  return text;
}

std::string ClockHz(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f Hz", value);
  return text;
}

std::string QualityText(const archive::PictureRecord& record) {
  // The quality is optional, and when present it is a fraction: 0.87 shows as "87%".
  if (!record.quality) return "not measured";
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", *record.quality * 100);
  return text;
}

std::string KindOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "chart.gif" gives "GIF"; a name without a dot gives an empty text.
  std::string kind(dot == std::string_view::npos ? "" : name.substr(dot + 1));
  for (char& c : kind)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return kind;
}

std::string Link(const std::string& url, std::string_view text) {
  return "<a href=\"" + HtmlEscape(url) + "\">" + HtmlEscape(text) + "</a>";
}

}  // namespace

std::string ViewUrl(const archive::ArchiveEntry& entry) {
  return "/view/" + entry.day + "/" + entry.stem;
}

std::string PngUrl(const archive::ArchiveEntry& entry) {
  return "/pictures/" + entry.day + "/" + entry.stem + ".png";
}

std::string ThumbnailUrl(const archive::ArchiveEntry& entry) {
  return "/thumbs/" + entry.day + "/" + entry.stem + ".png";
}

std::string ShownTime(archive::UtcSeconds time) {
  std::string iso = archive::IsoUtc(time);  // "2025-10-25T07:48:04Z"
  // Position 10 holds the T between date and time, and the last character is the Z, so this
  // depends on the exact form shown above.
  iso[10] = ' ';
  iso.pop_back();
  return iso + " UTC";
}

std::string Caption(const archive::ArchiveEntry& entry) {
  const archive::PictureRecord& record = entry.record;
  // Day and time always appear; an empty label and a rate or IOC of zero or less are left out. A
  // full caption ends like "DWD, 120 lpm, IOC 576".
  std::string text = entry.day + " " + archive::TimeOfDayName(record.start).substr(0, 4) + "Z";
  if (!record.label.empty()) text += " " + record.label;
  if (record.lpm > 0) text += ", " + std::to_string(record.lpm) + " lpm";
  if (record.ioc > 0) text += ", IOC " + std::to_string(record.ioc);
  return text;
}

std::string RecordTable(const archive::ArchiveEntry& entry) {
  const archive::PictureRecord& record = entry.record;
  std::string html = "<table class=\"record\">\n";
  html += Row("Start", HtmlEscape(ShownTime(record.start)));
  html += Row("End", HtmlEscape(ShownTime(record.end)));
  // The dash is an entity and must not be escaped, so only the label itself passes through
  // HtmlEscape.
  html += Row("Station", record.label.empty() ? "&mdash;" : HtmlEscape(record.label));
  html += Row("Lines a minute", std::to_string(record.lpm));
  html += Row("IOC", std::to_string(record.ioc));
  html += Row("Stopped by", HtmlEscape(record.stop));
  html += Row("Quality", QualityText(record));
  html += Row("Lines, rows", std::to_string(record.lines) + ", " + std::to_string(record.rows));
  html += Row("Black, white", Hz(record.black_hz) + ", " + Hz(record.white_hz));
  html += Row("Clock", ClockHz(record.clock_hz));
  html += Row("Interface", HtmlEscape(record.interface));
  html += Row("Source", HtmlEscape(record.source));
  html += Row("Time from", HtmlEscape(record.time_from));
  // The first link names the stored file by its type, the second leads to its record; a third
  // appears only when the record names a full resolution file.
  std::string files = Link("/pictures/" + archive::PicturePath(entry), KindOf(record.picture));
  files += " &middot; " + Link("/pictures/" + archive::RecordPath(entry), "record");
  if (!record.full.empty())
    files += " &middot; " + Link("/pictures/" + entry.day + "/" + record.full, "full resolution");
  html += Row("Files", files);
  html += "</table>\n";
  return html;
}

std::string PageStart(std::string_view title, std::string_view body_attributes) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  html += HtmlEscape(title);
  html +=
      "</title>\n<link rel=\"stylesheet\" href=\"/static/station.css\">\n"
      "<script src=\"/static/station.js\" defer></script>\n</head>\n<body";
  // The attributes are written unescaped, because escaping would break their quotes.
  if (!body_attributes.empty()) {
    html += ' ';
    html += body_attributes;
  }
  // The status span starts empty; the script finds it by its id and fills it.
  html +=
      ">\n<header><a class=\"home\" href=\"/\">ORVEX</a>"
      "<span id=\"status\" class=\"status\"></span></header>\n<main>\n";
  return html;
}

std::string PageEnd() {
  return "</main>\n</body>\n</html>\n";
}

}  // namespace orvex::web
