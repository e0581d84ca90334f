/*
 * Picks the file format from the extension after the last dot. A dot inside a directory name does
 * not count: "out.d/pic" gives PNG, while "Pic.PDF" gives PDF.
 */
#include "io/picture_format.h"

#include <algorithm>
#include <cctype>

namespace tessvane {

TPictureFormat FormatOfPath(const std::string& Path) {
  const std::size_t dot = Path.rfind('.');
  if (dot == std::string::npos || Path.find('/', dot) != std::string::npos) return TPictureFormat::Png;
  std::string extension = Path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "pdf") return TPictureFormat::Pdf;
  if (extension == "svg") return TPictureFormat::Svg;
  return TPictureFormat::Png;
}

}  // namespace tessvane
