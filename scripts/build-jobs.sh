# build-jobs.sh   Sourced by scripts/test and scripts/run: one budget of compile jobs for the builds
# that run at once, and telling a compiler the system killed from a build that failed.
#
# A job of these builds (a compiler or a link) takes up to about 1 GB (a mingw cc1plus has been
# seen at 650 MB); one of the sanitizer build is counted as 2 GB. The budget is what the machine
# can hold now: no more jobs than cores, and no more gigabytes than MemAvailable less 1 GB for the
# rest. JOBS, when set, is the number of jobs of all the builds together instead.

# build_jobs CORES MEM_AVAILABLE_MB BUILD:WORK:MB...   Prints "BUILD JOBS" per build. Each build
# gets one job, then the jobs left go one by one to the build with the fewest jobs for its WORK
# (its share of the compiling), as long as cores and memory (MB a job) remain; with JOBS set,
# only the count is bounded.
build_jobs() {
  local cores=$1 mem=$(( $2 - 1024 )); shift 2
  local -a name=() work=() cost=() jobs=()
  local entry i n=$#
  for entry in "$@"; do
    IFS=: read -r name[${#name[@]}] work[${#work[@]}] cost[${#cost[@]}] <<<"$entry"
  done
  local left=$cores
  [ -n "${JOBS:-}" ] && left=$JOBS
  for ((i = 0; i < n; i++)); do jobs[i]=1; left=$((left - 1)); mem=$((mem - cost[i])); done
  while ((left > 0)); do
    local best=-1
    for ((i = 0; i < n; i++)); do
      [ -z "${JOBS:-}" ] && ((cost[i] > mem)) && continue
      # The fewest jobs for the work: jobs[i] / work[i] smallest, compared without division.
      if ((best < 0 || jobs[i] * work[best] < jobs[best] * work[i])); then best=$i; fi
    done
    ((best < 0)) && break
    jobs[best]=$((jobs[best] + 1)); left=$((left - 1)); mem=$((mem - cost[best]))
  done
  for ((i = 0; i < n; i++)); do echo "${name[i]} ${jobs[i]}"; done
}

# The machine's cores and its available memory in MB.
machine_cores() { nproc; }
machine_mem_mb() { awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo; }

# killed_by_system LOG [EXIT-CODE]   True when the log (or the exit code, 137 = SIGKILL) says the
# system killed a compiler, linker or the build itself, as it does when memory runs out.
killed_by_system() {
  [ "${2:-0}" = 137 ] && return 0
  grep -Eq 'Killed signal terminated program|internal compiler error: Killed|unable to execute command: Killed|terminated with signal 9|signal 9 \[Killed\]' "$1"
}
killed_hint() {  # BUILD-NAME JOBS-OF-ALL-BUILDS
  echo "the system killed a compiler of the $1 build (out of memory?); run again with a lower JOBS" \
    "(the builds ran $2 jobs together; for example JOBS=$(( $2 > 2 ? $2 / 2 : 1 )))"
}
