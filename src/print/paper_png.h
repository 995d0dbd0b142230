// The printed paper as a PNG: white paper, black dots, one pixel per dot
// position, with the printer's dot pitch in the file (pHYs), so a viewer
// that honours it shows the paper in its true proportions.
#pragma once

#include <string>

#include "print/escp_paper.h"

namespace orvex {

// False with `error` set to the reason.
bool WritePaperPng(const Paper& paper, PrinterKind kind, const std::string& path,
                   std::string& error);

}  // namespace orvex
