#!/bin/bash
# scripts/build-jobs.sh: how the compile jobs are shared between the builds that run at once, and
# which build logs say the system killed a compiler.
set -uo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/build-jobs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
CI_BUILDS=(linux:7:1024 asan:6:2048 windows:7:1024 fuzz:1:1536)

# JOBS CORES MEM-MB EXPECTED BUILDS...: EXPECTED is "name jobs, ..." in the order given.
share() {
  local jobs=$1 cores=$2 mem=$3 expected=$4 got; shift 4
  got=$(JOBS=$jobs build_jobs "$cores" "$mem" "$@" | paste -sd, | sed 's/,/, /g')
  [ "$got" = "$expected" ] || { echo "FAILED: JOBS='$jobs' $cores cores, $mem MB: got '$got', expected '$expected'"; failures=$((failures + 1)); }
}
# The machine of the report (15 cores, 23 GB): cores bound it, 15 jobs and 19.5 GB together.
share "" 15 23000 "linux 5, asan 4, windows 5, fuzz 1" "${CI_BUILDS[@]}"
# 15 cores and 10 GB free beside other work: memory bounds it (8.5 of the 9 GB after the 1 GB kept).
share "" 15 10240 "linux 3, asan 1, windows 2, fuzz 1" "${CI_BUILDS[@]}"
# A 16 GB laptop with 8 cores, 12 GB available.
share "" 8 12288 "linux 3, asan 2, windows 2, fuzz 1" "${CI_BUILDS[@]}"
# Almost no memory: still one job each, so every build goes on.
share "" 15 1500 "linux 1, asan 1, windows 1, fuzz 1" "${CI_BUILDS[@]}"
# JOBS is the count of all the builds together, whatever the machine.
share 6 15 1500 "linux 2, asan 1, windows 2, fuzz 1" "${CI_BUILDS[@]}"
share 40 15 64000 "linux 13, asan 12, windows 13, fuzz 2" "${CI_BUILDS[@]}"
# One build (scripts/run): the cores, or what memory holds.
share "" 15 23000 "zendrik 15" zendrik:1:1024
share "" 15 6144 "zendrik 5" zendrik:1:1024
share "" 4 64000 "zendrik 4" zendrik:1:1024

# Logs as the toolchains write them when the kernel ends a process; and failures that are not that.
killed() {  # EXPECTED(yes|no) EXIT-CODE LOG-LINE
  printf 'FAILED: src/ui/main/tile_canvas.cpp.obj\n%s\nninja: build stopped: subcommand failed.\n' "$3" >"$work/log"
  local got=no
  killed_by_system "$work/log" "$2" && got=yes
  [ "$got" = "$1" ] || { echo "FAILED: killed=$got, expected $1, for exit $2 and: $3"; failures=$((failures + 1)); }
}
killed yes 1 "x86_64-w64-mingw32-g++-posix: fatal error: Killed signal terminated program cc1plus"
killed yes 1 "c++: internal compiler error: Killed (program cc1plus)"
killed yes 1 "collect2: fatal error: ld terminated with signal 9 [Killed]"
killed yes 1 "clang++: error: unable to execute command: Killed"$'\n'"clang: error: clang frontend command failed due to signal (use -v to see invocation)"
killed yes 137 "make: *** [all] Killed"
killed no 1 "src/a.cpp:3:1: error: 'x' was not declared in this scope"
killed no 1 "src/a.cpp:9:5: error: suggest explicit braces to avoid ambiguous 'else' [-Werror=dangling-else]"
killed no 2 "ninja: error: loading 'build.ninja': No such file or directory"

hint=$(killed_hint windows 15)
case $hint in *"windows build"*JOBS*"JOBS=7"*) ;; *) echo "FAILED: the hint says: $hint"; failures=$((failures + 1)) ;; esac

[ $failures = 0 ] && echo "all build-jobs.sh checks passed"
exit $((failures > 0))
