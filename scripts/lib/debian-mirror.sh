# Sourced by package.sh (and its test): finds the main Debian archive among
# apt's sources, so a fresh root is made from the mirror this machine trusts.
#
# debian_mirror [APT_DIR]  prints the first mirror found, in the order
#   APT_DIR/sources.list, APT_DIR/sources.list.d/*.list (one-line form) and
#   the URIs: of APT_DIR/sources.list.d/*.sources (deb822 form); returns 1
#   when there is none. APT_DIR defaults to /etc/apt.
#
# An entry counts when it is a "deb" source of a Debian release suite (not
# -security, -updates or -backports) with the main component; that skips the
# security archive and third-party repositories such as a vendor's .list.

debian_mirror_release_suites='bookworm bullseye buster trixie forky sid stable oldstable testing unstable'

debian_mirror_one_line() {
  # deb [options] URI SUITE COMPONENT...
  sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$@" 2>/dev/null |
    awk -v suites="$debian_mirror_release_suites" '
      BEGIN { n = split(suites, s, " "); for (i = 1; i <= n; i++) release[s[i]] = 1 }
      $1 == "deb" && NF >= 4 && ($3 in release) {
        for (i = 4; i <= NF; i++) if ($i == "main") { print $2; exit }
      }'
}

debian_mirror_deb822() {
  local f
  for f in "$@"; do
    [ -f "$f" ] || continue
    # One stanza a paragraph; comment lines dropped, continuation lines joined.
    grep -v '^[[:space:]]*#' "$f" |
      awk -v suites="$debian_mirror_release_suites" '
        BEGIN { RS = ""; FS = "\n"; n = split(suites, s, " "); for (i = 1; i <= n; i++) release[s[i]] = 1 }
        {
          delete field; key = ""
          for (i = 1; i <= NF; i++) {
            line = $i
            if (line ~ /^[ \t]/ && key != "") { field[key] = field[key] " " line; continue }
            p = index(line, ":"); if (p == 0) continue
            key = tolower(substr(line, 1, p - 1)); field[key] = substr(line, p + 1)
          }
          if (tolower(field["enabled"]) ~ /no/) next
          if (field["types"] !~ /(^|[ \t])deb([ \t]|$)/) next
          ok = 0; m = split(field["suites"], su, /[ \t]+/)
          for (j = 1; j <= m; j++) if (su[j] in release) ok = 1
          if (!ok) next
          ok = 0; m = split(field["components"], co, /[ \t]+/)
          for (j = 1; j <= m; j++) if (co[j] == "main") ok = 1
          if (!ok) next
          m = split(field["uris"], u, /[ \t]+/)
          for (j = 1; j <= m; j++) if (u[j] != "") { print u[j]; exit 0 }
        }'
  done | head -n 1
}

debian_mirror() {
  local dir=${1:-/etc/apt} found
  found=$(debian_mirror_one_line "$dir/sources.list" | head -n 1)
  [ -n "$found" ] || found=$(debian_mirror_one_line "$dir"/sources.list.d/*.list | head -n 1)
  [ -n "$found" ] || found=$(debian_mirror_deb822 "$dir"/sources.list.d/*.sources)
  [ -n "$found" ] || return 1
  printf '%s\n' "$found"
}
