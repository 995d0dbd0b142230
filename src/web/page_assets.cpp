/*
 * Holds the style sheet and the browser script as raw string literals, sent to the browser as they
 * stand. Both are tied to the HTML that the page builders write: the styles by class name, the
 * script by element ids and data attributes, so a name changed on one side must change on the
 * other. The header has to be included here, since its extern declarations give these constants
 * external linkage; a plain namespace-scope const would be visible in this file alone.
 */
#include "web/page_assets.h"

namespace orvex::web {

// Order matters among rules of equal weight, where the later one wins. The second rule for the
// full picture overrides the 100% width of the first, so it shows at its own size and shrinks only
// when the page is narrower. For the same reason the block for narrow screens stands last: moved
// up, its padding and two-column grid would lose to the general rules.
const std::string_view kStationCss = R"css(
:root { color-scheme: light; --ink: #1d2733; --soft: #5b6775; --line: #d5dbe1; --back: #f4f6f8; }
* { box-sizing: border-box; }
body { margin: 0; font: 15px/1.4 system-ui, sans-serif; color: var(--ink); background: var(--back); }
header { display: flex; flex-wrap: wrap; gap: 0.3em 1em; align-items: baseline;
         padding: 0.6em 1em; background: #1d2733; color: #fff; }
header .home { color: #fff; font-weight: bold; font-size: 1.2em; text-decoration: none; }
header .status { color: #c8d2dc; font-size: 0.9em; }
main { padding: 0.5em 1em 2em; max-width: 1400px; margin: 0 auto; }
h1, h2 { font-size: 1.15em; margin: 0.8em 0 0.4em; }
img { display: block; max-width: 100%; height: auto; background: #fff; }
.live, .newest, .gallery, .picture { background: #fff; border: 1px solid var(--line);
         border-radius: 6px; padding: 0.2em 1em 1em; margin: 0.8em 0; }
.live img { width: 640px; border: 1px solid var(--line); }
.newest-body { display: flex; flex-wrap: wrap; gap: 1em; align-items: flex-start; }
.newest-picture { flex: 1 1 480px; max-width: 820px; }
.newest-picture img, .picture img.full { width: 100%; border: 1px solid var(--line); }
.picture img.full { max-width: none; width: auto; max-width: 100%; }
table.record { border-collapse: collapse; flex: 0 1 22em; }
table.record th { text-align: left; font-weight: normal; color: var(--soft); padding: 0.15em 1em 0.15em 0;
                  white-space: nowrap; vertical-align: top; }
table.record td { padding: 0.15em 0; overflow-wrap: anywhere; }
form.filter { display: flex; flex-wrap: wrap; gap: 0.5em 1em; align-items: center; margin-bottom: 0.8em; }
form.filter select, form.filter button { font: inherit; padding: 0.2em 0.4em; }
ul.pictures { list-style: none; margin: 0; padding: 0; display: grid; gap: 0.8em;
              grid-template-columns: repeat(auto-fill, minmax(150px, 1fr)); }
ul.pictures a { display: block; color: inherit; text-decoration: none; }
ul.pictures img { width: 100%; border: 1px solid var(--line); }
ul.pictures span { display: block; font-size: 0.85em; color: var(--soft); margin-top: 0.2em; }
nav.pages { margin-top: 1em; display: flex; gap: 1em; color: var(--soft); }
a { color: #0b5cad; }
@media (max-width: 600px) {
  main { padding: 0.3em 0.5em 1em; }
  .live, .newest, .gallery, .picture { padding: 0.1em 0.6em 0.6em; }
  ul.pictures { grid-template-columns: repeat(2, 1fr); }
  table.record { font-size: 0.92em; }
}
)css";

// The next poll is set only after the last one has ended, failed or not, so requests never pile up
// and a lost connection recovers by itself. A new live picture loads into a detached image and is
// swapped in once complete, which keeps the old one on show meanwhile. One load runs at a time,
// and a failed one leaves shownVersion alone, so a later poll tries again. The version in the
// address makes each one a new URL to the browser.
const std::string_view kStationJs = R"js(
// Keeps the status line, the state of the reception and the picture being
// received up to date, twice a second; a page whose newest picture is no
// longer the newest loads again.
(function () {
  'use strict';
  var kPollMs = 500;
  var body = document.body;
  var status = document.getElementById('status');
  var liveState = document.getElementById('live-state');
  var livePicture = document.getElementById('live-picture');
  var shownVersion = livePicture ? Number(livePicture.dataset.version || -1) : -1;
  var loading = false;

  function showLive(s) {
    if (!livePicture || !s.live || s.rows === 0 || s.version === shownVersion || loading) return;
    loading = true;
    var next = new Image();
    next.onload = function () {
      livePicture.src = next.src;
      livePicture.hidden = false;
      shownVersion = s.version;
      loading = false;
    };
    next.onerror = function () { loading = false; };
    next.src = '/live.png?v=' + s.version;
  }

  function update(s) {
    var words = [];
    if (s.live) words.push(s.text);
    words.push(s.archive.pictures + (s.archive.pictures === 1 ? ' picture' : ' pictures'));
    if (status) status.textContent = words.join(' \u00b7 ');
    if (liveState && s.live) liveState.textContent = s.text;
    showLive(s);
    if (body.dataset.page === 'front' && s.newest && s.newest !== body.dataset.newest) {
      location.reload();
    }
  }

  function poll() {
    fetch('/api/status', { cache: 'no-store' })
      .then(function (r) { return r.json(); })
      .then(update)
      .catch(function () {})
      .then(function () { setTimeout(poll, kPollMs); });
  }
  poll();
})();
)js";

}  // namespace orvex::web
