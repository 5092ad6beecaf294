#include "model/Numbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace dalvora {
namespace {

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

double TextToNumber(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (IsDigit(*p)) { ++p; ++digits; }
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) { ++p; ++digits; }
  }
  if (digits == 0) return 0.0;
  // An exponent counts only with at least one digit: "1e" and "1e+" are 1.
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  // The prefix is now plain decimal, so strtod in the C locale rounds it
  // correctly without a chance to read hex, inf or nan.
  char buffer[512];
  std::string longText;
  const char* prefix = buffer;
  size_t length = static_cast<size_t>(p - start);
  if (length < sizeof buffer) {
    for (size_t i = 0; i < length; ++i) buffer[i] = start[i];
    buffer[length] = '\0';
  } else {
    longText.assign(start, length);
    prefix = longText.c_str();
  }
  return strtod_l(prefix, nullptr, CLocale());
}

std::string FormatV(const char* format, va_list args) {
  locale_t previous = uselocale(CLocale());
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  std::string out;
  if (n < 0) {
    out.clear();
  } else if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  uselocale(previous);
  return out;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  return out;
}

}  // namespace dalvora
