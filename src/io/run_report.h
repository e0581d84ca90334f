// What a run tells its user beyond its messages, in the same words on the
// renderer's stderr and in the drawing window's status line: how many cells it
// left out, and why they could be left out.
#pragma once

#include <string>

#include "engine/run.h"

namespace tessvane {

// "62 of 930 cells left out where f is undefined", the reason following the
// options that were on; "all 930 cells left out ..." when every one was; "" when
// none was.
std::string LeftOutText(const TLeftOut& Count, const TRunOptions& Options);

}  // namespace tessvane
