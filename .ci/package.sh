#!/usr/bin/env bash
# CI: the Debian package, made by CPack from the install rules with Debian's build flags; it is
# unpacked into an empty folder, its guide and its README must link only files it holds, each
# program in it is run, and lintian must find no error. Without cmark-gfm (the build told of a
# missing one) making it must fail and name the package to install.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

# SDL2's headers, so that urna has its window (it loads the library only when one opens).
packages=(g++ cmake make dpkg-dev lintian gzip libsdl2-dev cmark-gfm)
.ci/install.sh "${packages[@]}"

fail() {
  echo "package: $*" >&2
  exit 1
}

build="build-package"
rm -f "$build"/*.deb
# The flags a Debian package is built with, hardening included; the build type adds none.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DWERROR=ON \
  -DCMARK_GFM="$(command -v cmark-gfm)"
cmake --build "$build" -j"$JOBS"
(cd "$build" && cpack -G DEB)

debs=("$build"/urna-scelta_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

# SDL2 is only recommended: urna loads it when a window opens, so Depends may not name it.
recommends=$(dpkg-deb --field "$deb" Recommends)
depends=$(dpkg-deb --field "$deb" Depends)
[[ $recommends == *libsdl2-2.0-0* ]] || fail "Recommends lacks libsdl2-2.0-0: $recommends"
[[ $depends != *libsdl2* ]] || fail "Depends names SDL2: $depends"
grep -q 'libSDL2-2.0.so.0' "$build/bin/urna" || fail "urna was built without its window"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/urna usr/bin/scelta usr/share/man/man1/urna.1.gz usr/share/man/man1/scelta.1.gz \
  usr/share/doc/urna-scelta/README.md usr/share/doc/urna-scelta/LICENSE \
  usr/share/doc/urna-scelta/copyright usr/share/doc/urna-scelta/changelog.gz \
  usr/share/doc/urna-scelta/docs/grafico.png usr/share/doc/urna-scelta/docs/grafico-dadi.png \
  usr/share/doc/urna-scelta/guida/guida.html \
  usr/share/applications/urna.desktop \
  usr/share/applications/scelta.desktop usr/share/icons/hicolor/scalable/apps/urna.svg \
  usr/share/icons/hicolor/scalable/apps/scelta.svg; do
  [ -f "$root/$file" ] || fail "the package lacks $file"
done

.ci/links.sh "$root/usr/share/doc/urna-scelta/README.md" \
  "$root/usr/share/doc/urna-scelta/guida/guida.html" || fail "a document links a file it lacks"

version=$(dpkg-deb --field "$deb" Version)
# expect PROGRAM INPUT TEXT: the installed program, fed INPUT, exits 0 and writes TEXT.
expect() {
  local out
  out=$(printf '%s' "$2" | LC_ALL=C.UTF-8 "$root/usr/bin/$1") || fail "$1 exited with $?"
  [[ $out == *"$3"* ]] || fail "$1 did not write \"$3\" for input \"$2\""
}
expect urna '1 3 1 2 3 2 2 5' 'La varianza delle Medie è 0.333333'
expect scelta '1 2 0.5 0.5 2 10 15 20 15 2 1 4' 'Per il terzo criterio di scelta : Alternativa 2'
# With no locale at all (a container, a bare ssh session) the accents are UTF-8.
bare=$(printf '1 3 1 2 3 2 5' | env -i "$root/usr/bin/urna") || fail "urna exited with $? under env -i"
[[ $bare == *'La media è 2'* ]] || fail "urna under env -i did not write the accent in UTF-8"
for program in urna scelta; do
  help=$("$root/usr/bin/$program" --help) || fail "$program --help exited with $?"
  [[ $help == "$program - "* ]] || fail "$program --help wrote: $help"
  said=$("$root/usr/bin/$program" --version) || fail "$program --version exited with $?"
  [ "$said" = "$program $version" ] || fail "$program --version wrote \"$said\", not $version"
done
echo "package: the installed programs answer"

lintian --display-info --fail-on error "$deb"
echo "package: $deb passed lintian"

echo "== without cmark-gfm no package, and the reason"
refused_without_cmark "the package" "$build" cpack -G DEB
