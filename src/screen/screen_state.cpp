#include "screen/screen_state.h"

namespace orvex {

std::int16_t DisplayKind = 0;
std::int16_t DisplayMode = 0;
std::uint16_t ImageLeft = 0;
std::uint16_t ImageTop = 10;
std::int16_t SplitLine = 0;
std::uint16_t MaxOriginY = 0;
std::uint16_t ImageLines = 0;
std::int16_t MaxColour = 15;
double CaptureAspect = 0;
double PrintAspect = 1.0;
RgbPalette CurrentPalette{};
bool SidewaysShifted = false;
HardCopyHook InstalledHardCopy;
bool PageOverwritten = false;
bool HardCopyDither = true;
ImageFileProcs InstalledImageFiles;
std::uint32_t RandSeed = 0;
std::string ShownKeyMenu;

void ResetScreenState() {
  DisplayKind = 0;
  DisplayMode = 0;
  ImageLeft = 0;
  ImageTop = 10;
  SplitLine = 0;
  MaxOriginY = 0;
  ImageLines = 0;
  MaxColour = 15;
  CaptureAspect = 0;
  PrintAspect = 1.0;
  CurrentPalette = RgbPalette{};
  SidewaysShifted = false;
  InstalledHardCopy = nullptr;
  PageOverwritten = false;
  HardCopyDither = true;
  InstalledImageFiles = ImageFileProcs{};
  RandSeed = 0;
  ShownKeyMenu.clear();
}

}  // namespace orvex
