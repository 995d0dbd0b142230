// The About box: the product's title and version, and an "Ok" button.
#pragma once

#include <memory>

#include "platform/tv/dialog.h"

namespace orvex {

class FaxApplication;

std::unique_ptr<tv::Dialog> MakeAboutBox();
// Shows it modally on the desktop; the result does not matter.
void AboutBox(FaxApplication& app);

}  // namespace orvex
