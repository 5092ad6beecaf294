// Whole-file reading and atomic replacement of a file, with the system's
// reason on failure.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace dalvora {

// Writes bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target, so that a reader never sees half a file and a
// failure leaves the old file as it was. Follows a symbolic link to its file
// and keeps the target's permissions, owner and group. Refuses, with the
// reason, a target that is no regular file (folder, FIFO, socket, device),
// a loop of links, and a file whose permission bits make it read-only for
// this user. On failure returns false with the reason (the system's where it
// has one) in `reason` and leaves no temporary file behind. Temporary files
// of earlier saves of the same target whose process is gone are removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);

// The same inside a folder held open as dirFd, for a folder of the program's
// own: never follows a link (one at `name` is replaced, not written
// through), and the file gets exactly `mode`. `folder` is the folder's path,
// for the signal handler and messages only.
bool WriteFileAtomicallyAt(int dirFd, const std::string& folder, const std::string& name, std::string_view bytes,
                           mode_t mode, std::string& reason);

enum class ReadStatus { Ok, CannotOpen, CannotRead, TooLarge };

// Reads the whole file when it holds at most maxBytes; `reason` gets the
// system's text for CannotOpen and CannotRead. Anything but a regular file is
// CannotOpen, found without waiting on it (a FIFO without a writer).
ReadStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out,
                         std::string& reason);
// The same for a name in a folder held open; a link there is CannotOpen.
ReadStatus ReadWholeFileAt(int dirFd, const std::string& name, size_t maxBytes, std::string& out,
                           std::string& reason);

// For tests: the next atomic writes fail with EIO after this many bytes have
// reached the temporary file (negative: never).
void InjectWriteFailureAfter(long bytes);
// For tests: called once the bytes are in the temporary file, before it is
// flushed and renamed (nullptr: none).
void SetMidSaveHook(void (*hook)());

}  // namespace dalvora
