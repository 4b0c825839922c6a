# build-jobs.sh   Sourced by scripts/test, scripts/run, scripts/bench, scripts/fuzz and
# scripts/deps-windows.sh: one budget of compile jobs for the builds that run at once, and telling
# a compiler the system killed from a build that failed.
#
# A job of these builds (a compiler or a link) takes up to about 1 GB (a mingw cc1plus has been
# seen at 650 MB); one of the sanitizer build is counted as 2 GB. The budget is what the machine
# can hold when the compilers start: no more jobs than cores (or the CPU quota of the process's
# cgroup), and no more gigabytes than the memory available less 1 GB for the rest, where that
# memory is the smaller of MemAvailable and what the cgroup's limit leaves. JOBS, when set, is the
# number of jobs of all the builds together instead, whatever the machine.
#
# ZENDRIK_PROC_ROOT and ZENDRIK_CGROUP_ROOT (default /proc and /sys/fs/cgroup) let the tests read
# fake files instead.

if [ -n "${JOBS:-}" ] && ! [[ $JOBS =~ ^[1-9][0-9]*$ ]]; then
  echo "JOBS is \"$JOBS\": it takes the number of compile jobs at once, such as JOBS=4" >&2
  exit 2
fi

# build_jobs CORES MEM_AVAILABLE_MB BUILD:WORK:MB...   The plan: prints "BUILD JOBS WAVE" per
# build. The builds of a wave run at once, the waves one after another (0 first), and the jobs of
# a wave are never more than the budget. When every build can have a job of its own, they are one
# wave: each gets one, then the jobs left go one by one to the build with the fewest jobs for its
# WORK (its share of the compiling), as long as memory (MB a job) remains. Otherwise each build is
# a wave of its own with all the jobs its memory holds, and at least one.
build_jobs() {
  local cores=$1 mem=$(($2 - 1024)); shift 2
  local -a name=() work=() cost=() jobs=()
  local entry i n=$# total=$cores bounded=1 need=0
  for entry in "$@"; do
    IFS=: read -r name[${#name[@]}] work[${#work[@]}] cost[${#cost[@]}] <<<"$entry"
  done
  # JOBS is the user's word for the count; memory then bounds nothing.
  if [ -n "${JOBS:-}" ]; then total=$JOBS; bounded=0; fi
  ((total < 1)) && total=1
  for ((i = 0; i < n; i++)); do need=$((need + cost[i])); done
  if ((n > total || (bounded && need > mem))); then
    for ((i = 0; i < n; i++)); do
      jobs[i]=$total
      ((bounded && mem / cost[i] < jobs[i])) && jobs[i]=$((mem / cost[i]))
      ((jobs[i] < 1)) && jobs[i]=1
      echo "${name[i]} ${jobs[i]} $i"
    done
    return
  fi
  local left=$((total - n))
  mem=$((mem - need))
  for ((i = 0; i < n; i++)); do jobs[i]=1; done
  while ((left > 0)); do
    local best=-1
    for ((i = 0; i < n; i++)); do
      ((bounded && cost[i] > mem)) && continue
      # The fewest jobs for the work: jobs[i] / work[i] smallest, compared without division.
      if ((best < 0 || jobs[i] * work[best] < jobs[best] * work[i])); then best=$i; fi
    done
    ((best < 0)) && break
    jobs[best]=$((jobs[best] + 1)); left=$((left - 1)); mem=$((mem - cost[best]))
  done
  for ((i = 0; i < n; i++)); do echo "${name[i]} ${jobs[i]} 0"; done
}

# build_jobs_now BUILD:WORK:MB   The jobs of one build on the machine as it is now.
build_jobs_now() {
  local _ n
  read -r _ n _ < <(build_jobs "$(machine_cores)" "$(machine_mem_mb)" "$1")
  echo "$n"
}

# run_build_plan HOOK BUILD:WORK:MB...   Runs the builds by build_jobs' plan: the builds of its
# first wave at once, and when they have all ended, the rest planned again with the machine of
# that moment, until none is left. HOOK is called as
#   HOOK wave JOBS-OF-THE-WAVE SHARES CORES MEM-MB   before a wave starts (SHARES "linux 3, asan 2";
#                                       the machine it was planned for);
#   HOOK build NAME JOBS                in the background: the build itself;
#   HOOK ended NAME EXIT-CODE JOBS-OF-THE-WAVE   as each build ends.
run_build_plan() {
  local hook=$1; shift
  local -a left=("$@") next=() started=()
  local entry name n wave total shares rc pid cores mem
  while ((${#left[@]} > 0)); do
    cores=$(machine_cores) mem=$(machine_mem_mb)
    local -A jobs=() by_pid=()
    started=() total=0 shares=""
    while read -r name n wave; do
      ((wave == 0)) || continue
      jobs[$name]=$n; started+=("$name"); total=$((total + n)); shares+="${shares:+, }$name $n"
    done < <(build_jobs "$cores" "$mem" "${left[@]}")
    ((${#started[@]} > 0)) || { echo "run_build_plan: no plan for ${left[*]}" >&2; return 1; }
    "$hook" wave "$total" "$shares" "$cores" "$mem"
    for name in "${started[@]}"; do
      "$hook" build "$name" "${jobs[$name]}" &
      by_pid[$!]=$name
    done
    while ((${#by_pid[@]} > 0)); do
      rc=0
      wait -n -p pid "${!by_pid[@]}" || rc=$?
      "$hook" ended "${by_pid[$pid]}" "$rc" "$total"
      unset "by_pid[$pid]"
    done
    next=()
    for entry in "${left[@]}"; do [[ -v jobs[${entry%%:*}] ]] || next+=("$entry"); done
    left=("${next[@]}")
    unset jobs by_pid
  done
}

# cgroup_dirs CONTROLLER   The folders of this process's cgroup and of those above it that can
# hold a limit: the v2 tree's, and the v1 tree of CONTROLLER (memory, cpu). Where the process's
# own folder is not visible (a container sees its own cgroup as the tree's top), the first that
# is on the way up.
cgroup_dirs() {
  local root=${ZENDRIK_CGROUP_ROOT:-/sys/fs/cgroup} list=${ZENDRIK_PROC_ROOT:-/proc}/self/cgroup
  local id controllers path base
  [ -r "$list" ] || return 0
  while IFS=: read -r id controllers path; do
    if [ -z "$controllers" ]; then
      base=$root
      # A system with both trees has v2 beside the v1 controllers.
      [ -e "$root/cgroup.controllers" ] || base=$root/unified
    elif [[ ",$controllers," == *",$1,"* ]]; then
      base=$root/$controllers
      [ -d "$base" ] || base=$root/$1
    else
      continue
    fi
    path=${path%/}
    while :; do
      [ -d "$base$path" ] && echo "$base$path"
      [ -z "$path" ] && break
      path=${path%/*}
    done
  done <"$list"
}

# The machine's cores, bounded by a CPU quota (cgroup v2 cpu.max, v1 cpu.cfs_quota_us over
# cpu.cfs_period_us; a quota of 2.5 cores counts as 2, and never less than 1).
machine_cores() {
  local n dir quota period
  n=$(nproc)
  while read -r dir; do
    quota= period=
    if [ -r "$dir/cpu.max" ]; then
      read -r quota period <"$dir/cpu.max"
    elif [ -r "$dir/cpu.cfs_quota_us" ] && [ -r "$dir/cpu.cfs_period_us" ]; then
      quota=$(<"$dir/cpu.cfs_quota_us") period=$(<"$dir/cpu.cfs_period_us")
    fi
    # "max" (v2) or -1 (v1): no quota.
    [[ $quota =~ ^[0-9]+$ && $period =~ ^[1-9][0-9]*$ ]] || continue
    quota=$((quota / period))
    ((quota < 1)) && quota=1
    ((quota < n)) && n=$quota
  done < <(cgroup_dirs cpu)
  echo "$n"
}

# The memory available now in MB: MemAvailable, or less where the cgroup's limit (v2 memory.max,
# v1 memory.limit_in_bytes) leaves less above its use (memory.current, memory.usage_in_bytes).
# Its inactive file cache counts as free, as it does in MemAvailable: the kernel drops it first.
machine_mem_mb() {
  local mb dir limit used cache free
  mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' "${ZENDRIK_PROC_ROOT:-/proc}/meminfo")
  while read -r dir; do
    limit= used= cache=0
    if [ -r "$dir/memory.max" ]; then
      limit=$(<"$dir/memory.max") used=$(<"$dir/memory.current")
      cache=$(awk '$1 == "inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
    elif [ -r "$dir/memory.limit_in_bytes" ]; then
      limit=$(<"$dir/memory.limit_in_bytes") used=$(<"$dir/memory.usage_in_bytes")
      cache=$(awk '$1 == "total_inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
    fi
    # "max" (v2): no limit; v1 writes a huge number instead, which leaves MemAvailable the smaller.
    [[ $limit =~ ^[0-9]+$ && $used =~ ^[0-9]+$ ]] || continue
    [[ $cache =~ ^[0-9]+$ ]] || cache=0
    ((cache > used)) && cache=$used
    free=$(((limit - used + cache) / 1048576))
    ((free < 0)) && free=0
    ((free < mb)) && mb=$free
  done < <(cgroup_dirs memory)
  echo "$mb"
}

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
