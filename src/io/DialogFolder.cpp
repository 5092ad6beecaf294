/*
 * Picks a start folder by trying candidates in order, where an empty string from FolderOf means
 * "none" and is turned down by IsFolder.
 */
#include "io/DialogFolder.h"

#include <filesystem>
#include <system_error>

#include "model/Workbook.h"

namespace dalvora {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error_code form answers false where the other overload would throw, for instance on a
  // folder that may not be searched.
  return !path.empty() && fs::path(path).is_absolute() && fs::is_directory(path, error);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  if (path.empty()) return std::string();
  std::error_code error;
  fs::path full = fs::absolute(fs::path(path), error);
  if (error) return std::string();
  return full.lexically_normal().parent_path().string();
}

std::string WorkbookBaseName(const Workbook& wb) {
  if (wb.FileName.empty()) return std::string();
  return fs::path(wb.FileName).stem().string();
}

std::string DialogStartFolder(const Workbook& wb, const std::string& lastUsed, const std::string& home) {
  if (!wb.FileName.empty()) {
    const std::string own = FolderOf(wb.FileName);
    if (IsFolder(own)) return own;
  }
  if (IsFolder(lastUsed)) return lastUsed;
  // Returned unchecked, as the last resort.
  return home;
}

}  // namespace dalvora
