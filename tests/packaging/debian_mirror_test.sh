#!/usr/bin/env bash
# The fresh-root check's mirror lookup over the three forms of apt's sources.
set -u
. "$(dirname "$0")/../../scripts/lib/debian-mirror.sh"
scratch=$(mktemp -d); trap 'rm -rf "$scratch"' EXIT
passed=0 failed=0

# case NAME EXPECTED FILE=CONTENT...   (EXPECTED empty: no mirror, status 1)
case_() {
  local name=$1 expected=$2; shift 2
  local dir="$scratch/$name"; mkdir -p "$dir/sources.list.d"
  local file; for file in "$@"; do printf "%b" "${file#*=}" > "$dir/${file%%=*}"; done
  local got status=0; got=$(debian_mirror "$dir") || status=$?
  if [ "$got" = "$expected" ] && { [ -n "$expected" ] || [ "$status" -ne 0 ]; }; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1)); echo "FAIL $name: got '$got' (status $status), expected '$expected'"
  fi
}

deb822_security='Types: deb\n# http://snapshot.example/archive/debian-security/2025\nURIs: http://mirror.example/debian-security\nSuites: bookworm-security\nComponents: main\n\n'
deb822_main='Types: deb deb-src\n# http://snapshot.example/archive/debian/2025\nURIs: http://mirror.example/debian\n  http://second.example/debian\nSuites: bookworm bookworm-updates\nComponents: main contrib\n'

case_ sources-list http://one.example/debian \
  'sources.list=# deb http://commented.example/debian bookworm main\ndeb http://security.example/debian-security bookworm-security main\ndeb [arch=amd64 signed-by=/k.gpg] http://one.example/debian bookworm main\n'
case_ list-file http://two.example/debian \
  'sources.list.d/vendor.list=deb https://vendor.example/apt cloud-sdk-bookworm main\n' \
  'sources.list.d/debian.list=deb http://two.example/debian stable main non-free\n'
case_ deb822-only http://mirror.example/debian "sources.list.d/debian.sources=$deb822_security$deb822_main"
case_ deb822-disabled-and-vendor http://mirror.example/debian \
  'sources.list.d/a-vendor.sources=Types: deb\nURIs: https://vendor.example/node\nSuites: nodistro\nComponents: main\n' \
  'sources.list.d/b-off.sources=Types: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n' \
  "sources.list.d/debian.sources=$deb822_main"
case_ order-list-before-deb822 http://two.example/debian \
  'sources.list.d/debian.list=deb http://two.example/debian bookworm main\n' \
  "sources.list.d/debian.sources=$deb822_main"
case_ order-sources-list-first http://one.example/debian \
  'sources.list=deb http://one.example/debian bookworm main\n' \
  'sources.list.d/debian.list=deb http://two.example/debian bookworm main\n'
case_ deb-src-only-and-security '' \
  'sources.list=deb-src http://src.example/debian bookworm main\n' \
  "sources.list.d/debian.sources=$deb822_security"
case_ nothing ''

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
