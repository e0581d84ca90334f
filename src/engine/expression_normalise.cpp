// Upper-cases and tests the typed text, then encodes every function name and
// the prefix minus as one byte (199..211), so the scanner sees one character
// per operator.
#include <cstring>
#include <optional>
#include <vector>

#include "engine/expression.h"

namespace tessvane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The eighteen letters that occur in a name.
bool IsNameLetter(char c) { return c != '\0' && std::strchr("ABCEFIKLNOPQRSTXYZ", c) != nullptr; }

bool IsPermitted(char c) {
  return IsDigit(c) || IsNameLetter(c) || (c != '\0' && std::strchr("()*+-./^", c) != nullptr);
}

bool IsOperator(char c) { return c != '\0' && std::strchr("+-*/^", c) != nullptr; }

bool IsVariable(char c) { return c != '\0' && std::strchr("KNRSTXYZ", c) != nullptr; }

bool IsFunctionName(const std::string& run) {
  for (const char* name : FunctionNames) {
    if (run == name) return true;
  }
  return false;
}

// A missing neighbour at either end is '\0', which passes no test.
char At(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

TTextSpan Span(std::size_t offset, std::size_t length) {
  return {static_cast<int32_t>(offset), static_cast<int32_t>(length)};
}

// A character outside the language; a UTF-8 sequence is taken whole.
TTextSpan Character(const std::string& s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  std::size_t end = i + 1;
  for (int k = 0; k < more && end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80; ++k)
    ++end;
  return Span(i, end - i);
}

// With more "(" than ")", the last "(" that nothing closes; else the first ")"
// that closes nothing.
TTextSpan UnbalancedParenthesis(const std::string& s, bool moreOpening) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(') {
      open.push_back(i);
    } else if (s[i] == ')') {
      if (open.empty() && !moreOpening) return Span(i, 1);
      if (!open.empty()) open.pop_back();
    }
  }
  return Span(open.back(), 1);
}

// The rules of the structure test, one a line; the first that fails is the fault.
//   operator  not followed by ")" or another operator: the follower is marked
//   "."       a digit or "." on each side: the point is marked
//   letters   one variable letter, PI, or a function name followed by "(":
//             else the whole run of letters is marked
//   "(", ")"  as many of each: the one left over is marked
std::optional<TTextSpan> StructureFault(const std::string& s) {
  std::size_t opening = 0, closing = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '(') {
      ++opening;
    } else if (c == ')') {
      ++closing;
    } else if (IsOperator(c)) {
      const char next = At(s, i + 1);
      if (next == ')' || IsOperator(next)) return Span(i + 1, 1);
    } else if (c == '.') {
      if (i == 0 || i + 1 == s.size()) return Span(i, 1);
      const char before = s[i - 1], after = s[i + 1];
      if (!(IsDigit(before) || before == '.') || !(IsDigit(after) || after == '.')) return Span(i, 1);
    } else if (IsDigit(c)) {
      // passes
    } else {
      // A name letter: those that begin no name (B, I, O, Q) fail with their run.
      std::size_t end = i;
      while (end < s.size() && IsNameLetter(s[end])) ++end;
      const std::string run = s.substr(i, end - i);
      const bool ok =
          !std::strchr("BIOQ", c) &&
          (run.size() == 1 ? IsVariable(c) : run == "PI" || (IsFunctionName(run) && At(s, end) == '('));
      if (!ok) return Span(i, end - i);
      i = end;
      continue;
    }
    ++i;
  }
  if (opening != closing) return UnbalancedParenthesis(s, opening > closing);
  return std::nullopt;
}

// Each byte written goes with the span of the characters it stands for.
TNormalisedText Encode(const std::string& s) {
  TNormalisedText text;
  std::string& out = text.Encoded;
  out.reserve(s.size());
  text.Source.reserve(s.size());
  auto code = [&out](uint8_t c) { out.push_back(static_cast<char>(c)); };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    const bool atStart = i == 0 || s[i - 1] == '(';
    std::size_t step = 1;
    switch (c) {
      case '-':
        if (atStart)
          code(kCodeNeg);
        else
          out.push_back('-');
        break;
      case '+':
        if (!atStart) out.push_back('+');
        break;
      case 'S':
        if (IsNameLetter(At(s, i + 1))) {
          if (At(s, i + 2) == 'N') {
            code(kCodeSin);
            step = 3;
          } else if (At(s, i + 3) == 'T') {
            code(kCodeSqrt);
            step = 4;
          } else {
            code(kCodeSqr);
            step = 3;
          }
        } else {
          out.push_back('S');
        }
        break;
      case 'C':
        code(kCodeCos);
        step = 3;
        break;
      case 'A':
        switch (At(s, i + 3)) {
          case 'C':
            code(kCodeArccos);
            step = 6;
            break;
          case 'S':
            code(kCodeArcsin);
            step = 6;
            break;
          case 'T':
            code(kCodeArctan);
            step = 6;
            break;
          default:
            code(kCodeAbs);
            step = 3;
            break;
        }
        break;
      case 'E':
        code(kCodeExp);
        step = 3;
        break;
      case 'L':
        code(kCodeLn);
        step = 2;
        break;
      case 'F':
        code(kCodeFa);
        step = 2;
        break;
      case 'P':
        out.push_back('P');
        step = 2;
        break;
      case 'T':
        if (At(s, i + 1) == 'A') {
          code(kCodeTan);
          step = 3;
        } else {
          out.push_back('T');
        }
        break;
      default: out.push_back(c); break;
    }
    text.Source.resize(out.size(), Span(i, step));
    i += step;
  }
  return text;
}

}  // namespace

// Upper-casing and the decimal comma keep every character in its place, so a
// position in s is one in Text.
TNormalisedText NormaliseExpression(const std::string& Text, TError& Error) {
  auto refuse = [&Error](TTextSpan where) {
    Error = {TErrorCode::BadExpression, where, std::nullopt};
    return TNormalisedText{};
  };
  Error = {};
  // An empty text has nothing to test and nothing to compile.
  if (Text.empty()) return refuse({0, 0});
  std::string s = Text;
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == ',') s[i] = '.';
    if (!IsPermitted(s[i])) return refuse(Character(Text, i));
  }
  if (const auto fault = StructureFault(s)) return refuse(*fault);
  return Encode(s);
}

}  // namespace tessvane
