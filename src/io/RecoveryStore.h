// Recovery copies of unsaved work, one per running program, in a folder of
// their own; each program holds a lock on its copy for as long as it runs.
#pragma once
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dalvora {

class Workbook;

// A copy left by a program that no longer runs.
struct RecoveryCopy {
  std::string Id;            // the owner's name for its files
  std::string Path;          // the copy, a data file
  std::string OriginalName;  // the workbook's file name; empty when it had none
  std::time_t WrittenAt = 0;
};

class RecoveryStore {
 public:
  // $XDG_STATE_HOME/dalvora/recovery, by default ~/.local/state/dalvora/recovery;
  // empty without either: a shared place like /tmp is no home for the
  // user's data, and a store of no folder keeps no copies.
  static std::string DefaultFolder();

  explicit RecoveryStore(std::string folder);
  // Releases every lock; the copy stays, for the next start to offer, unless
  // it was discarded.
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  const std::string& Folder() const { return folder_; }
  // Why no copies are kept, for the user (UTF-8), once a write or a look
  // for orphans found the folder unfit: none given, a link, another user's,
  // or open to others and not ours to close; empty while it may be used.
  // The folder is used only when it is this user's own, and made private
  // (0700) when it is not.
  const std::string& Refusal() const { return refusal_; }
  // This program's copy (it exists only after a write).
  std::string CopyPath() const;

  // The bytes of the copy and of its description for wb.
  static std::string CopyBytes(const Workbook& wb);
  static std::string InfoBytes(const Workbook& wb);
  // Replaces this program's copy atomically; false with the system's reason.
  bool Write(std::string_view copy, std::string_view info, std::string& reason);
  bool Write(const Workbook& wb, std::string& reason);
  // Removes this program's copy; nothing is left to offer.
  void Discard();

  // The copies whose programs have ended, newest first. Each is locked by
  // this store until Remove or Release, so that two programs starting at
  // once do not both offer it.
  std::vector<RecoveryCopy> FindOrphans();
  void Remove(const RecoveryCopy& copy);
  void Release(const RecoveryCopy& copy);
  // The bytes of an orphan, read without following a link.
  bool ReadCopy(const RecoveryCopy& copy, size_t maxBytes, std::string& bytes, std::string& reason) const;

 private:
  bool OpenFolder(bool create, std::string& reason);
  bool TakeOwnLock(std::string& reason);
  int LockWithoutWaiting(const std::string& name) const;
  std::string FileOf(const std::string& id, const char* ext) const;

  std::string folder_;
  int dirFd_ = -1;  // every file of the store is opened relative to it
  std::string refusal_;
  std::string id_;
  int lockFd_ = -1;
  std::string lastInfo_;
  std::map<std::string, int> orphanLocks_;
};

}  // namespace dalvora
