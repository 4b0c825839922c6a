#!/bin/bash
# run_check.sh linux|windows   The README's run command, scripts/run (with --windows for the
# Windows build), as a user starts it:
#   - on a display of the user's (one this test starts, 1600x1000): the program's main window
#     shows there, and on no display of scripts/run's own; under wine, the wine desktop is as
#     large as the display, or as ZENDRIK_WINE_DESKTOP says;
#   - without a display: it saves a screenshot of the main window and says where, and when it
#     returns nothing it started is running (no Xvfb, no session bus).
# Each start is in a temporary ZENDRIK_RUN_DIR; the program is ended and nothing it started stays.
# The build folders are used as they are (an up-to-date build is not built again); a row whose
# build is missing is skipped (exit 77). The Windows row has a wine prefix of its own, so it waits
# neither for the Windows suite nor for anyone else's wine.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
row=${1:?usage: run_check.sh linux|windows}
case $row in
  linux) build=$ROOT/build; args=() ;;
  windows) build=$ROOT/build-win; args=(--windows) ;;
  *) echo "usage: run_check.sh linux|windows" >&2; exit 2 ;;
esac
if [ $row = windows ] && [ "${SKIP_WINDOWS:-0}" = 1 ]; then echo "SKIP: SKIP_WINDOWS=1"; exit 77; fi
if [ ! -f "$build/CMakeCache.txt" ]; then echo "SKIP: no $row build in $build"; exit 77; fi

TITLE="Zendrik"
LIMIT=300  # seconds a start may take on a loaded machine
work=$(mktemp -d)
tag=zendrik-run-check-$$-$RANDOM
# Beside the caller's prefix when one is set, so that two workers' runs don't wait for each other.
prefix=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/zendrik/wine-prefix}-run-check
SCREEN=1600x1000
xvfb=
run_pid=
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The processes scripts/run started: each carries the tag in its environment.
# One grep for all, so that a process that outlives scripts/run by a moment is still seen.
tagged() {
  local f
  for f in $(grep -lzx "ZENDRIK_RUN_CHECK_TAG=$tag" /proc/[0-9]*/environ 2>/dev/null); do
    f=${f#/proc/}; echo "${f%/environ}"
  done
}
end_all() {
  local p
  [ $row = windows ] && WINEPREFIX=$prefix wineserver -k 2>/dev/null
  for p in $(tagged); do kill -KILL "$p" 2>/dev/null; done
}
cleanup() {
  end_all
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# until SECONDS-LIMIT COMMAND...: true as soon as COMMAND is.
until_true() {
  local limit=$1 t0=$SECONDS; shift
  while ! "$@"; do ((SECONDS - t0 < limit)) || return 1; sleep 0.2; done
}
running() { kill -0 "$run_pid" 2>/dev/null; }
ended() { ! running; }
show_log() { echo "--- scripts/run said:"; sed 's/^/    /' "$1"; }

# scripts/run left nothing running (wine's server takes a moment to go). The session helpers that
# the toolkit starts on a display without a session bus (dbus) end with the display; the
# accessibility bus would outlive it, and is the desktop's, not the program's: the runs below go
# without it (NO_AT_BRIDGE).
nothing_tagged() { [ -z "$(tagged)" ]; }
check_nothing_left() {  # WHAT
  if ! until_true 60 nothing_tagged; then
    fail "$1: processes scripts/run started are still running:"
    for p in $(tagged); do echo "    $p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"; done
    end_all
  fi
}

# The program's visible window on DISPLAY whose title names it (a search by name misses the
# toolkit's UTF-8 titles: by class, then the title).
program_window() {  # DISPLAY
  local w
  for w in $(DISPLAY=$1 xdotool search --onlyvisible --class zendrik 2>/dev/null); do
    case "$(DISPLAY=$1 xdotool getwindowname "$w" 2>/dev/null)" in *"$TITLE"*) echo "$w"; return 0 ;; esac
  done
  return 1
}
# A display that a process scripts/run started has opened: an Xvfb of its own.
own_display() {
  local p
  for p in $(tagged); do
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = Xvfb ] && tr '\0' ' ' <"/proc/$p/cmdline" && return 0
  done
  return 1
}

# The size of wine's desktop window on DISPLAY ("1600x1000"), once it has one.
wine_desktop_size() {  # DISPLAY
  local w
  for w in $(DISPLAY=$1 xdotool search --name 'Wine desktop' 2>/dev/null); do
    DISPLAY=$1 xdotool getwindowgeometry "$w" 2>/dev/null | awk '$1 == "Geometry:" { print $2; exit }'
    return 0
  done
  return 1
}

# on_display WHAT SIZE-EXPECTED [VAR=VALUE...]   scripts/run on the display; its window shows there
# (and under wine the desktop has SIZE-EXPECTED); then the program is ended as the system ends it.
window=
shown() { window=$(program_window "$display"); [ -n "$window" ]; }
astray() { own_display >"$work/astray"; }
on_display() {
  local what=$1 expected=$2 size; shift 2
  env DISPLAY="$display" NO_AT_BRIDGE=1 ZENDRIK_RUN_DIR="$work/run-display" WINEPREFIX="$prefix" \
    ZENDRIK_RUN_CHECK_TAG="$tag" "$@" "$ROOT/scripts/run" "${args[@]}" >"$work/display.log" 2>&1 </dev/null &
  run_pid=$!
  window=
  until_true "$LIMIT" eval 'shown || astray || ended'
  if [ -n "$window" ]; then
    echo "$what: the window \"$(DISPLAY=$display xdotool getwindowname "$window")\" shows on $display"
    if [ $row = windows ]; then
      size=$(wine_desktop_size "$display")
      [ "$size" = "$expected" ] || fail "$what: the wine desktop is ${size:-not there}, expected $expected"
    fi
  elif [ -s "$work/astray" ]; then
    fail "$what: scripts/run started a display of its own ($(cat "$work/astray")) instead of using $display"
    show_log "$work/display.log"
  elif ended; then
    fail "$what: scripts/run ended before its window showed on $display"; show_log "$work/display.log"
  else
    fail "$what: no window named $TITLE on $display after $LIMIT s"; show_log "$work/display.log"
  fi
  # Ended as the system ends it: SIGTERM to the program (scripts/run became it), or wine's server.
  if [ $row = windows ]; then WINEPREFIX=$prefix wineserver -k 2>/dev/null; else kill -TERM "$run_pid" 2>/dev/null; fi
  until_true 60 ended || { fail "$what: scripts/run did not end with the program"; end_all; }
  wait "$run_pid" 2>/dev/null
}

# --- on the user's display -----------------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 ${SCREEN}x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.err" &
xvfb=$!
if ! until_true 60 test -s "$work/display"; then
  echo "could not start an Xvfb:"; cat "$work/xvfb.err"; exit 1
fi
display=:$(cat "$work/display")
on_display "on $display" "$SCREEN"
if [ $row = windows ]; then
  on_display "with ZENDRIK_WINE_DESKTOP=1400x900" 1400x900 ZENDRIK_WINE_DESKTOP=1400x900
  # A size that is none is said, and nothing starts.
  out=$(env DISPLAY="$display" ZENDRIK_USE_DISPLAY=1 ZENDRIK_WINE_DESKTOP=large WINEPREFIX="$prefix" \
    ZENDRIK_RUN_CHECK_TAG="$tag" "$ROOT/scripts/with-wine" true 2>&1)
  rc=$?
  case "$rc $out" in
    "2 "*ZENDRIK_WINE_DESKTOP*large*1600x900*) ;;
    *) fail "ZENDRIK_WINE_DESKTOP=large: with-wine ended with $rc and said: $out" ;;
  esac
fi
kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
xvfb=
check_nothing_left "on $display"

# --- without a display ---------------------------------------------------------------------------
env -u DISPLAY NO_AT_BRIDGE=1 ZENDRIK_RUN_DIR="$work/run-shot" WINEPREFIX="$prefix" ZENDRIK_RUN_CHECK_TAG="$tag" \
  "$ROOT/scripts/run" "${args[@]}" >"$work/shot.log" 2>&1 </dev/null &
run_pid=$!
# Waited for as a child, so that what it leaves is seen the moment it returns; a watchdog ends it
# after the limit.
( for ((i = 0; i < LIMIT * 5; i++)); do sleep 0.2; kill -0 "$run_pid" 2>/dev/null || exit 0; done
  kill "$run_pid" 2>/dev/null && touch "$work/too-long" ) >/dev/null 2>&1 &
watchdog=$!
wait "$run_pid"; rc=$?
left=$(for p in $(tagged); do echo "$p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)"; done)
wait "$watchdog"
if [ ! -e "$work/too-long" ]; then
  shot=$(sed -n 's/^scripts\/run: screenshot saved to //p' "$work/shot.log")
  if [ $rc != 0 ]; then fail "without a display scripts/run ended with $rc"; show_log "$work/shot.log"
  elif [ -z "$shot" ] || [ ! -s "$shot" ]; then fail "without a display no screenshot was saved"; show_log "$work/shot.log"
  elif grep -q "no window of the program found" "$work/shot.log"; then
    fail "without a display the screenshot is of the whole screen, not of the window"; show_log "$work/shot.log"
  else
    echo "without a display: a screenshot of $(identify -format '%wx%h' "$shot" 2>/dev/null) pixels"
  fi
  [ -n "$shot" ] && rm -f "$shot"
  # Its display and bus were its own: they are gone when it returns, not a moment later.
  if [ -n "$left" ]; then
    fail "without a display scripts/run returned with processes it started still running:"
    sed 's/^/    /' <<<"$left"
    end_all
  fi
else
  fail "without a display scripts/run did not end within $LIMIT s"; show_log "$work/shot.log"; end_all
fi
check_nothing_left "without a display"

[ $failures = 0 ] && echo "scripts/run ($row): all checks passed"
exit $((failures > 0))
