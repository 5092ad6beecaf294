#include "model/ResultText.h"

#include <cstring>

namespace dalvora {

std::string_view ResultText::TruncationNotice() {
  // "（結果が長すぎるため、ここで打ち切りました。）" in CP932.
  static const char kNotice[] =
      "\x81\x69\x8C\x8B\x89\xCA\x82\xAA\x92\xB7\x82\xB7\x82\xAC\x82\xE9\x82\xBD"
      "\x82\xDF\x81\x41\x82\xB1\x82\xB1\x82\xC5\x91\xC5\x82\xBF\x90\xD8\x82\xE8"
      "\x82\xDC\x82\xB5\x82\xBD\x81\x42\x81\x6A\r\n";
  return {kNotice, sizeof kNotice - 1};
}

void ResultText::Clear() {
  text_[0] = '\0';
  length_ = 0;
  truncated_ = false;
}

void ResultText::Append(std::string_view text) {
  if (truncated_) return;
  const size_t used = static_cast<size_t>(length_);
  const std::string_view notice = TruncationNotice();
  // Room is kept for a line end and the notice after any piece.
  if (used + text.size() + 2 + notice.size() <= static_cast<size_t>(kMaxLength)) {
    std::memcpy(text_ + used, text.data(), text.size());
    length_ += static_cast<int>(text.size());
    text_[length_] = '\0';
    return;
  }
  truncated_ = true;
  // A line cut short would mislead; end it before the notice. A buffer that
  // holds more than appends leave (a text read from a file, up to its last
  // byte) takes the notice only if it fits whole.
  const std::string_view close = used > 0 && text_[used - 1] != '\n' ? "\r\n" : "";
  if (used + close.size() + notice.size() > static_cast<size_t>(kMaxLength)) return;
  std::memcpy(text_ + used, close.data(), close.size());
  std::memcpy(text_ + used + close.size(), notice.data(), notice.size());
  length_ += static_cast<int>(close.size() + notice.size());
  text_[length_] = '\0';
}

void ResultText::SetText(std::string_view text) {
  size_t n = text.size() > static_cast<size_t>(kMaxLength) ? kMaxLength : text.size();
  // Stored text ends at its first NUL, like every reader of the buffer sees it.
  const void* nul = std::memchr(text.data(), '\0', n);
  if (nul) n = static_cast<size_t>(static_cast<const char*>(nul) - text.data());
  std::memcpy(text_, text.data(), n);
  length_ = static_cast<int>(n);
  text_[length_] = '\0';
  truncated_ = false;
}

int ResultText::LineCount() const {
  int count = 0;
  for (int i = 0; i < length_; ++i)
    if (text_[i] == '\n') ++count;
  return count;
}

int ResultText::LineStart(int n) const {
  if (n == 1) return 0;
  if (n < 1) return -1;
  int seen = 0;
  for (int i = 0; i < length_; ++i) {
    if (text_[i] == '\n' && ++seen == n - 1) return i + 1;
  }
  return -1;
}

}  // namespace dalvora
