// Caps Lock and Num Lock, where the system lets a program see them.
#pragma once
#include <optional>

namespace dalvora {

// Read from the keyboard LEDs the kernel exposes; none where it exposes
// none (a virtual display, a remote session).
std::optional<bool> CapsLockOn();
std::optional<bool> NumLockOn();

}  // namespace dalvora
