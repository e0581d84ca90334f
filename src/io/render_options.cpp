#include "io/render_options.h"

namespace tessvane {

std::string ShellQuote(const std::string& Text) {
  std::string quoted = "'";
  for (const char c : Text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string RenderCommandLine(const TPanelTexts& Texts, bool FarToNear) {
  std::string line = "tessvane --render picture.png";
  if (FarToNear) line += " --far-to-near";
  for (const TRenderTextOption& o : kRenderTextOptions) {
    line += ' ';
    line += o.name;
    line += ' ';
    line += ShellQuote(Texts.*o.text);
  }
  return line;
}

}  // namespace tessvane
