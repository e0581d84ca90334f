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
  for (const TPanelInput& input : kPanelInputs) {
    if (input.Role == TInputRole::DerivedY2) continue;
    line += ' ';
    line += input.Flag;
    line += ' ';
    line += ShellQuote(Texts.*input.Text);
  }
  return line;
}

}  // namespace tessvane
