// The sixteen inputs of the control panel, one line each: the edit's name and
// place, where its text and default live, how long a text it takes, its option
// on the renderer's command line and what it means. The panel, the renderer,
// its --help, the run fuzzer and the tests all read this table, so adding an
// input is one line here plus its use.
#pragma once

#include <iterator>
#include <string>

#include "engine/intake.h"

namespace tessvane {

// What an input does beyond being read by a run.
enum class TInputRole {
  Typed,
  LeavingSetsY2,  // leaving its edit derives Y2 (the scale edits and, as the form has it, BoundX1)
  DerivedY2,      // Y2: the panel writes it; the renderer derives it unless it is given
};

struct TPanelInput {
  const char* Name;                // the edit's object name
  std::string TPanelTexts::*Text;  // its text; a fresh TPanelTexts holds the default
  int Left, Top, Width;            // the edit on the panel, 21 pixels high
  int TabOrder;                    // its place among all the panel's controls, as the form numbers them
  int MaxLength;                   // characters the edit takes
  const char* Flag;                // the renderer's option
  const char* Meaning;             // for --help
  TInputRole Role;
};

// Far beyond any meaningful text, yet short enough for the toolkit's edit to lay
// out at every key: a double written out in full needs about 1,100 characters,
// and the expression compiler refuses anything over 255 items.
inline constexpr int kNumberTextLength = 4096;
inline constexpr int kFunctionTextLength = 65536;

// In the order of TPanelTexts: the order a run reads them in and the order of
// the run fuzzer's texts.
// clang-format off
inline constexpr TPanelInput kPanelInputs[] = {
  {"EditX1", &TPanelTexts::X1, 185, 59, 40, 5, kNumberTextLength,
   "--x1", "Scale x, left", TInputRole::LeavingSetsY2},
  {"EditX2", &TPanelTexts::X2, 231, 59, 39, 6, kNumberTextLength,
   "--x2", "Scale x, right", TInputRole::LeavingSetsY2},
  {"EditY1", &TPanelTexts::Y1, 185, 85, 40, 7, kNumberTextLength,
   "--y1", "Scale y, bottom", TInputRole::LeavingSetsY2},
  {"EditY2", &TPanelTexts::Y2, 231, 85, 39, 8, kNumberTextLength,
   "--y2", "Scale y, top", TInputRole::DerivedY2},
  {"EditSegmX", &TPanelTexts::SegmX, 276, 59, 40, 26, kNumberTextLength,
   "--segm-x", "No. of Segments along x", TInputRole::Typed},
  {"EditSegmY", &TPanelTexts::SegmY, 276, 85, 40, 27, kNumberTextLength,
   "--segm-y", "No. of Segments along y", TInputRole::Typed},
  {"EditBoundX1", &TPanelTexts::BoundX1, 185, 162, 40, 11, kNumberTextLength,
   "--bound-x1", "Function Limits, x min", TInputRole::LeavingSetsY2},
  {"EditBoundX2", &TPanelTexts::BoundX2, 231, 162, 39, 12, kNumberTextLength,
   "--bound-x2", "Function Limits, x max", TInputRole::Typed},
  {"EditBoundY1", &TPanelTexts::BoundY1, 185, 188, 40, 13, kNumberTextLength,
   "--bound-y1", "Function Limits, y min", TInputRole::Typed},
  {"EditBoundY2", &TPanelTexts::BoundY2, 231, 188, 39, 14, kNumberTextLength,
   "--bound-y2", "Function Limits, y max", TInputRole::Typed},
  {"EditAlfa", &TPanelTexts::Alfa, 106, 59, 39, 21, kNumberTextLength,
   "--alfa", "Perspective, horizontal angle", TInputRole::Typed},
  {"EditBeta", &TPanelTexts::Beta, 106, 85, 39, 22, kNumberTextLength,
   "--beta", "Perspective, vertical angle", TInputRole::Typed},
  {"EditAlfaLight", &TPanelTexts::AlfaLight, 106, 162, 41, 31, kNumberTextLength,
   "--alfa-light", "Light, horizontal angle", TInputRole::Typed},
  {"EditBetaLight", &TPanelTexts::BetaLight, 106, 188, 41, 32, kNumberTextLength,
   "--beta-light", "Light, vertical angle", TInputRole::Typed},
  {"EditD", &TPanelTexts::D, 106, 111, 39, 24, kNumberTextLength,
   "--d", "Center Dist.", TInputRole::Typed},
  {"EditRov", &TPanelTexts::Rov, 59, 7, 241, 17, kFunctionTextLength,
   "--function", "f(x,y)", TInputRole::Typed},
};
// clang-format on

// Every text of TPanelTexts has exactly one line: a text added without its line,
// or a line copied without changing its text, fails to compile.
consteval bool EachTextOnce() {
  for (const TPanelInput& a : kPanelInputs)
    for (const TPanelInput& b : kPanelInputs)
      if (&a != &b && a.Text == b.Text) return false;
  return std::size(kPanelInputs) * sizeof(std::string) == sizeof(TPanelTexts);
}
static_assert(EachTextOnce());

// The line whose text is Text.
consteval const TPanelInput& PanelInput(std::string TPanelTexts::*Text) {
  for (const TPanelInput& input : kPanelInputs)
    if (input.Text == Text) return input;
  throw "no line for this text";  // never, by EachTextOnce
}

}  // namespace tessvane
