#!/usr/bin/env bash
# Checks that every relative link of the HTML and Markdown files given leads to a file that is
# there: each href and src attribute, and each Markdown link and image target, taken from the
# file's own folder (a folder must hold an index.html). Addresses with a scheme (https:,
# mailto:), a page's own anchors (#...) and queries (?...) name no file and are left out.
# Usage: .ci/links.sh FILE...   Writes each broken link and exits 1 when there is one.
set -euo pipefail

status=0
for file in "$@"; do
  [ -f "$file" ] || { echo "links: $file is missing" >&2; status=1; continue; }
  folder=$(dirname "$file")
  links=0
  while IFS= read -r target; do
    links=$((links + 1))
    target=${target%%#*}
    target=${target%%\?*}
    [ -n "$target" ] || continue
    [[ $target =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]] && continue
    if [ -d "$folder/$target" ]; then
      [ -f "$folder/$target/index.html" ] && continue
    elif [ -f "$folder/$target" ]; then
      continue
    fi
    echo "links: $file links $target, which is not there" >&2
    status=1
  done < <(grep -o -E '(href|src)="[^"]*"|\]\([^)]*\)' "$file" |
    sed -E 's/^(href|src)="//; s/"$//; s/^\]\(//; s/\)$//; s/[[:space:]].*$//')
  echo "links: $file: $links links checked"
done
exit "$status"
