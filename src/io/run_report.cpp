/*
 * Builds the status sentence about cells left out by a run. The reason it gives depends on whether
 * the height range bounds the run and whether Holes is on; nothing is said when no cell was left
 * out.
 */
#include "io/run_report.h"

#include "engine/point_rule.h"

namespace tessvane {

std::string LeftOutText(const TLeftOut& Count, const TRunOptions& Options) {
  if (Count.LeftOut == 0) return "";
  const bool range = ReadHeightRange(Options.ZMin, Options.ZMax).Bounded();
  // Without a bounded range, only an undefined f can have left cells out, whatever Holes says.
  const char* where = !range          ? "where f is undefined"
                      : Options.Holes ? "where f is undefined or outside the height range"
                                      : "where f is outside the height range";
  if (Count.LeftOut == Count.Cells) return "all " + std::to_string(Count.Cells) + " cells left out " + where;
  return std::to_string(Count.LeftOut) + " of " + std::to_string(Count.Cells) + " cells left out " + where;
}

}  // namespace tessvane
