#include "capture/result_text.h"

#include <array>
#include <string_view>

#include "capture/receiver_commands.h"
#include "files/file_driver.h"
#include "files/gif_reader.h"
#include "files/tif_format.h"
#include "platform/dos/dos_file.h"

namespace orvex {
namespace {

struct CodeWords {
  std::uint16_t code;
  std::string_view words;
};

constexpr std::array<CodeWords, 26> kWords{{
    {dos::kIoFileNotFound, "file not found"},
    {dos::kIoPathNotFound, "path not found"},
    {dos::kIoTooManyOpenFiles, "too many open files"},
    {dos::kIoAccessDenied, "access denied"},
    {dos::kIoInvalidHandle, "invalid file handle"},
    {kIoNotEnoughMemory, "not enough memory"},
    {dos::kIoInvalidAccessCode, "invalid file access code"},
    {dos::kIoReadPastEnd, "read past the end of the file"},
    {dos::kIoDiskFull, "disk full"},
    {dos::kIoNotAssigned, "file not assigned"},
    {dos::kIoFileNotOpen, "file not open"},
    {dos::kIoNotOpenForInput, "file not open for input"},
    {dos::kIoNotOpenForOutput, "file not open for output"},
    {dos::kIoDriveNotReady, "drive not ready"},
    {dos::kIoDeviceWriteFault, "device write fault"},
    {dos::kIoHardwareFailure, "hardware failure"},
    {kGifNotGif87a, "not a GIF87a file"},
    {kGifBadCodeSize, "GIF code size outside 2 to 9"},
    {kGifNoColourTable, "GIF without a colour table, or damaged before its image"},
    {kTifNotTiff, "not a TIFF file"},
    {kTifUnsupported, "unsupported TIFF (only uncompressed 4-bit grey, little-endian)"},
    {kStatusUnknownExtension, "file extension not FIG, GIF or TIF"},
    {kStatusCalibrationEqual, "calibration ended with black equal to white"},
    {kStatusNoSignal, "no signal from the receiver interface"},
    {kImageTooSmall, "picture too small to save (10 lines or fewer)"},
    {0, "no error"},
}};

constexpr std::string_view kFileIoProblemText = "File I/O problem, in graphics environment.";
constexpr std::string_view kInternalErrorText = "Internal error, please report this error.";
constexpr std::string_view kImageTooSmallText = "Image too small to save.";
constexpr std::string_view kTimeOutText = "Time out reading radio signal.";

constexpr std::uint16_t kLastIoCode = 255;

}  // namespace

std::string_view ResultMessage(ResultTable table, std::uint16_t code) {
  if (code == 0) return {};
  if (code <= kLastIoCode) return kFileIoProblemText;
  switch (table) {
    case ResultTable::kReceiverCommand:
      if (code == kStatusImageTooSmall) return kImageTooSmallText;
      if (code == kStatusNoSignal) return kTimeOutText;
      return kInternalErrorText;
    case ResultTable::kShowImage:
      // The show command's table gives an unknown extension the too-small text.
      if (code == kStatusUnknownExtension || code == kStatusImageTooSmall)
        return kImageTooSmallText;
      return kInternalErrorText;
    case ResultTable::kScheduledCapture:
      return kInternalErrorText;
  }
  return kInternalErrorText;
}

std::string ResultText(std::uint16_t code) {
  const std::string number = " (" + std::to_string(code) + ")";
  for (const CodeWords& entry : kWords) {
    if (entry.code == code) return std::string(entry.words) + number;
  }
  return "I/O error" + number;
}

std::string GifLoadResultText(std::uint16_t code) {
  // Damaged data: -256 x the number of undefined codes, as a 16-bit value.
  constexpr std::uint32_t kBadCodeUnit = 256;
  constexpr std::uint32_t kWordRange = 65536;
  if (code < kBadCodeUnit || code % kBadCodeUnit != 0) return ResultText(code);
  const std::uint32_t bad_codes = (kWordRange - code) / kBadCodeUnit;
  return "damaged GIF data, " + std::to_string(bad_codes) + " undefined code" +
         (bad_codes == 1 ? "" : "s") + " (" + std::to_string(code) + ")";
}

}  // namespace orvex
