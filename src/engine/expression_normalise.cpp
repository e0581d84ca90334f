// Upper-cases and tests the typed text, then encodes every function name and
// the prefix minus as one byte (199..211), so the scanner sees one character
// per operator.
#include <cstring>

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

bool PassesStructureTest(const std::string& s) {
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
      if (next == ')' || IsOperator(next)) return false;
    } else if (c == '.') {
      if (i == 0 || i + 1 == s.size()) return false;
      const char before = s[i - 1], after = s[i + 1];
      if (!(IsDigit(before) || before == '.') || !(IsDigit(after) || after == '.')) return false;
    } else if (IsDigit(c)) {
      // passes
    } else if (IsNameLetter(c) && !std::strchr("BIOQ", c)) {
      std::size_t end = i;
      while (end < s.size() && IsNameLetter(s[end])) ++end;
      const std::string run = s.substr(i, end - i);
      const bool ok =
          run.size() == 1 ? IsVariable(c) : run == "PI" || (IsFunctionName(run) && At(s, end) == '(');
      if (!ok) return false;
      i = end;
      continue;
    } else {
      return false;
    }
    ++i;
  }
  return opening == closing;
}

std::string Encode(const std::string& s) {
  std::string out;
  out.reserve(s.size());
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
    i += step;
  }
  return out;
}

}  // namespace

std::string NormaliseExpression(const std::string& Text) {
  // An empty text has nothing to test and nothing to compile.
  if (Text.empty()) return kMsgBadExpression;
  std::string s = Text;
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (char& c : s) {
    if (c == ',') c = '.';
    if (!IsPermitted(c)) return kMsgBadExpression;
  }
  if (!PassesStructureTest(s)) return kMsgBadExpression;
  return Encode(s);
}

}  // namespace tessvane
