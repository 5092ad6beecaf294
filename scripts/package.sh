#!/usr/bin/env bash
# Builds the Debian package (dalvora_VERSION-1_ARCH.deb) into <build>/packages/,
# shows its control fields and files, and runs the package tests on it.
#
#   bash scripts/package.sh                   build and inspect the .deb
#   bash scripts/package.sh --fresh-root DIR  also install it with apt into a
#       minimal Debian 12 in DIR (made by debootstrap on first use, then
#       reused; needs root and the Debian mirror) and start the installed
#       programs there
#
# The build folder is build/ (or $DALVORA_BUILD_DIR), the one the tests use,
# so that `bash scripts/test.sh` afterwards also checks the package.
set -euo pipefail
cd "$(dirname "$0")/.."

fresh_root=
while [ $# -gt 0 ]; do
  case "$1" in
    --fresh-root) fresh_root=${2:?--fresh-root needs a folder}; shift 2 ;;
    *) echo "usage: bash scripts/package.sh [--fresh-root DIR]" >&2; exit 2 ;;
  esac
done

bash scripts/build.sh
build=${DALVORA_BUILD_DIR:-build}
rm -f "$build"/packages/dalvora_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/packages/dalvora_*.deb | head -n 1)

echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
"$build/tests/packaging_tests" --gtest_filter='DebPackage.*'

[ -z "$fresh_root" ] && exit 0

# --- install into a fresh Debian 12 --------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
  echo "--fresh-root needs root (debootstrap and chroot)" >&2
  exit 2
fi
if [ ! -x "$fresh_root/usr/bin/apt-get" ]; then
  command -v debootstrap >/dev/null || apt-get install -y --no-install-recommends debootstrap
  # The same Debian mirror this machine's apt uses (or $DEBIAN_MIRROR).
  . scripts/lib/debian-mirror.sh
  mirror=${DEBIAN_MIRROR:-$(debian_mirror /etc/apt || true)}
  if [ -z "$mirror" ]; then
    echo "no Debian mirror found in /etc/apt/sources.list, /etc/apt/sources.list.d/*.list" \
      "or the URIs: of /etc/apt/sources.list.d/*.sources; set DEBIAN_MIRROR" >&2
    exit 2
  fi
  debootstrap --variant=minbase bookworm "$fresh_root" "$mirror"
fi
cp /etc/resolv.conf "$fresh_root/etc/resolv.conf"
cp "$deb" "$fresh_root/tmp/"
in_root() { chroot "$fresh_root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

in_root dpkg --purge dalvora >/dev/null 2>&1 || true
in_root apt-get update -qq
# What a desktop has anyway: the MIME database and the desktop-entry cache,
# whose dpkg triggers then register the workbook type and the program.
in_root apt-get install -y -qq --no-install-recommends shared-mime-info desktop-file-utils
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")"

echo "== installed into $fresh_root"
in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' dalvora
grep -q 'application/x-dalvora-workbook=dalvora.desktop' "$fresh_root/usr/share/applications/mimeinfo.cache"
grep -q '\*\.dlv' "$fresh_root/usr/share/mime/globs2"
echo "workbook type registered: *.dlv -> dalvora.desktop"

in_root dalvora-batch --command 107 /usr/share/doc/dalvora/examples/sleep.dlv | tr -d '\r' | sed -n '1,3p;/^-4\.062128/p'
# The drawing part, opened from /usr/lib/dalvora only for a PDF or a figure.
in_root dalvora-batch --command 107 --pdf /tmp/dalvora-sleep.pdf /usr/share/doc/dalvora/examples/sleep.dlv >/dev/null
in_root dalvora-batch --figure 103 --out /tmp/dalvora-sleep.png /usr/share/doc/dalvora/examples/sleep.dlv
head -c 4 "$fresh_root/tmp/dalvora-sleep.pdf" | grep -q '%PDF'
head -c 8 "$fresh_root/tmp/dalvora-sleep.png" | grep -q 'PNG'
rm -f "$fresh_root/tmp/dalvora-sleep.pdf" "$fresh_root/tmp/dalvora-sleep.png"
echo "the installed dalvora-batch wrote a PDF and a figure"
status=0
in_root env QT_QPA_PLATFORM=offscreen timeout 3 dalvora /usr/share/doc/dalvora/examples/sleep.dlv || status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed dalvora ended by itself (status $status)" >&2
  exit 1
fi
echo "the installed dalvora started and ran until stopped"

# And away again: removing leaves neither the programs nor the type behind.
in_root apt-get remove -y -qq dalvora >/dev/null 2>&1   # judged by what it leaves, below
if [ -e "$fresh_root/usr/bin/dalvora" ] || [ -e "$fresh_root/usr/lib/dalvora" ] || grep -q 'x-dalvora-workbook' "$fresh_root/usr/share/applications/mimeinfo.cache" \
   || [ -e "$fresh_root/usr/share/mime/application/x-dalvora-workbook.xml" ]; then
  echo "removing dalvora left files or registrations behind" >&2
  exit 1
fi
echo "removed cleanly"
