// Fit picture: Scale edges X1, X2 and Y1, with Y2 following as the panel
// derives it, that frame every point a run with the same inputs and options
// draws: the corners of the cells it does not leave out, in both passes, the
// row and column beyond the limits included (the sampling's last column and
// row are not drawn). The texts are short decimals rounded outward and checked
// by reading them back as the run does, so that each such point maps at least
// FitMargin pixels inside the picture.
#pragma once

#include <cstdint>
#include <string>

#include "engine/error.h"
#include "engine/intake.h"
#include "engine/run.h"

namespace tessvane {

struct TFitSize {
  int32_t ClientWidth = 500, ClientHeight = 500;  // the drawing window's, from which Y2 is derived
  int32_t ImageWidth = 500, ImageHeight = 500;    // the picture a run maps onto
  int32_t RightReserve = 0;  // pixels kept free along the right edge besides the margin, as for a colour bar
};

// Pixels kept free along each edge of a picture of this size: a fiftieth of its shorter side.
int32_t FitMargin(int32_t ImageWidth, int32_t ImageHeight);

enum class TFitOutcome {
  Fitted,
  RunFails,  // the run would end with a message or a refusal before drawing: it is left to say so
  Refused,   // no edges frame the surface; Refusal says why
};

struct TFit {
  TFitOutcome Outcome = TFitOutcome::RunFails;
  TErrorCode Refusal = TErrorCode::None;
  std::string X1, X2, Y1, Y2;  // when Fitted; Y2 as SetY2 writes it for the client size
};

// The current Scale texts play no part. Evaluates f as a run does, so it may
// take as long as one (the plan refuses what would take minutes).
TFit FitPicture(const TPanelTexts& Texts, const TRunOptions& Options, const TFitSize& Size);

}  // namespace tessvane
