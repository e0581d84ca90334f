/*
 * Turns a render request into run options and a surface colour choice, and rebuilds the command
 * line that would repeat it. RenderCommandLine writes the valued options from their table first,
 * then the set flags, then every panel input, so the line's order follows the tables. It leaves
 * out --y2 when the text equals the one DerivedY2 computes from X1, X2 and Y1.
 */
#include "io/render_options.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/fp_error.h"

namespace tessvane {

bool ParseColors(const std::string& Text, TSurfaceColors& Colors, std::string& Reason) {
  // An option that was not given arrives empty, so an empty value means the default, the side
  // colours.
  if (Text.empty() || Text == "sides") {
    Colors = TSurfaceColors::Sides;
    return true;
  }
  if (Text == "height") {
    Colors = TSurfaceColors::Height;
    return true;
  }
  Reason = "--colors takes sides or height, not \"" + Text + "\"";
  return false;
}

std::string DerivedY2(const TPanelTexts& Texts, TDraw3D& Draw3D) {
  try {
    // A FloatingPointError from the derivation gives back the default panel's Y2 text.
    return SetY2(Texts.X1, Texts.X2, Texts.Y1, 500, 500, Draw3D);
  } catch (const FloatingPointError&) {
    return TPanelTexts{}.Y2;
  }
}

TRunOptions RunOptionsOf(const TRenderRequest& Request) {
  TRunOptions options;
  options.PauseMilliseconds = 0;
  options.FarToNear = Request.FarToNear;
  options.DepthTest = Request.DepthTest;
  options.Headlight = Request.Headlight;
  options.Holes = Request.Holes;
  options.ZMin = Request.ZMin;
  options.ZMax = Request.ZMax;
  return options;
}

std::string ShellQuote(const std::string& Text) {
  // For example, it's becomes 'it'\''s': close the quote, write an escaped quote, then reopen.
  std::string quoted = "'";
  for (const char c : Text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string RenderCommandLine(const TRenderRequest& Request) {
  std::string line = "tessvane";
  auto add = [&line](const char* name, const std::string& word) {
    line += ' ';
    line += name;
    if (!word.empty()) line += ' ' + word;
  };
  // File names of plain characters stay bare; the inputs are always quoted.
  auto plain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("._/-", c); };
  for (const TRenderOption& o : kRenderOptions) {
    const std::string& value = Request.*o.Value;
    if (value.empty()) continue;
    // Only options marked as file names may stay bare, and only when every character is plain. "a
    // b.png" is quoted because of its space, and every other value is always quoted.
    add(o.Name, o.Path && std::all_of(value.begin(), value.end(), plain) ? value : ShellQuote(value));
  }
  for (const TRenderFlag& f : kRenderFlags)
    if (Request.*f.Value) add(f.Name, "");
  // Only serves as the target that DerivedY2 writes into; the line itself never reads it.
  TDraw3D scratch;
  const TPanelTexts& texts = Request.Texts;
  for (const TPanelInput& input : kPanelInputs) {
    if (input.Role == TInputRole::DerivedY2 && texts.*input.Text == DerivedY2(texts, scratch)) continue;
    add(input.Flag, ShellQuote(texts.*input.Text));
  }
  return line;
}

}  // namespace tessvane
