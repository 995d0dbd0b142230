// The printed paper as a PNG: white paper, black dots, one pixel per dot
// position, with the printer's dot pitch in the file (pHYs), so a viewer
// that honours it shows the paper in its true proportions.
#pragma once

#include <string>

#include "platform/status/status.h"
#include "print/escp_paper.h"

namespace orvex {

// A failure gives the reason.
Status WritePaperPng(const Paper& paper, PrinterKind kind, const std::string& path);

}  // namespace orvex
