// The results buffer: the report of the latest analysis, CP932, at most 9999 bytes.
#pragma once
#include <string_view>

namespace dalvora {

class ResultText {
 public:
  static constexpr int kCapacity = 10000;  // bytes, the terminating NUL included
  static constexpr int kMaxLength = kCapacity - 1;

  ResultText() { Clear(); }

  void Clear();
  // Appends whole pieces only. A piece that no longer fits is dropped, and one
  // notice line (room for it is kept) tells the reader that the report stops
  // there; later pieces of the same report are dropped too. Nothing is ever
  // written past the buffer, whatever it held before.
  void Append(std::string_view text);
  // Replaces the whole text, as read from a data file; cut to 9999 bytes.
  void SetText(std::string_view text);

  const char* Text() const { return text_; }
  std::string_view View() const { return {text_, static_cast<size_t>(length_)}; }
  int Length() const { return length_; }
  int LineCount() const;
  // Position of the first byte of line n (1 = first); -1 for no such line.
  int LineStart(int n) const;
  // By length: a text without a line feed is a text all the same.
  bool IsEmpty() const { return length_ == 0; }
  bool Truncated() const { return truncated_; }

  static std::string_view TruncationNotice();

 private:
  char text_[kCapacity];
  int length_ = 0;
  bool truncated_ = false;
};

}  // namespace dalvora
