// Where an error is, as the user reads it: the typed text cut to one line with
// the part the error concerns marked, and the point "at x = ..., y = ...". The
// window shows these in its error dialog; the headless renderer prints them as
// the lines under its message.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/error.h"

namespace tessvane {

// Characters of the typed text shown around the mark at most; a longer text is
// cut, "…" standing for each part left out.
inline constexpr int kShownCharacters = 72;

// The shown line in three parts, UTF-8, each character one column: a control
// character shows as its symbol (U+2400...), a byte that begins no character as
// U+FFFD. Marked is empty where the error is a place between two characters
// (the end of the text); MarkColumn and MarkWidth count characters.
struct TMarkedText {
  std::string Before, Marked, After;
  int MarkColumn = 0, MarkWidth = 0;
};

// The typed text Text with Error's span marked; nullopt when it has no span.
std::optional<TMarkedText> MarkText(const std::string& Text, const TError& Error);

// "at x = 1.5, y = -2", each to at most ten significant digits; nullopt without
// a point, and for a missing or leftover operand, which fails at every point alike.
std::optional<std::string> PointText(const TError& Error);

// The lines that follow the message on stderr, without line ends, each opened
// by two spaces: the text, a caret under each marked character (one for a
// place), then the point.
std::vector<std::string> PlaceLines(const std::string& Text, const TError& Error);

}  // namespace tessvane
