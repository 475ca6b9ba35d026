# shellcheck shell=bash
# What the CI stages share, sourced by them: the jobs cap, the Linux build that other builds
# are compared with, and making its programs when they are missing.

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
