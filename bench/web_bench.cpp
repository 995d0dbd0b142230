// The web view of a large archive: 10,000 pictures over 250 days, as a
// year of a busy station leaves them. The gallery (/api/pictures and the
// front page, filtered or not) is to answer in under 100 ms; reading the
// whole archive the first time, which the server does once, is shown too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "archive/archive_writer.h"
#include "web/archive_index.h"
#include "web/web_server.h"

namespace orvex {
namespace {

constexpr int kDays = 250;
constexpr int kPicturesADay = 40;
constexpr const char* kLabels[] = {"DWD", "NMF", "JMH", "GYA"};

// An archive made once for every benchmark of the run, its day folders an
// hour old, as an archive's days are when they are looked at.
class LargeArchive {
 public:
  LargeArchive() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvex-web-bench-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    const archive::UtcSeconds first = *archive::ParseIsoUtc("2025-01-01T00:00:00Z");
    std::string error;
    for (int day = 0; day < kDays; ++day) {
      for (int i = 0; i < kPicturesADay; ++i) {
        archive::PictureRecord record;
        record.start = first + std::chrono::days(day) + std::chrono::minutes(36 * i);
        record.end = record.start + std::chrono::minutes(20);
        record.lpm = 120;
        record.ioc = 576;
        record.stop = "stop tone";
        record.label = kLabels[i % 4];
        record.quality = 0.9;
        archive::Placement place;
        if (!archive::PlacePicture(dir_, record.start, record.label, ".png", place, error)) {
          std::fprintf(stderr, "web_bench: %s\n", error.c_str());
          std::abort();
        }
        // Written plainly: the station's whole-file writes flush each file
        // to the disk, which would make the archive take minutes here.
        record.picture = place.picture;
        std::ofstream(archive::ArchivePath(dir_, place.day, place.picture)) << "png";
        std::ofstream(archive::ArchivePath(dir_, place.day, place.record))
            << archive::RecordJson(record);
      }
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      ::utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
    web::WebServerConfig config;
    config.archive_dir = dir_;
    config.address.port = 0;
    server_ = std::make_unique<web::WebServer>(config);
    if (!server_->Start(error)) {
      std::fprintf(stderr, "web_bench: %s\n", error.c_str());
      std::abort();
    }
  }
  ~LargeArchive() {
    server_->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  const std::string& dir() const { return dir_; }
  int port() const { return server_->port(); }

 private:
  std::string dir_;
  std::unique_ptr<web::WebServer> server_;
};

LargeArchive& Archive() {
  static LargeArchive archive;
  return archive;
}

void Fetch(benchmark::State& state, const std::string& target) {
  httplib::Client client("127.0.0.1", Archive().port());
  client.set_keep_alive(true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const httplib::Result result = client.Get(target);
    if (!result || result->status != 200) {
      state.SkipWithError(("GET " + target + " failed").c_str());
      return;
    }
    bytes = result->body.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ApiPictures(benchmark::State& state) {
  Fetch(state, "/api/pictures");
}
void BM_ApiPicturesLastPage(benchmark::State& state) {
  Fetch(state, "/api/pictures?page=200");
}
void BM_ApiPicturesOfADayAndLabel(benchmark::State& state) {
  Fetch(state, "/api/pictures?day=2025-06-30&label=NMF");
}
void BM_FrontPage(benchmark::State& state) {
  Fetch(state, "/");
}
void BM_FrontPageOfALabel(benchmark::State& state) {
  Fetch(state, "/?label=JMH&page=20");
}
void BM_Status(benchmark::State& state) {
  Fetch(state, "/api/status");
}

// Each answer after a new picture came: its day read again and the list
// made anew.
void BM_ApiPicturesAfterANewPicture(benchmark::State& state) {
  httplib::Client client("127.0.0.1", Archive().port());
  client.set_keep_alive(true);
  archive::PictureRecord record;
  record.start = *archive::ParseIsoUtc("2025-09-07T23:59:00Z");
  record.label = "new";
  std::string error;
  for (auto _ : state) {
    archive::Placement place;
    archive::PlacePicture(Archive().dir(), record.start, record.label, ".png", place, error);
    record.picture = place.picture;
    std::ofstream(archive::ArchivePath(Archive().dir(), place.day, place.picture)) << "png";
    std::ofstream(archive::ArchivePath(Archive().dir(), place.day, place.record))
        << archive::RecordJson(record);
    const httplib::Result result = client.Get("/api/pictures");
    if (!result || result->status != 200) state.SkipWithError("GET /api/pictures failed");
  }
}

// The first look at the archive: every record read.
void BM_ReadTheWholeArchive(benchmark::State& state) {
  for (auto _ : state) {
    web::ArchiveIndex index(Archive().dir());
    benchmark::DoNotOptimize(index.Current()->entries.size());
  }
}

BENCHMARK(BM_ApiPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiPicturesLastPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiPicturesOfADayAndLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontPageOfALabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Status)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiPicturesAfterANewPicture)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ReadTheWholeArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvex
