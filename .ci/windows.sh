#!/usr/bin/env bash
# CI stage for Windows: cross-builds urna.exe and scelta.exe with mingw-w64 (warnings are
# errors), runs the platform-neutral suite and the window tests under wine on a virtual X
# server, compares piped runs of both programs with the Linux ones byte for byte over every
# seed dialogue of the fuzz corpus, checks that output that cannot be written fails each
# with status 1, and makes the zip (with its guide and licence notices; without cmark-gfm
# it must fail, saying what to install). The Linux programs are taken from LINUX_BUILD (default
# build/), built there first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh
build="build-windows"

packages=(g++-mingw-w64-x86-64-posix wine wine64 libxrender1 libxrandr2 xvfb libgtest-dev cmake
          make bsdutils librsvg2-bin icoutils cmark-gfm)
.ci/install.sh "${packages[@]}"

# A wine prefix of this run alone, booted afresh; no installer dialogues for the .NET and
# browser parts that nothing here needs.
work=$(mktemp -d)
xvfb_pid=""
holder=""
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The window tests need a display: a virtual X server on the first free display number, large
# enough for the window to be scaled up by 2.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" </dev/null \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

echo "== wine prefix"
wineboot -i </dev/null
wineserver -w

echo "== cross-build for Windows (warnings are errors)"
cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake -DWERROR=ON \
  -DCMARK_GFM="$(command -v cmark-gfm)" >/dev/null
cmake --build "$build" -j"$JOBS"

echo "== the executables need no DLL beyond the system's"
for program in urna scelta; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$build/bin/$program.exe" | sed -n 's/^\s*DLL Name: //p')
  extra=$(echo "$dlls" | grep -v -i -x -E '(kernel32|user32|gdi32|msvcrt)\.dll' || true)
  if [ -n "$extra" ]; then
    echo "$program.exe needs: $extra"
    exit 1
  fi
done

echo "== each executable has its icon and its version information"
version=$(sed -n 's/^project([^)]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for program in urna scelta; do
  exe="$build/bin/$program.exe"
  wrestool -x --type=14 -o "$work/$program.ico" "$exe"
  sizes=$(icotool -l "$work/$program.ico" | grep -o -- '--width=[0-9]*' | tr '\n' ' ')
  [ "$sizes" = "--width=16 --width=32 --width=48 --width=256 " ] \
    || { echo "$program.exe: icon sizes \"$sizes\""; exit 1; }
  # The version block's texts in UTF-16, one a line: each key (after binary lengths) and then
  # its value.
  info=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' | grep .)
  value() { grep -A1 "$1\$" <<<"$info" | sed -n 2p; }
  { [ "$(value ProductVersion)" = "$version" ] && [ "$(value FileVersion)" = "$version" ]; } \
    || { echo "$program.exe: its version is not $version"; exit 1; }
  { [ "$(value OriginalFilename)" = "$program.exe" ] && [ "$(value ProductName)" = "urna e scelta" ]; } \
    || { echo "$program.exe: wrong names in the version information"; exit 1; }
  [[ $(value FileDescription) == "$program: "* && $(value LegalCopyright) == *"licenza MIT" ]] \
    || { echo "$program.exe: no description or no licence in the version information"; exit 1; }
done

echo "== platform-neutral suite and Windows tests under wine"
# On a pseudo-terminal, so that wine gives the tests a console: the console tests need one.
# What the programs draw on that console is no part of the result, so it goes to a file.
# script ends its input by typing Ctrl-D into the console, where the first console test to
# wait for a key would take it for one: its input is held open until the tests are over.
mkfifo "$work/input"
sleep 100000 >"$work/input" &
holder=$!
status=0
script -qec "CLICOLOR=0 ctest --test-dir $build --output-on-failure --no-tests=error \
  --timeout 1500 -j$JOBS --output-log $work/ctest.log; status=\$?; kill $holder; exit \$status" \
  /dev/null <"$work/input" >"$work/console.log" 2>&1 || status=$?
kill "$holder" 2>/dev/null || true
cat "$work/ctest.log"
[ "$status" -eq 0 ]
# Here the window and the console must be there: their tests may not skip for want of them.
needed='(WindowScreen|WindowMessages|ConsoleModes|ConsoleHandle|OnTheConsole)'
if grep -E "$needed.*(Skipped|Not Run)" "$work/ctest.log"; then
  echo "the window or the console tests did not run"
  exit 1
fi

echo "== the Windows help speaks of the window and the console, and of no Linux library"
help=$(env -u DISPLAY wine "$build/bin/urna.exe" --help 2>/dev/null | tr -d '\r')
grep -q "finestra di Windows" <<<"$help" || { echo "urna.exe --help: no Windows window"; exit 1; }
grep -q "nella console" <<<"$help" || { echo "urna.exe --help: no console"; exit 1; }
if grep -E "SDL|Linux|terminale" <<<"$help"; then
  echo "urna.exe --help speaks of Linux"
  exit 1
fi

echo "== piped runs: Windows and Linux programs byte for byte over the seed dialogues"
.ci/piped.sh wine "$build/bin" it_IT.IBM437

echo "== output that cannot be written: status 1 and one line on standard error"
for program in urna scelta; do
  status=0
  printf '5\n4\n' | env -u DISPLAY timeout 120 wine "$build/bin/$program.exe" >/dev/full \
    2>"$work/unwritten.err" || status=$?
  said=$(tr -d '\r' <"$work/unwritten.err")  # standard error's line ends with CR LF here
  if [ "$status" -ne 1 ] || [ "$said" != "$program: impossibile scrivere l'output: No space left on device" ]
  then
    echo "$program.exe to /dev/full: exit status $status, standard error: $said"
    exit 1
  fi
done

echo "== the zip"
cmake --build "$build" --target zip
zip_file=$(ls "$build"/urna-scelta-*-windows.zip)
listing=$(cmake -E tar tf "$zip_file")
echo "$listing"
for file in urna.exe scelta.exe LEGGIMI.txt LICENSE.txt guida.txt guida/guida.html \
  licenze/g++-mingw-w64-x86-64-posix.txt licenze/mingw-w64-x86-64-dev.txt; do
  grep -q -x "urna-scelta/$file" <<<"$listing" || { echo "$file is not in the zip"; exit 1; }
done
# The Italian texts open right in Notepad and with `type`: a byte-order mark, and every line
# ending in CR LF.
unpacked="$work/zip"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/$zip_file")
for file in LEGGIMI.txt guida.txt LICENSE.txt; do
  text="$unpacked/urna-scelta/$file"
  if [ "$file" != LICENSE.txt ] && [ "$(head -c 3 "$text" | od -An -tx1 | tr -d ' ')" != efbbbf ]
  then
    echo "$file has no UTF-8 byte-order mark"
    exit 1
  fi
  lines=$(wc -l <"$text")
  crlf=$(grep -c $'\r$' "$text" || true)
  { [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ]; } || { echo "$file: $crlf of $lines lines end in CR LF"; exit 1; }
done
.ci/links.sh "$unpacked/urna-scelta/guida/guida.html"
# The notices name what the executables hold: GCC's runtime, mingw-w64's and its threads.
notices=$(cat "$unpacked"/urna-scelta/licenze/*.txt)
for name in "GCC RUNTIME LIBRARY EXCEPTION" "mingw-w64-crt" "winpthreads"; do
  grep -q -F "$name" <<<"$notices" || { echo "no licence notice in the zip names $name"; exit 1; }
done
# The text guide holds no Markdown: no table rows between bars, no emphasis, code or picture
# marks.
if tr -d '\r' <"$unpacked/urna-scelta/guida.txt" | grep -n -E '^ *\|.*\|$|\*\*|`|!\[|\]\('; then
  echo "guida.txt holds Markdown"
  exit 1
fi

echo "== without cmark-gfm no zip, and the reason"
refused_without_cmark "the zip" "$build" cmake --build . --target zip
