#include "model/Json.h"

#include <charconv>
#include <cmath>

namespace dalvora {

Json::Json(double d) {
  if (std::isfinite(d)) {
    kind_ = Kind::Number;
    number_ = d;
  }
}

Json& Json::Set(std::string_view key, Json value) {
  if (kind_ != Kind::Object) *this = Object();
  for (auto& member : members_)
    if (member.first == key) return member.second = std::move(value);
  members_.emplace_back(std::string(key), std::move(value));
  return members_.back().second;
}

Json& Json::operator[](std::string_view key) {
  if (kind_ == Kind::Object)
    for (auto& member : members_)
      if (member.first == key) return member.second;
  return Set(key, Json());
}

const Json* Json::Find(std::string_view key) const {
  for (const auto& member : members_)
    if (member.first == key) return &member.second;
  return nullptr;
}

Json& Json::Push(Json value) {
  if (kind_ != Kind::Array) *this = Array();
  items_.push_back(std::move(value));
  return items_.back();
}

std::string ShortestNumber(double d) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, result.ptr);
}

namespace {

// Length of the UTF-8 character at s[i], or 0 when the bytes there are none.
size_t Utf8Length(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n;
  unsigned min;
  if (c < 0x80) return 1;
  if ((c >> 5) == 6) n = 2, min = 0x80;
  else if ((c >> 4) == 14) n = 3, min = 0x800;
  else if ((c >> 3) == 30) n = 4, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  unsigned cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t >> 6) != 2) return 0;
    cp = cp << 6 | (t & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string JsonQuoted(std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c >= 0x80) {
      const size_t n = Utf8Length(s, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
        continue;
      }
      out.append(s.substr(i, n));
      i += n;
      continue;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

void Json::Write(std::string& out, int indent, int level) const {
  const auto newline = [&](int depth) {
    if (indent <= 0) return;
    out += '\n';
    out.append(static_cast<size_t>(indent * depth), ' ');
  };
  switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += bool_ ? "true" : "false"; break;
    case Kind::Number: out += ShortestNumber(number_); break;
    case Kind::Integer: out += std::to_string(integer_); break;
    case Kind::String: out += JsonQuoted(string_); break;
    case Kind::Array:
      out += '[';
      for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) out += ',';
        newline(level + 1);
        items_[i].Write(out, indent, level + 1);
      }
      if (!items_.empty()) newline(level);
      out += ']';
      break;
    case Kind::Object:
      out += '{';
      for (size_t i = 0; i < members_.size(); ++i) {
        if (i > 0) out += ',';
        newline(level + 1);
        out += JsonQuoted(members_[i].first);
        out += indent > 0 ? ": " : ":";
        members_[i].second.Write(out, indent, level + 1);
      }
      if (!members_.empty()) newline(level);
      out += '}';
      break;
  }
}

std::string Json::Dump(int indent) const {
  std::string out;
  Write(out, indent, 0);
  return out;
}

}  // namespace dalvora
