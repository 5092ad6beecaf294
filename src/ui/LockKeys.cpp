/*
 * Finds a lock key's LEDs by name suffix in sysfs and reports whether one is lit, or nothing when
 * no name matches.
 */
#include "ui/LockKeys.h"

#include <QDir>
#include <QFile>

namespace dalvora {

namespace {

std::optional<bool> LedState(const QString& suffix) {
  const QDir leds(QStringLiteral("/sys/class/leds"));
  const QStringList names = leds.entryList({QStringLiteral("*::") + suffix}, QDir::AllEntries | QDir::System);
  if (names.isEmpty()) return std::nullopt;
  bool any = false;
  for (const QString& name : names) {
    QFile file(leds.filePath(name) + QStringLiteral("/brightness"));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Several keyboards may each list an LED, and one above zero is enough; text that is no number
    // counts as 0.
    if (file.readAll().trimmed().toInt() > 0) any = true;
  }
  return any;
}

}  // namespace

std::optional<bool> CapsLockOn() { return LedState(QStringLiteral("capslock")); }
std::optional<bool> NumLockOn() { return LedState(QStringLiteral("numlock")); }

}  // namespace dalvora
