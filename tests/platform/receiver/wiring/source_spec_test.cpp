#include "platform/receiver/wiring/source_spec.h"

#include <gtest/gtest.h>

namespace orvex::receiver {
namespace {

struct GoodCase {
  const char* text;
  SourceSpec spec;
};

TEST(SourceSpecTest, ParsesEveryKindOfSource) {
  const GoodCase cases[] = {
      {"none", {SourceKind::kNone, "", 0}},
      {"NONE", {SourceKind::kNone, "", 0}},
      {"transmitter", {SourceKind::kTransmitter, "", 0}},
      {"transmitter:/pics/chart.gif", {SourceKind::kTransmitter, "/pics/chart.gif", 0}},
      {"audio", {SourceKind::kSoundCard, "", 0}},
      {"audio:USB Audio Device Analog Stereo",
       {SourceKind::kSoundCard, "USB Audio Device Analog Stereo", 0}},
      {"file:/rec/gya.wav", {SourceKind::kAudioFile, "/rec/gya.wav", 0}},
      {"File:Rec.WAV", {SourceKind::kAudioFile, "Rec.WAV", 0}},  // keyword any case, name as given
      {"/rec/gya.flac", {SourceKind::kAudioFile, "/rec/gya.flac", 0}},
      {"recording.wav", {SourceKind::kAudioFile, "recording.wav", 0}},
      {"c:odd name.wav", {SourceKind::kAudioFile, "c:odd name.wav", 0}},
      {"raw:/tmp/fm.s16@11025", {SourceKind::kRawPcm, "/tmp/fm.s16", 11025}},
      {"raw:a@b.s16@48000", {SourceKind::kRawPcm, "a@b.s16", 48000}},
      {"raw:-@24000", {SourceKind::kRawPcm, "-", 24000}},
      {"-@7119", {SourceKind::kRawPcm, "-", 7119}},
      {"-@22050.5", {SourceKind::kRawPcm, "-", 22050.5}},
      {"serial:/dev/ttyS0", {SourceKind::kSerial, "/dev/ttyS0", 0}},
      // An audio source with the interface its wiring names.
      {"file:x.wav,interface=fm", {SourceKind::kAudioFile, "x.wav", 0, InterfaceKind::kFm}},
      {"x,y.wav,Interface=AM", {SourceKind::kAudioFile, "x,y.wav", 0, InterfaceKind::kAm}},
      {"x,y.wav", {SourceKind::kAudioFile, "x,y.wav", 0}},  // a comma in a name is the name's
      {"-@11025,interface=squarer", {SourceKind::kRawPcm, "-", 11025, InterfaceKind::kSquarer}},
      {"transmitter:c.gif,interface=fm",
       {SourceKind::kTransmitter, "c.gif", 0, InterfaceKind::kFm}},
      {"audio,interface=am", {SourceKind::kSoundCard, "", 0, InterfaceKind::kAm}},
      {"raw:x.pcm@8000,interface=HF", {SourceKind::kRawPcm, "x.pcm", 8000, InterfaceKind::kHf}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.text);
    SourceSpec spec;
    Status error;
    ASSERT_TRUE((error = ParseSourceSpec(c.text, spec))) << error.text;
    EXPECT_EQ(spec, c.spec);
    // What it formats to parses back to the same.
    SourceSpec again;
    ASSERT_TRUE((error = ParseSourceSpec(FormatSourceSpec(spec), again))) << error.text;
    EXPECT_EQ(again, spec);
  }
}

TEST(SourceSpecTest, TheTransmitterTakesOptionsAfterItsPicture) {
  SourceSpec spec;
  const Status parsed = ParseSourceSpec(
      "transmitter:chart.png,lpm=240,black=1000,white=5000,phasing=black,ppm=30", spec);
  ASSERT_TRUE(parsed) << parsed.text;
  EXPECT_EQ(spec.kind, SourceKind::kTransmitter);
  EXPECT_EQ(spec.path, "chart.png");
  TransmitterOptions expected;
  expected.lines_per_minute = 240;
  expected.black_hz = 1000;
  expected.white_hz = 5000;
  expected.phasing = PhasingChoice::kBlack;
  expected.clock_error_ppm = 30;
  EXPECT_EQ(spec.transmitter, expected);

  // Without a picture, in any case, with the interface among them; a key
  // given twice keeps its last value.
  ASSERT_TRUE(ParseSourceSpec(
      "Transmitter,IOC=288,interface=fm,phasing=none,snr=12.5,ppm=-50,ppm=-40", spec));
  EXPECT_EQ(spec.path, "");
  EXPECT_EQ(spec.interface, InterfaceKind::kFm);
  EXPECT_EQ(spec.transmitter.ioc, 288);
  EXPECT_EQ(spec.transmitter.phasing, PhasingChoice::kNone);
  EXPECT_EQ(spec.transmitter.snr_db, 12.5);
  EXPECT_EQ(spec.transmitter.clock_error_ppm, -40);
  SourceSpec again;
  ASSERT_TRUE(ParseSourceSpec(FormatSourceSpec(spec), again));
  EXPECT_EQ(again, spec);

  // A comma in a picture's name that no option follows is the name's.
  ASSERT_TRUE(ParseSourceSpec("transmitter:a,b.png,white=2400", spec));
  EXPECT_EQ(spec.path, "a,b.png");
  EXPECT_EQ(spec.transmitter.white_hz, 2400);
}

TEST(SourceSpecTest, RejectsWhatNamesNoSource) {
  const char* cases[] = {
      "",                  // nothing
      "-",                 // standard input without a rate
      "raw:/tmp/fm.s16",   // no rate
      "raw:/tmp/fm.s16@",  // empty rate
      "raw:@11025",        // no file
      "raw:x@fast",        // not a number
      "raw:x@11025Hz",     // trailing text
      "raw:x@0",           // out of range
      "raw:x@-8000",
      "raw:x@5000000",
      "-@nan",
      "file:",  // no names after the colon
      "serial:",
      "audio:",
      "transmitter:",
      "none:x",
      "file:x.wav,interface=pll",  // no such interface
      "file:x.wav,interface=",
      ",interface=fm",                   // no source
      "none,interface=fm",               // nothing to demodulate
      "serial:/dev/ttyS0,interface=fm",  // the interface is on the port
      "transmitter,lpm=90",              // not a line rate of the station
      "transmitter,ioc=352",
      "transmitter,black=50",  // out of range
      "transmitter,white=fast",
      "transmitter,phasing=grey",
      "transmitter,ppm=20000",
      "transmitter,snr=",
      "file:x.wav,lpm=240",  // only the transmitter takes them
      "audio,phasing=black",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    SourceSpec spec{SourceKind::kSerial, "kept", 0};
    Status error;
    EXPECT_FALSE((error = ParseSourceSpec(text, spec)));
    EXPECT_FALSE(error.text.empty());
    EXPECT_EQ(spec, (SourceSpec{SourceKind::kSerial, "kept", 0}));
  }
}

}  // namespace
}  // namespace orvex::receiver
