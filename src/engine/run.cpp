#include "run.h"

namespace tessvane {

TRunOutcome RenderRun(const TPanelTexts&, TDraw3D&, TRunState&, TRunHost&, const TRunOptions&) {
  return TRunOutcome::Refused;
}

}  // namespace tessvane
