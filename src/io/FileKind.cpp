/*
 * Judges from a file's mode bits and owner whether it may be read or replaced, answering with a
 * reason to show or an empty string for no objection.
 */
#include "io/FileKind.h"

#include <unistd.h>

#include <vector>

namespace dalvora {

std::string NotAFileReason(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "フォルダです。";
  if (S_ISFIFO(mode)) return "名前付きパイプ（FIFO）で、通常のファイルではありません。";
  if (S_ISSOCK(mode)) return "ソケットで、通常のファイルではありません。";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "デバイスで、通常のファイルではありません。";
  return "通常のファイルではありません。";
}

std::string NotAFileReason(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return NotAFileReason(st.st_mode);
}

namespace {

bool InGroup(gid_t gid) {
  if (gid == getegid()) return true;
  // The first call only asks for the number of groups, the second fills the list.
  int n = getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(n));
  n = getgroups(n, groups.data());
  for (int i = 0; i < n; ++i)
    if (groups[static_cast<size_t>(i)] == gid) return true;
  return false;
}

}  // namespace

std::string ReadOnlyReason(const struct stat& st) {
  // The class of the bits that apply, as the system picks it for a user.
  mode_t bit = st.st_uid == geteuid() ? S_IWUSR : InGroup(st.st_gid) ? S_IWGRP : S_IWOTH;
  if (st.st_mode & bit) return {};
  return st.st_uid == geteuid() ? "読み取り専用のファイルです。"
                                : "読み取り専用のファイルです（他のユーザーのファイルで、書き込む権限がありません）。";
}

}  // namespace dalvora
