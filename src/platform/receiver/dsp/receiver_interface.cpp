/*
 * Ties each interface kind to its name and to the class that does its work. One table serves both
 * directions of the naming, and the factory hands each class just the parameters it takes.
 */
#include "platform/receiver/dsp/receiver_interface.h"

#include <array>

#include "platform/receiver/dsp/am_interface.h"
#include "platform/receiver/dsp/band_pass.h"
#include "platform/receiver/dsp/fm_interface.h"
#include "platform/receiver/dsp/squarer.h"
#include "platform/receiver/hf/hf_interface.h"
#include "platform/receiver/wiring/same_word.h"

namespace orvex::receiver {
namespace {

struct NamedInterface {
  InterfaceKind kind;
  std::string_view name;
};
// A new kind needs a row here and a larger array size; without its row it would be named squarer
// and its own name would not parse.
constexpr std::array<NamedInterface, 4> kInterfaceNames{{
    {InterfaceKind::kHf, "hf"},
    {InterfaceKind::kSquarer, "squarer"},
    {InterfaceKind::kFm, "fm"},
    {InterfaceKind::kAm, "am"},
}};

}  // namespace

std::string_view InterfaceName(InterfaceKind kind) {
  for (const NamedInterface& named : kInterfaceNames)
    if (named.kind == kind) return named.name;
  return "squarer";
}

std::optional<InterfaceKind> ParseInterfaceKind(std::string_view name) {
  for (const NamedInterface& named : kInterfaceNames)
    if (SameWord(name, named.name)) return named.kind;
  return std::nullopt;
}

std::unique_ptr<ReceiverInterface> MakeReceiverInterface(const InterfaceParams& params,
                                                         double sample_rate_hz) {
  switch (params.kind) {
    case InterfaceKind::kFm:
      return std::make_unique<FmInterface>(FmParams{.sample_rate_hz = sample_rate_hz,
                                                    .black_hz = params.black_hz,
                                                    .white_hz = params.white_hz,
                                                    .lines_per_minute = params.lines_per_minute});
    case InterfaceKind::kHf:
      return std::make_unique<HfInterface>(HfParams{.sample_rate_hz = sample_rate_hz,
                                                    .black_hz = params.black_hz,
                                                    .white_hz = params.white_hz,
                                                    .lines_per_minute = params.lines_per_minute});
    // The am interface takes the sample rate alone, so the band and line rate in params have no
    // effect on it.
    case InterfaceKind::kAm:
      return std::make_unique<AmInterface>(sample_rate_hz);
    case InterfaceKind::kSquarer:
      break;
  }
  // Standing after the switch, this also catches a kind value outside the enumeration. An empty
  // BandEdges means no band-pass, as with kPlainSquarer, and rising_edges_only is inverted because
  // locate_falling asks for the opposite.
  return std::make_unique<Squarer>(SquarerParams{
      .sample_rate_hz = sample_rate_hz,
      .band = params.squarer_band_pass ? FaxBand(params.black_hz, params.white_hz) : BandEdges{},
      .locate_falling = !params.rising_edges_only});
}

}  // namespace orvex::receiver
