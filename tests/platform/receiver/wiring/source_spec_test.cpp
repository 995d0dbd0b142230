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
