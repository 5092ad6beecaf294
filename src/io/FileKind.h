// Which names may be read or replaced as files: only regular ones. A FIFO
// would block the reader until some writer came, a device or a socket never
// ends, and replacing any of them (or a folder) would destroy what they are.
#pragma once
#include <string>
#include <sys/stat.h>

namespace dalvora {

// Why a file of this mode is not an ordinary file (UTF-8, one sentence);
// empty for a regular file.
std::string NotAFileReason(mode_t mode);

// The same for a name, following symbolic links; empty for a regular file
// and for a name that names nothing (opening it then says why).
std::string NotAFileReason(const std::string& path);

// Why a save must not replace the existing file `st`: empty when the file's
// permission bits let this user write it. The bits are judged as for any
// user, also for root, so a file marked read-only stays so for everyone.
std::string ReadOnlyReason(const struct stat& st);

}  // namespace dalvora
