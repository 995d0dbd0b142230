/*
 * Assembles the two HTML pages, the front page and the page of a single picture, by joining
 * strings. The front page puts the live reception first, then the newest picture, then a filtered
 * gallery with links between its pages. Captions and filter values are escaped as they are
 * inserted, while the finished sections are joined unchanged. Ids and data attributes written here
 * are what the script reads to keep an open page up to date.
 */
#include "web/station_pages.h"

#include "web/html_text.h"
#include "web/record_html.h"

namespace orvex::web {
namespace {

std::string NewestSection(const archive::ArchiveEntry* newest) {
  if (!newest)
    return "<section class=\"newest\"><p>No pictures in the archive yet.</p></section>\n";
  std::string html = "<section class=\"newest\">\n<h2>Newest: " + HtmlEscape(Caption(*newest)) +
                     "</h2>\n<div class=\"newest-body\">\n<a class=\"newest-picture\" href=\"" +
                     ViewUrl(*newest) + "\"><img id=\"newest-picture\" src=\"" + PngUrl(*newest) +
                     "\" alt=\"" + HtmlEscape(Caption(*newest)) + "\"></a>\n";
  html += RecordTable(*newest);
  html += "</div>\n</section>\n";
  return html;
}

std::string LiveSection(const std::optional<ReceptionStatus>& reception) {
  // Without a reception the whole section is missing, and the script then finds no live picture to
  // refresh.
  if (!reception) return "";
  const bool rows = reception->rows > 0;
  std::string html = "<section id=\"live\" class=\"live\">\n<h2>Now</h2>\n<p id=\"live-state\">" +
                     HtmlEscape(ReceptionText(*reception)) + "</p>\n";
  html += "<img id=\"live-picture\" alt=\"the picture being received\"";
  // The version goes into the address and into data-version, so the script knows what is on show
  // and loads nothing until the number moves. Without rows the image has no address and stays
  // hidden until the script has loaded one.
  if (rows)
    html += " src=\"/live.png?v=" + std::to_string(reception->version) + "\" data-version=\"" +
            std::to_string(reception->version) + "\"";
  else
    html += " hidden";
  html += ">\n</section>\n";
  return html;
}

std::string Option(const std::string& value, const std::string& shown, bool selected) {
  return "<option value=\"" + HtmlEscape(value) + "\"" + (selected ? " selected" : "") + ">" +
         HtmlEscape(shown) + "</option>";
}

std::string FilterForm(const ArchiveSnapshot& snapshot, const GalleryFilter& filter) {
  // The form uses GET, so the choice lands in the address and can be bookmarked. An empty value
  // stands for no restriction, and that entry is marked as selected when the filter is empty.
  std::string html =
      "<form class=\"filter\" method=\"get\" action=\"/\">\n<label>Day <select name=\"day\">" +
      Option("", "every day", filter.day.empty());
  for (const std::string& day : snapshot.days)
    html += Option(day, day, day == filter.day);
  html += "</select></label>\n<label>Station <select name=\"label\">" +
          Option("", "every station", filter.label.empty());
  for (const std::string& label : snapshot.labels)
    html += Option(label, label, label == filter.label);
  html += "</select></label>\n<button type=\"submit\">Show</button>\n</form>\n";
  return html;
}

std::string PageUrl(const GalleryFilter& filter, std::size_t page) {
  // Empty filters are left out: day 2025-10-25 and page 2 give "/?day=2025-10-25&page=2", and no
  // filter at all gives "/?page=2".
  std::string url = "/?";
  if (!filter.day.empty()) url += "day=" + UrlEncode(filter.day) + "&";
  if (!filter.label.empty()) url += "label=" + UrlEncode(filter.label) + "&";
  return url + "page=" + std::to_string(page);
}

std::string PageLinks(const GalleryFilter& filter, const GalleryPage& page) {
  std::string html = "<nav class=\"pages\">";
  // A link is written only where a neighbour exists, so page 1 of 3 has just the older one. The
  // address is escaped because its & separators stand inside an attribute.
  if (page.page > 1)
    html += "<a rel=\"prev\" href=\"" + HtmlEscape(PageUrl(filter, page.page - 1)) +
            "\">&laquo; newer</a> ";
  html +=
      "<span>page " + std::to_string(page.page) + " of " + std::to_string(page.pages) + "</span>";
  if (page.page < page.pages)
    html += " <a rel=\"next\" href=\"" + HtmlEscape(PageUrl(filter, page.page + 1)) +
            "\">older &raquo;</a>";
  return html + "</nav>\n";
}

std::string GallerySection(const ArchiveSnapshot& snapshot, const GalleryFilter& filter,
                           const archive::ArchiveEntry* newest) {
  // The links below use the page number in this result, not the one asked for in the filter.
  const GalleryPage page = SelectPictures(snapshot, filter, newest);
  std::string html =
      "<section class=\"gallery\">\n<h2>Gallery</h2>\n" + FilterForm(snapshot, filter);
  // The filter form is already in place by now, so an empty choice can still be changed.
  if (page.entries.empty()) {
    html += "<p>No other pictures here.</p>\n";
  } else {
    html += "<ul class=\"pictures\">\n";
    for (const archive::ArchiveEntry* entry : page.entries) {
      // Escaped once, then used both as the alt text and as the visible line.
      const std::string caption = HtmlEscape(Caption(*entry));
      html += "<li><a href=\"" + ViewUrl(*entry) + "\"><img src=\"" + ThumbnailUrl(*entry) +
              "\" loading=\"lazy\" alt=\"" + caption + "\"><span>" + caption + "</span></a></li>\n";
    }
    html += "</ul>\n";
  }
  html += PageLinks(filter, page);
  html += "</section>\n";
  return html;
}

}  // namespace

std::string ReceptionText(const ReceptionStatus& status) {
  switch (status.state) {
    case ReceptionState::kWaiting:
      return "Waiting for a transmission";
    case ReceptionState::kStartTone:
      return "Start tone";
    case ReceptionState::kPhasing:
      return "Phasing";
    case ReceptionState::kReceiving:
      return "Receiving line " + std::to_string(status.line);
    case ReceptionState::kSaved:
      return "Saved " + status.last_saved;
  }
  // Reached only for a value outside the enumeration, since every named state returns above.
  return "";
}

std::string FrontPage(const ArchiveSnapshot& snapshot, const GalleryFilter& filter,
                      const std::optional<ReceptionStatus>& reception) {
  // The first entry is taken as the newest, so the snapshot must be sorted newest first. The
  // pointer leads into the snapshot and is used only while the page is built.
  const archive::ArchiveEntry* newest = snapshot.entries.empty() ? nullptr : &snapshot.entries[0];
  std::string attributes = "data-page=\"front\"";
  // The script compares this DAY/STEM text with the newest name in the status reply and reloads
  // when they differ, so both must be written alike or the page would reload again and again. With
  // an empty archive the attribute is missing, and the first picture to arrive causes a reload.
  if (newest) attributes += " data-newest=\"" + newest->day + "/" + newest->stem + "\"";
  std::string html = PageStart("ORVEX weather-fax station", attributes);
  html += LiveSection(reception);
  html += NewestSection(newest);
  html += GallerySection(snapshot, filter, newest);
  html += PageEnd();
  return html;
}

std::string PicturePage(const archive::ArchiveEntry& entry) {
  // The script reloads only a page marked "front", so this one stays put when newer pictures
  // arrive, though its status line is still updated.
  std::string html = PageStart(Caption(entry), "data-page=\"picture\"");
  html += "<section class=\"picture\">\n<h1>" + HtmlEscape(Caption(entry)) + "</h1>\n";
  // The picture links to itself, to be looked at pixel for pixel (zoomed
  // on a phone).
  html += "<a href=\"" + PngUrl(entry) + "\"><img class=\"full\" src=\"" + PngUrl(entry) +
          "\" alt=\"" + HtmlEscape(Caption(entry)) + "\"></a>\n";
  html += RecordTable(entry);
  html += "<p><a href=\"/\">&laquo; all pictures</a></p>\n</section>\n";
  html += PageEnd();
  return html;
}

}  // namespace orvex::web
