/*
 * Turns typed text into shown characters, each with the byte offset where it starts. Control
 * characters get a visible symbol and bytes that are not valid UTF-8 become one replacement
 * character each. MarkText uses those offsets to split an error's byte span into the text before,
 * in and after the mark, and cuts long text around the mark. PlaceLines turns that into a line
 * with a caret line under it, and PointText gives the error's point.
 */
#include "io/error_place.h"

#include <algorithm>
#include <charconv>

namespace tessvane {

namespace {

// One character of the typed text as it is shown, and the bytes it came from.
struct TShownCharacter {
  int32_t Offset;
  std::string Shown;
};

std::string Utf8(char32_t c) {
  std::string s;
  // Encodes at most three bytes, enough for the code points this file passes in.
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Bytes of the well-formed UTF-8 character at i (not a C1 control), else 0.
std::size_t CharacterLength(const std::string& t, std::size_t i) {
  const auto b = [&t](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char lead = b(i);
  // A lead byte gives the length: four, three or two, and 0 for a continuation byte or for 0xC0
  // and 0xC1, whose two-byte forms are overlong.
  std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > t.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  // 0xC2 followed by a byte below 0xA0 encodes one of the C1 controls, which would not show; it is
  // rejected, so each of its bytes becomes a replacement character.
  if (lead == 0xC2 && b(i + 1) < 0xA0) return 0;                                         // C1 controls
  if ((lead == 0xE0 && b(i + 1) < 0xA0) || (lead == 0xF0 && b(i + 1) < 0x90)) return 0;  // overlong
  if ((lead == 0xED && b(i + 1) >= 0xA0) || (lead == 0xF4 && b(i + 1) >= 0x90))
    return 0;  // surrogates, beyond
  return n;
}

std::vector<TShownCharacter> ShownCharacters(const std::string& t) {
  std::vector<TShownCharacter> shown;
  for (std::size_t i = 0; i < t.size();) {
    const auto b = static_cast<unsigned char>(t[i]);
    const auto offset = static_cast<int32_t>(i);
    // A control byte becomes its picture symbol, so a tab or newline still takes one visible place
    // and the mark stays lined up.
    if (b < 0x20 || b == 0x7F) {
      shown.push_back({offset, Utf8(b == 0x7F ? U'\u2421' : U'\u2400' + b)});
      ++i;
    } else if (b < 0x80) {
      shown.push_back({offset, std::string(1, t[i])});
      ++i;
    } else if (const std::size_t n = CharacterLength(t, i); n > 0) {
      shown.push_back({offset, t.substr(i, n)});
      i += n;
    } else {
      // A bad byte takes one place of its own, so shown offsets still rise by at least one byte
      // per character, as the binary search needs.
      shown.push_back({offset, Utf8(U'\uFFFD')});
      ++i;
    }
  }
  return shown;
}

// The first character that begins at or after byte Offset.
int CharacterAt(const std::vector<TShownCharacter>& shown, int32_t offset) {
  // Offsets rise strictly, so lower_bound works; for "aé", offsets 0 and 1, byte 3 gives 2, one
  // past the last character.
  const auto it = std::lower_bound(shown.begin(), shown.end(), offset,
                                   [](const TShownCharacter& c, int32_t o) { return c.Offset < o; });
  return static_cast<int>(it - shown.begin());
}

std::string Number(double v) {
  char buffer[32];
  // Ten significant digits in the shortest of fixed or exponential form; 32 bytes holds any such
  // double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::optional<TMarkedText> MarkText(const std::string& Text, const TError& Error) {
  if (!Error.Span) return std::nullopt;
  const std::vector<TShownCharacter> shown = ShownCharacters(Text);
  const int n = static_cast<int>(shown.size());
  const int first = CharacterAt(shown, Error.Span->Offset);
  // An empty or inverted span still gives end equal to first, which reads as an insertion point
  // between characters.
  const int end = std::max(first, CharacterAt(shown, Error.Span->Offset + Error.Span->Length));
  // A cut text keeps a third of its line before the mark, so the mark reads in its context.
  int from = 0, to = n;
  // The window of kShownCharacters starts a third of its width before the mark and is clamped to
  // the text, so a mark near the end shows the last characters.
  if (n > kShownCharacters) {
    from = std::clamp(first - kShownCharacters / 3, 0, n - kShownCharacters);
    to = from + kShownCharacters;
  }
  TMarkedText marked;
  const std::string ellipsis = Utf8(U'\u2026');
  if (from > 0) marked.Before = ellipsis;
  for (int k = from; k < to; ++k) {
    // Each shown character goes to the part its index falls in, so a mark cut by the window's end
    // loses its tail to no part.
    std::string& part = k < first ? marked.Before : k < end ? marked.Marked : marked.After;
    part += shown[k].Shown;
  }
  if (to < n) marked.After += ellipsis;
  // Counts shown characters, plus one for the leading ellipsis: with from 5 and first 9 the column
  // is 1 + 4 = 5.
  marked.MarkColumn = (from > 0 ? 1 : 0) + first - from;
  // The width stops at the window's end, so a mark running past the cut is underlined only up to
  // the ellipsis.
  marked.MarkWidth = std::min(end, to) - first;
  return marked;
}

std::optional<std::string> PointText(const TError& Error) {
  // An error coded BadEvaluation gets no point line, even when it carries a point.
  if (!Error.Point || Error.Code == TErrorCode::BadEvaluation) return std::nullopt;
  return "at x = " + Number(Error.Point->X) + ", y = " + Number(Error.Point->Y);
}

std::vector<std::string> PlaceLines(const std::string& Text, const TError& Error) {
  std::vector<std::string> lines;
  if (const auto marked = MarkText(Text, Error)) {
    lines.push_back("  " + marked->Before + marked->Marked + marked->After);
    // At least one caret is drawn, so an insertion point with width 0 still shows where it falls.
    lines.push_back("  " + std::string(marked->MarkColumn, ' ') +
                    std::string(std::max(marked->MarkWidth, 1), '^'));
  }
  if (const auto point = PointText(Error)) lines.push_back("  " + *point);
  return lines;
}

}  // namespace tessvane
