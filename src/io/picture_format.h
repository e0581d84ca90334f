// The kinds of picture file and how a file name chooses one.
#pragma once

#include <string>

namespace tessvane {

enum class TPictureFormat { Png, Pdf, Svg };

// By the name's extension, in any letter case; PNG for any other.
TPictureFormat FormatOfPath(const std::string& Path);

}  // namespace tessvane
