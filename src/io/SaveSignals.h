// Saves that a signal cannot leave half done. The target of a save is always
// the old file or the complete new one (SafeFile renames a finished temporary
// file over it); these keep the temporary file from being left behind.
#pragma once
#include <string>

namespace dalvora {

// For a program's main: a write beyond the file-size limit fails with EFBIG
// and is reported like any other write error (SIGXFSZ ignored), and SIGTERM
// and SIGINT remove the temporary file of a save in progress, then end the
// program as they did before. Signals the program was started ignoring stay
// ignored. Async-signal-safe; call once, early.
void ProtectSavesFromSignals();

// The temporary file of the save in progress, removed if the program is
// ended by SIGTERM or SIGINT; nullptr when no save is running.
void SetPendingTempFile(const char* path);

// The temporary name for a save of `base` in `folder`, for mkstemp: it
// carries this process's id so that a later save can tell a file left by a
// process that is gone, ".NAME.PID-XXXXXX". Where that would be too long a
// name for the folder, NAME is a head of the name and a hash of the whole.
std::string TempFileTemplate(const std::string& folder, const std::string& base);

// Removes the temporary files of earlier saves of `base` in `folder` that
// this user's processes made and whose process no longer runs (killed with
// SIGKILL, or the machine went down mid-save).
void RemoveStaleTempFiles(const std::string& folder, const std::string& base);

// The same for a folder held open: the temporary name up to its six random
// characters, and the removal of the leftovers, never following a link.
std::string TempFilePrefixAt(int dirFd, const std::string& base);
void RemoveStaleTempFilesAt(int dirFd, const std::string& base);

}  // namespace dalvora
