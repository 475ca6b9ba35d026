# shellcheck shell=bash
# What the CI stages share, sourced by them: the jobs cap, the Linux build that other builds
# are compared with, making its programs when they are missing, and the check that a package
# is refused without cmark-gfm.

# At most six jobs: more gain little on the small builds here and crowd a shared machine.
# A smaller JOBS of the caller is kept.
jobs_cap=$(( $(nproc) < 6 ? $(nproc) : 6 ))
export JOBS=$(( ${JOBS:-$jobs_cap} < jobs_cap ? ${JOBS:-$jobs_cap} : jobs_cap ))

# The Linux programs, from LINUX_BUILD (default build/).
linux_build=${LINUX_BUILD:-build}

# linux_programs: builds urna and scelta in the Linux build when either is missing.
linux_programs() {
  if [ ! -x "$linux_build/bin/urna" ] || [ ! -x "$linux_build/bin/scelta" ]; then
    cmake -S . -B "$linux_build" -DWERROR=ON >/dev/null
    cmake --build "$linux_build" -j"$JOBS" --target urna scelta
  fi
}

# refused_without_cmark WHAT BUILD COMMAND...: told of a cmark-gfm that is not there, the build
# BUILD must refuse to make WHAT (COMMAND, run in BUILD), saying which package to install; it
# is then given the real one back.
refused_without_cmark() {
  local what=$1 build=$2 status=0 said
  shift 2
  cmake -B "$build" -DCMARK_GFM=/nonexistent/cmark-gfm >/dev/null
  said=$(cd "$build" && "$@" 2>&1) || status=$?
  said=$(tr -s ' \n' ' ' <<<"$said")  # CMake folds its messages over several lines
  cmake -B "$build" -DCMARK_GFM="$(command -v cmark-gfm)" >/dev/null
  if [ "$status" -eq 0 ] || [[ $said != *"install the Debian package cmark-gfm"* ]]; then
    echo "$what without cmark-gfm: status $status, and: $said" >&2
    return 1
  fi
  echo "$what without cmark-gfm fails, saying to install cmark-gfm"
}
