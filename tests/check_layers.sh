#!/usr/bin/env bash
# Keeps the layers of the source apart: each folder may include only the
# folders below it (see "Layers" in the README). Prints every include that
# reaches up, and fails on any.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

core="model/ stats/ io/ graphs/layout/"
drawing="$core graphs/figure/ print/pages/"

# folder | the folders its quoted includes may name | whether Qt headers may be included
rules=(
  "src/model|model/|no"
  "src/io|model/ io/|no"
  "src/stats|model/ io/ stats/|no"  # an analysis offers to save the old results as a file
  "src/graphs/layout|model/ stats/ graphs/layout/|no"
  "src/graphs/figure|$drawing|gui"
  "src/print/pages|$drawing|gui"
  "src/print|$drawing print/|yes"
  "src/graphs/views|$core graphs/views/|yes"
  "tools/batch|$core|no"
  "tools/draw|$drawing ../batch/DrawPart.h|gui"
)

# Includes allowed to reach up, each with its reason; none today.
exceptions=()

# Qt Widgets and Print Support: the drawing layer is on Qt Gui alone.
widgets='^Q(Widget|Application|Dialog|AbstractButton|PushButton|Label|LineEdit|MessageBox|MainWindow|Menu|MenuBar|ToolBar|StatusBar|ScrollArea|ScrollBar|Style|Layout|[VH]BoxLayout|GridLayout|FileDialog|Print|PageSetupDialog|Frame|SpinBox|CheckBox|RadioButton|ComboBox|GroupBox|TextEdit|PlainTextEdit|TextBrowser)|^Qt(Widgets|PrintSupport)'

failed=0
is_exception() {
  local e
  for e in "${exceptions[@]}"; do
    e=${e%%#*}; e=${e% }; e=${e% }
    [ "$e" = "$1 $2" ] && return 0
  done
  return 1
}

for rule in "${rules[@]}"; do
  IFS='|' read -r folder allowed qt <<<"$rule"
  [ -d "$folder" ] || continue
  while IFS= read -r file; do
    # Files of a deeper folder that has a rule of its own are judged there.
    deeper=no
    for other in "${rules[@]}"; do
      of=${other%%|*}
      [ "$of" != "$folder" ] && [[ "$of" == "$folder"/* ]] && [[ "$file" == "$of"/* ]] && deeper=yes
    done
    [ "$deeper" = yes ] && continue
    while IFS= read -r line; do
      if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        inc=${BASH_REMATCH[1]}
        [[ "$inc" == */* ]] || continue  # beside the file
        ok=no
        for prefix in $allowed; do [[ "$inc" == "$prefix"* ]] && ok=yes; done
        if [ "$ok" = no ] && ! is_exception "$file" "$inc"; then
          echo "$file includes \"$inc\": $folder may include only $allowed"
          failed=$((failed + 1))
        fi
      elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[^>]*)\> ]]; then
        inc=${BASH_REMATCH[1]}
        if [ "$qt" = no ] || { [ "$qt" = gui ] && [[ "$inc" =~ $widgets ]]; }; then
          echo "$file includes <$inc>: $folder may include $( [ "$qt" = no ] && echo 'no Qt header' || echo 'Qt Gui only')"
          failed=$((failed + 1))
        fi
      fi
    done <"$file"
  done < <(find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done

# The exceptions still stand, or the list must lose them.
for e in "${exceptions[@]}"; do
  e=${e%%#*}; e=${e% }; e=${e% }
  file=${e%% *}; inc=${e#* }
  if [ -f "$file" ] && ! grep -q "#include \"$inc\"" "$file"; then
    echo "the exception \"$e\" is no longer needed: delete it from $(basename "$0")"
    failed=$((failed + 1))
  fi
done

if [ "$failed" -ne 0 ]; then
  echo "$failed include(s) reach up"
  exit 1
fi
echo "every include keeps to its layer"
