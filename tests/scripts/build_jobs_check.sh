#!/bin/bash
# scripts/build-jobs.sh: how the compile jobs are shared between the builds, in waves that never
# run more jobs than the budget; the machine's cores and memory as the process's cgroup bounds
# them (on fake /proc and cgroup trees); the runner scripts/test builds with; and which build logs
# say the system killed a compiler.
set -uo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/build-jobs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
CI_BUILDS=(linux:7:1024 asan:6:2048 windows:7:1024 fuzz:1:1536)

# The plan as one line: the builds of a wave joined by ", ", the waves by "; ".
plan_line() {
  awk '{ if (NR > 1) printf "%s", ($3 == wave ? ", " : "; "); printf "%s %s", $1, $2; wave = $3 } END { print "" }'
}
# JOBS CORES MEM-MB EXPECTED BUILDS...
share() {
  local jobs=$1 cores=$2 mem=$3 expected=$4 got; shift 4
  got=$(JOBS=$jobs build_jobs "$cores" "$mem" "$@" | plan_line)
  [ "$got" = "$expected" ] || fail "JOBS='$jobs' $cores cores, $mem MB: got '$got', expected '$expected'"
}
# The machine of the report (15 cores, 23 GB): cores bound it, 15 jobs and 19.5 GB together.
share "" 15 23000 "linux 5, asan 4, windows 5, fuzz 1" "${CI_BUILDS[@]}"
# 15 cores and 10 GB free beside other work: memory bounds it (8.5 of the 9 GB after the 1 GB kept).
share "" 15 10240 "linux 3, asan 1, windows 2, fuzz 1" "${CI_BUILDS[@]}"
# A 16 GB laptop with 8 cores, 12 GB available.
share "" 8 12288 "linux 3, asan 2, windows 2, fuzz 1" "${CI_BUILDS[@]}"
# Tiny machines: fewer cores than builds, or too little memory for a job of each at once. The
# builds go one after another, each with what the machine holds, and at least one job.
share "" 2 4096 "linux 2; asan 1; windows 2; fuzz 2" "${CI_BUILDS[@]}"
share "" 1 64000 "linux 1; asan 1; windows 1; fuzz 1" "${CI_BUILDS[@]}"
share "" 4 5120 "linux 4; asan 2; windows 4; fuzz 2" "${CI_BUILDS[@]}"
share "" 15 1500 "linux 1; asan 1; windows 1; fuzz 1" "${CI_BUILDS[@]}"
# JOBS is the count of all the builds together, whatever the machine; fewer than the builds, and
# they go one after another with all of it.
share 1 15 23000 "linux 1; asan 1; windows 1; fuzz 1" "${CI_BUILDS[@]}"
share 2 15 23000 "linux 2; asan 2; windows 2; fuzz 2" "${CI_BUILDS[@]}"
share 3 2 1500 "linux 3; asan 3; windows 3; fuzz 3" "${CI_BUILDS[@]}"
share 4 15 23000 "linux 1, asan 1, windows 1, fuzz 1" "${CI_BUILDS[@]}"
share 6 15 1500 "linux 2, asan 1, windows 2, fuzz 1" "${CI_BUILDS[@]}"
share 40 15 64000 "linux 13, asan 12, windows 13, fuzz 2" "${CI_BUILDS[@]}"
share 2 15 23000 "linux 1, windows 1" linux:7:1024 windows:7:1024
# A JOBS that is no count stops the script that reads it, and says why.
for bad in abc 0 -2 "4 jobs"; do
  out=$(JOBS=$bad bash -c 'source "$1"; echo went on' _ "$(dirname "${BASH_SOURCE[0]}")/../../scripts/build-jobs.sh" 2>&1)
  case $out in *"JOBS is \"$bad\""*JOBS=4*) [[ $out == *"went on"* ]] && fail "JOBS='$bad' did not stop: $out" ;;
    *) fail "JOBS='$bad' said: $out" ;; esac
done
# One build (scripts/run, bench, fuzz, the Windows dependencies): the cores, or what memory holds.
share "" 15 23000 "zendrik 15" zendrik:1:1024
share "" 15 6144 "zendrik 5" zendrik:1:1024
share "" 4 64000 "zendrik 4" zendrik:1:1024
share "" 15 1500 "zendrik 1" zendrik:1:1024
share 3 15 23000 "zendrik 3" zendrik:1:1024

# On any machine no wave runs more jobs than JOBS or the cores, nor, without JOBS, more memory
# than is there (less the 1 GB kept), unless it is one build with one job.
for cores in 1 2 3 4 8 15 64; do
  for mem in 900 2500 4096 6000 12288 23000 200000; do
    for jobs in "" 1 2 3 4 5 6 16; do
      while read -r wave count mb; do
        ((count <= ${jobs:-$cores})) || fail "JOBS='$jobs' $cores cores, $mem MB: wave $wave runs $count jobs"
        [ -z "$jobs" ] && ((count > 1 && mb > mem - 1024)) &&
          fail "$cores cores, $mem MB: wave $wave takes $mb MB in $count jobs"
      done < <(JOBS=$jobs build_jobs "$cores" "$mem" "${CI_BUILDS[@]}" | while read -r name n wave; do
                 for b in "${CI_BUILDS[@]}"; do [ "${b%%:*}" = "$name" ] && echo "$wave $n $((n * ${b##*:}))"; done
               done | awk '{ c[$1] += $2; m[$1] += $3 } END { for (w in c) print w, c[w], m[w] }')
    done
  done
done

# --- the machine: cores and memory as the process's cgroup bounds them, on fake trees -------------
nproc() { echo 8; }
GiB=1073741824
fake=$work/fake
# tree LINES-OF-/proc/self/cgroup MEM-AVAILABLE-MB: a fresh fake /proc and cgroup tree.
tree() {
  rm -rf "$fake"; mkdir -p "$fake/proc/self" "$fake/cg"
  printf '%s\n' "$1" >"$fake/proc/self/cgroup"
  printf 'MemTotal: 33554432 kB\nMemAvailable: %d kB\n' $(($2 * 1024)) >"$fake/proc/meminfo"
}
put() {  # FILE-UNDER-THE-CGROUP-TREE TEXT
  mkdir -p "$(dirname "$fake/cg/$1")"; printf '%s\n' "$2" >"$fake/cg/$1"
}
machine() {  # WHAT EXPECTED-CORES EXPECTED-MB
  local cores mb
  cores=$(ZENDRIK_PROC_ROOT=$fake/proc ZENDRIK_CGROUP_ROOT=$fake/cg machine_cores)
  mb=$(ZENDRIK_PROC_ROOT=$fake/proc ZENDRIK_CGROUP_ROOT=$fake/cg machine_mem_mb)
  [ "$cores $mb" = "$2 $3" ] || fail "$1: got $cores cores and $mb MB, expected $2 and $3"
}
# cgroup v2: the limit less what is used, its inactive file cache counted as free.
tree "0::/user.slice/build" 16384
put cgroup.controllers "cpu memory"
put user.slice/build/memory.max $((4 * GiB)); put user.slice/build/memory.current $((3 * GiB))
put user.slice/build/memory.stat "anon 1
inactive_file $((GiB / 2))"
put user.slice/build/cpu.max "200000 100000"
machine "v2 limit and quota" 2 1536
# A limit and a quota on a cgroup above the process's bound it too; "max" is none.
put user.slice/build/memory.max max; put user.slice/build/cpu.max "max 100000"
put user.slice/memory.max $((2 * GiB)); put user.slice/memory.current $((GiB))
put user.slice/cpu.max "150000 100000"
machine "v2 limit above" 1 1024
# No limit and no quota: MemAvailable and nproc; a limit that leaves more than MemAvailable, too.
put user.slice/memory.max max; put user.slice/cpu.max "max 100000"
machine "v2 without limits" 8 16384
put user.slice/memory.max $((64 * GiB)); put user.slice/cpu.max "1600000 100000"
machine "v2 generous limits" 8 16384
# Used beyond the limit leaves nothing; a quota below one core still counts as one.
put user.slice/memory.max $((GiB)); put user.slice/memory.current $((2 * GiB))
put user.slice/cpu.max "50000 100000"
machine "v2 over the limit" 1 0
# cgroup v1, the controllers apart (cpu shares its folder with cpuacct).
tree "12:cpu,cpuacct:/docker/abc
4:memory:/docker/abc
0::/" 20000
put memory/docker/abc/memory.limit_in_bytes $((3 * GiB)); put memory/docker/abc/memory.usage_in_bytes $((GiB))
put memory/docker/abc/memory.stat "inactive_file 0
total_inactive_file $((GiB / 4))"
put cpu,cpuacct/docker/abc/cpu.cfs_quota_us 300000; put cpu,cpuacct/docker/abc/cpu.cfs_period_us 100000
machine "v1 limit and quota" 3 2304
# A container sees its own cgroup as the tree's top: the process's folder is not there.
tree "12:cpu,cpuacct:/docker/abc
4:memory:/docker/abc" 20000
put memory/memory.limit_in_bytes $((2 * GiB)); put memory/memory.usage_in_bytes $((GiB / 2))
put cpu/cpu.cfs_quota_us -1; put cpu/cpu.cfs_period_us 100000
machine "v1 in a container" 8 1536
# v1's "no limit" is a huge number.
put memory/memory.limit_in_bytes 9223372036854771712
put cpu/cpu.cfs_quota_us 400000
machine "v1 without a memory limit" 4 20000
# No cgroup file at all: MemAvailable and nproc.
rm -rf "$fake/proc/self/cgroup"
machine "no cgroup" 8 20000

# --- the runner scripts/test builds with ------------------------------------------------------------
# The fake builds write when they start and end; replayed, the jobs running at once never pass
# the budget. Each build stays a moment, so that builds started together overlap.
plan_hook() {
  case $1 in
    wave) echo "$3" >>"$work/waves" ;;
    build)
      echo "+$2 $3" >>"$work/events"; sleep 0.3; echo "-$2 $3" >>"$work/events"
      [ "$2" != "${FAIL_BUILD:-}" ] || return 3 ;;
    ended) echo "$2 $3" >>"$work/ended" ;;
  esac
}
most_at_once() { awk '{ run += (substr($1, 1, 1) == "+" ? $2 : -$2); if (run > most) most = run } END { print most + 0 }' "$work/events"; }
# WHAT BUDGET EXPECTED-WAVES EXPECTED-ENDED   (machine_cores and machine_mem_mb as the row sets)
runner() {
  rm -f "$work/waves" "$work/events" "$work/ended"
  run_build_plan plan_hook "${CI_BUILDS[@]}"
  local most waves ended
  most=$(most_at_once); waves=$(paste -sd';' "$work/waves"); ended=$(sort "$work/ended" | paste -sd,)
  ((most <= $2)) || fail "$1: $most jobs ran at once, the budget is $2"
  [ "$waves" = "$3" ] || fail "$1: the waves were '$waves', expected '$3'"
  [ "$ended" = "$4" ] || fail "$1: the builds ended '$ended', expected '$4'"
}
machine_cores() { echo 15; }
machine_mem_mb() { echo 23000; }
JOBS=2 runner "JOBS=2" 2 "linux 2;asan 2;windows 1, fuzz 1" "asan 0,fuzz 0,linux 0,windows 0"
JOBS=1 FAIL_BUILD=asan runner "JOBS=1, asan fails" 1 "linux 1;asan 1;windows 1;fuzz 1" "asan 3,fuzz 0,linux 0,windows 0"
runner "15 cores" 15 "linux 5, asan 4, windows 5, fuzz 1" "asan 0,fuzz 0,linux 0,windows 0"
# The memory is read again when each wave starts: little at first (as in the dependency step),
# then more, and the builds left go at once.
echo 0 >"$work/reads"
machine_mem_mb() { local n; n=$(<"$work/reads"); echo $((n + 1)) >"$work/reads"; ((n == 0)) && echo 2000 || echo 23000; }
runner "memory freed" 15 "linux 1;asan 6, windows 7, fuzz 1" "asan 0,fuzz 0,linux 0,windows 0"
unset -f machine_cores machine_mem_mb nproc

# Logs as the toolchains write them when the kernel ends a process; and failures that are not that.
killed() {  # EXPECTED(yes|no) EXIT-CODE LOG-LINE
  printf 'FAILED: src/ui/main/tile_canvas.cpp.obj\n%s\nninja: build stopped: subcommand failed.\n' "$3" >"$work/log"
  local got=no
  killed_by_system "$work/log" "$2" && got=yes
  [ "$got" = "$1" ] || fail "killed=$got, expected $1, for exit $2 and: $3"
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
case $hint in *"windows build"*JOBS*"JOBS=7"*) ;; *) fail "the hint says: $hint" ;; esac

[ $failures = 0 ] && echo "all build-jobs.sh checks passed"
exit $((failures > 0))
