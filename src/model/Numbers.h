// Text to number and number to text, both independent of the user's locale.
#pragma once
#include <cstdarg>
#include <string>

namespace dalvora {

// The decimal rule of the sheet: leading white space, an optional sign, digits
// with at most one point, an optional exponent; stops at the first byte that
// does not fit; no leading number gives 0. No hexadecimal, inf or nan.
double TextToNumber(const char* text);

// printf-style formatting in the "C" locale, whatever LC_NUMERIC says.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

}  // namespace dalvora
