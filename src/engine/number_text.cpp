#include "number_text.h"

#include <cstdio>
#include <cstdlib>

// Plain stand-in until the lenient conversion lands.
namespace tessvane {
long double StrToExtended(const std::string& text) { return std::strtold(text.c_str(), nullptr); }
double RoundToReal48(long double v) { return static_cast<double>(v); }
std::string FormatFixed2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4.2f", v);
  return buf;
}
}  // namespace tessvane
