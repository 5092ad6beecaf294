// A JSON document (RFC 8259) built in memory and written as UTF-8: the
// machine-readable twin of a report.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dalvora {

class Json {
 public:
  enum class Kind { Null, Bool, Number, Integer, String, Array, Object };

  Json() = default;  // null
  Json(std::nullptr_t) {}
  Json(bool b) : kind_(Kind::Bool), bool_(b) {}
  // A number that is not finite has no JSON form: it becomes null.
  Json(double d);
  Json(int i) : kind_(Kind::Integer), integer_(i) {}
  Json(long long i) : kind_(Kind::Integer), integer_(i) {}
  // UTF-8; bytes that are no UTF-8 are written as U+FFFD.
  Json(std::string_view utf8) : kind_(Kind::String), string_(utf8) {}
  Json(const char* utf8) : Json(std::string_view(utf8)) {}
  Json(const std::string& utf8) : Json(std::string_view(utf8)) {}

  static Json Array() { return Json(Kind::Array); }
  static Json Object() { return Json(Kind::Object); }

  Kind Type() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  double Number() const { return kind_ == Kind::Integer ? static_cast<double>(integer_) : number_; }
  const std::string& String() const { return string_; }
  bool Bool() const { return bool_; }

  // Object members keep the order they were first set in.
  Json& Set(std::string_view key, Json value);
  // The member, made null when it is not there yet.
  Json& operator[](std::string_view key);
  const Json* Find(std::string_view key) const;
  const std::vector<std::pair<std::string, Json>>& Members() const { return members_; }

  Json& Push(Json value);
  const std::vector<Json>& Items() const { return items_; }

  // Compact, or indented by `indent` spaces a level; ends without a line feed.
  std::string Dump(int indent = 0) const;

 private:
  explicit Json(Kind kind) : kind_(kind) {}
  void Write(std::string& out, int indent, int level) const;

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  double number_ = 0;
  long long integer_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::vector<std::pair<std::string, Json>> members_;
};

// The shortest decimal that reads back to the same double ("0.1", "1e+300").
std::string ShortestNumber(double d);
// A JSON string literal of UTF-8 text, quotes included.
std::string JsonQuoted(std::string_view utf8);

}  // namespace dalvora
