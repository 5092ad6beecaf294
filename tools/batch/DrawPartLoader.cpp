/*
 * Finds the drawing module relative to the running program, opens it on the first request and asks
 * its entry point for the table that fits this build. Either outcome is remembered for the rest of
 * the process, so later requests get the same table or the same reason without another attempt.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "DrawPart.h"

namespace dalvora::batch {

std::string DrawPartPath() {
  char self[PATH_MAX];
  // readlink writes no terminator, so the string is built from n. Two cuts then turn
  // /opt/d/bin/dalvora-batch into /opt/d.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string prefix = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
  // <prefix>/bin/dalvora-batch, or <build>/tools/dalvora-batch: one folder up.
  for (int up = 0; up < 2; ++up) {
    const size_t slash = prefix.rfind('/');
    prefix = slash == std::string::npos ? std::string() : prefix.substr(0, slash);
  }
  // Without /proc the program's own folder is unknown: the current one's parent stands in.
  if (n <= 0) prefix = "..";
  return prefix + "/lib/dalvora/dalvora-draw.so";
}

const DrawPart* LoadDrawPart(std::string& reason) {
  static const DrawPart* part = nullptr;
  static std::string failed;
  if (part) return part;
  if (!failed.empty()) {
    reason = failed;
    return nullptr;
  }
  const std::string path = DrawPartPath();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    failed = "the drawing part " + path + " is missing (" + std::strerror(errno) +
             "); --pdf and --figure need it, text reports do not";
  } else if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    // The module stays open, because the table and the functions it points to live inside it.
    auto entry = reinterpret_cast<DrawPartEntry>(dlsym(module, kDrawPartEntry));
    const std::string tag = DrawPartTag();
    part = entry ? entry(tag.c_str()) : nullptr;
    if (!part) failed = "the drawing part " + path + " is not the one of this dalvora-batch (" + tag + ")";
  } else {
    const char* why = dlerror();
    failed = "cannot load the drawing part " + path + ": " + (why ? why : "unknown error");
  }
  reason = failed;
  return part;
}

}  // namespace dalvora::batch
