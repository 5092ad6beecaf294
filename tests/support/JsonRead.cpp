/*
 * Reads JSON text by recursive descent and finds values in the finished tree by a path string. One
 * cursor moves forward over the text: Document calls Value, which looks at the next character and
 * hands over to the object, array, string or number method, and the first two call back into Value
 * one level deeper. A failure is an empty optional or false, with the reason stored once in a
 * shared error text, so the callers above just return.
 */
#include "JsonRead.h"

#include <cmath>
#include <cstdlib>

namespace dalvora::test {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  std::optional<Json> Document(std::string* error) {
    std::optional<Json> value = Value(0);
    Space();
    // Blanks after the value are skipped first, so "1 " followed by a line feed is accepted, while
    // "1 2" stops at byte 2.
    if (value && i_ != s_.size()) Fail("text after the document");
    if (!error_.empty()) {
      if (error) *error = error_ + " at byte " + std::to_string(i_);
      return std::nullopt;
    }
    return value;
  }

 private:
  void Fail(const char* what) {
    // The first reason wins: a bad escape inside a key is recorded by StringValue, and the "member
    // name" that ObjectValue adds afterwards is dropped.
    if (error_.empty()) error_ = what;
  }
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool Take(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  std::optional<Json> Value(int depth) {
    // Bounds the recursion, so deep nesting ends in an error instead of exhausting the stack. The
    // outermost bracket has depth 0.
    if (depth > 200) return Fail("too deep"), std::nullopt;
    Space();
    if (i_ >= s_.size()) return Fail("end of text"), std::nullopt;
    const char c = s_[i_];
    if (c == '{') return ObjectValue(depth);
    if (c == '[') return ArrayValue(depth);
    if (c == '"') {
      std::string text;
      if (!StringValue(text)) return std::nullopt;
      return Json(text);
    }
    if (Word("null")) return Json();
    if (Word("true")) return Json(true);
    if (Word("false")) return Json(false);
    return NumberValue();
  }

  std::optional<Json> ObjectValue(int depth) {
    ++i_;
    Json object = Json::Object();
    // The empty object is settled before the loop, so a name is required after every comma:
    // {"a":1,} fails with "member name".
    if (Take('}')) return object;
    do {
      Space();
      std::string key;
      if (i_ >= s_.size() || s_[i_] != '"' || !StringValue(key)) return Fail("member name"), std::nullopt;
      if (object.Find(key)) return Fail("a member named twice"), std::nullopt;
      if (!Take(':')) return Fail("':'"), std::nullopt;
      std::optional<Json> value = Value(depth + 1);
      if (!value) return std::nullopt;
      object.Set(key, std::move(*value));
    } while (Take(','));
    if (!Take('}')) return Fail("'}'"), std::nullopt;
    return object;
  }

  std::optional<Json> ArrayValue(int depth) {
    ++i_;
    Json array = Json::Array();
    if (Take(']')) return array;
    do {
      std::optional<Json> value = Value(depth + 1);
      if (!value) return std::nullopt;
      array.Push(std::move(*value));
    } while (Take(','));
    if (!Take(']')) return Fail("']'"), std::nullopt;
    return array;
  }

  bool StringValue(std::string& out) {
    ++i_;
    while (i_ < s_.size()) {
      // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and be taken
      // for control characters below.
      const unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') return ++i_, true;
      if (c < 0x20) return Fail("control character in a string"), false;
      if (c != '\\') {
        out += static_cast<char>(c);
        ++i_;
        continue;
      }
      if (++i_ >= s_.size()) break;
      const char e = s_[i_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (i_ + 4 > s_.size()) return Fail("\\u"), false;
          const unsigned cp = std::strtoul(std::string(s_.substr(i_, 4)).c_str(), nullptr, 16);
          i_ += 4;
          // The program escapes only control characters; they are ASCII.
          if (cp >= 0x80) return Fail("\\u beyond ASCII"), false;
          out += static_cast<char>(cp);
          break;
        }
        default: return Fail("escape"), false;
      }
    }
    return Fail("unterminated string"), false;
  }

  std::optional<Json> NumberValue() {
    const size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    const auto digits = [&] {
      const size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ - from;
    };
    const size_t whole = digits();
    // s_[i_ - whole] is the first digit, so "0" passes, "012" is refused for its leading zero and
    // a lone "-" for having no digits.
    if (whole == 0 || (whole > 1 && s_[i_ - whole] == '0')) return Fail("number"), std::nullopt;
    bool integral = true;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_, integral = false;
      if (digits() == 0) return Fail("fraction"), std::nullopt;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_, integral = false;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (digits() == 0) return Fail("exponent"), std::nullopt;
    }
    const std::string text(s_.substr(start, i_ - start));
    // At most 17 characters, sign included, so atoll cannot overflow. Longer integers go through
    // strtod, as does 1.0, which is whole but not written as an integer.
    if (integral && text.size() < 18) return Json(std::atoll(text.c_str()));
    return Json(std::strtod(text.c_str(), nullptr));
  }

  std::string_view s_;
  size_t i_ = 0;
  std::string error_;
};

}  // namespace

std::optional<Json> ReadJson(std::string_view text, std::string* error) { return Reader(text).Document(error); }

// Takes one step per round: "tukey[0].pair" looks up tukey, stops at the bracket, takes item 0,
// skips the dot and looks up pair. A missing name, a wrong kind of value or an index past the end
// sets the pointer to null and ends the walk; an empty path gives root itself.
const Json* JsonAt(const Json& root, std::string_view path) {
  const Json* at = &root;
  size_t i = 0;
  while (at && i < path.size()) {
    if (path[i] == '.') ++i;
    if (path[i] == '[') {
      const size_t close = path.find(']', i);
      const size_t index = std::strtoul(std::string(path.substr(i + 1, close - i - 1)).c_str(), nullptr, 10);
      at = at->Type() == Json::Kind::Array && index < at->Items().size() ? &at->Items()[index] : nullptr;
      i = close + 1;
      continue;
    }
    size_t end = i;
    while (end < path.size() && path[end] != '.' && path[end] != '[') ++end;
    at = at->Type() == Json::Kind::Object ? at->Find(path.substr(i, end - i)) : nullptr;
    i = end;
  }
  return at;
}

}  // namespace dalvora::test
