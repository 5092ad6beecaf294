// A strict reader of JSON text (RFC 8259) for the tests: the documents the
// program writes are read back with it, and any departure from the grammar
// fails the reading.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/Json.h"

namespace dalvora::test {

// The document, or nothing with the reason in *error.
std::optional<Json> ReadJson(std::string_view text, std::string* error = nullptr);

// The value at a dotted path with indexes ("anova.between.p",
// "comparisons.tukey[0].pair"); nullptr where there is none.
const Json* JsonAt(const Json& root, std::string_view path);

}  // namespace dalvora::test
