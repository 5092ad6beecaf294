// Whole-file reading and atomic replacement of a file, with the system's
// reason on failure.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dalvora {

// Writes bytes to a temporary file beside the target, flushes it to disk and
// renames it over the target, so that a reader never sees half a file and a
// failure leaves the old file as it was. Follows a symbolic link to its file
// and keeps the target's permissions. On failure returns false with the
// system's reason in `reason` and leaves no temporary file behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& reason);

enum class ReadStatus { Ok, CannotOpen, CannotRead, TooLarge };

// Reads the whole file when it holds at most maxBytes; `reason` gets the
// system's text for CannotOpen and CannotRead.
ReadStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out,
                         std::string& reason);

// For tests: the next atomic writes fail with EIO after this many bytes have
// reached the temporary file (negative: never).
void InjectWriteFailureAfter(long bytes);

}  // namespace dalvora
