#!/bin/bash
# start-trial.sh PROGRAM [ROUNDS]   Starts of the real program that meet another instance at a bad
# moment, on a display of its own (Xvfb, openbox, trayer as the notification area), with a copy of
# PROGRAM in a fresh folder. Each kind of round runs ROUNDS times (default 50) and prints how many
# ended as they must:
#   autostart: "--autostart", then 0-500 ms later a normal start: the window shows;
#   sigterm: SIGTERM to the running instance, 0-30 ms later a normal start: a window shows, of the
#     new start, once the old one has gone;
#   sigterm-hidden: the same with "--autostart": the new start runs (hidden);
#   tray-exit: the tray menu's exit, 0-30 ms later a normal start: a window shows.
#
#   tools/start-trial.sh build/bin/zendrik 50
set -uo pipefail
PROGRAM=$(readlink -f "${1:?usage: $0 PROGRAM [ROUNDS]}")
ROUNDS=${2:-50}
export ZENDRIK_TEST_MODE=1
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in $(started); do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
PIDS+=($!)
until [ -s "$WORK/display" ]; do sleep 0.05; done
export DISPLAY=":$(cat "$WORK/display")"
openbox >/dev/null 2>&1 &
PIDS+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.05; done
# On a loaded machine a trayer start is now and then lost (it never maps its window): again.
for attempt in 1 2 3; do
  trayer >/dev/null 2>&1 &
  PIDS+=($!)
  for ((i = 0; i < 200; i++)); do
    xdotool search --onlyvisible --class trayer >/dev/null 2>&1 && break 2
    sleep 0.1
  done
  kill "${PIDS[-1]}" 2>/dev/null
done
xdotool search --onlyvisible --class trayer >/dev/null 2>&1 || { echo "trayer did not come up" >&2; exit 1; }

mkdir -p "$WORK/app"
cp "$PROGRAM" "$WORK/app/zendrik"
APP="$WORK/app/zendrik"
SOCKET="$WORK/app/data/instance.sock"

# The program's processes of this trial.
started() { pgrep -f "^$APP( |$)"; }

# A mapped window of the program wider than its tray icon: the main window is on screen.
window_shown() {
  local id
  for id in $(xdotool search --onlyvisible --class '^zendrik$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
    [ "${WIDTH:-0}" -gt 300 ] && return 0
  done
  return 1
}

# Waits up to $2 seconds for the command $1 to succeed.
wait_for() {
  local until=$((SECONDS + $2))
  while [ $SECONDS -lt "$until" ]; do
    eval "$1" && return 0
    sleep 0.05
  done
  return 1
}

alive() { kill -0 "$1" 2>/dev/null; }

end_all() {
  local pid
  for pid in $(started); do kill -TERM "$pid" 2>/dev/null; done
  wait_for '[ -z "$(started)" ]' 30 || for pid in $(started); do kill -KILL "$pid"; done
  # Reaped, so that a number of the next round names no old start.
  for pid in $(jobs -p); do
    case " ${PIDS[*]} " in *" $pid "*) ;; *) wait "$pid" 2>/dev/null ;; esac
  done
}

# A running instance, shown (or hidden with "--autostart"), listening; its pid in RUNNING.
start_running() {
  "$APP" "$@" >/dev/null 2>&1 &
  RUNNING=$!
  wait_for '[ -S "$SOCKET" ]' 30
  [ "${1:-}" = --autostart ] || wait_for window_shown 30
}

pause_ms() { sleep "$(printf '0.%03d' $((RANDOM % ($1 + 1))))"; }

round_autostart() {
  "$APP" --autostart >/dev/null 2>&1 &
  pause_ms 500
  "$APP" >/dev/null 2>&1 &
  wait_for window_shown 30
}

round_sigterm() {
  start_running
  kill -TERM "$RUNNING"
  pause_ms 30
  "$APP" "$@" >/dev/null 2>&1 &
  local next=$!
  wait_for '! alive $RUNNING' 30 || return 1
  if [ "${1:-}" = --autostart ]; then
    wait_for '[ -S "$SOCKET" ]' 30 && alive $next
  else
    wait_for window_shown 30 && alive $next
  fi
}

round_tray_exit() {
  start_running --autostart
  local icon
  icon=$(xdotool search --onlyvisible --class '^zendrik$' 2>/dev/null | head -n 1)
  [ -n "$icon" ] || return 1
  xdotool mousemove --window "$icon" 4 4 click 3
  # The menu's last item is the exit: Up from none selected goes to it.
  wait_for 'xdotool search --onlyvisible --class "^zendrik$" 2>/dev/null | wc -l | grep -qv "^1$"' 10
  xdotool key Up Return
  pause_ms 30
  "$APP" >/dev/null 2>&1 &
  local next=$!
  wait_for '! alive $RUNNING' 30 || return 1
  wait_for window_shown 30 && alive $next
}

for kind in autostart sigterm sigterm-hidden tray-exit; do
  shown=0
  for ((round = 0; round < ROUNDS; round++)); do
    case $kind in
      autostart) round_autostart ;;
      sigterm) round_sigterm ;;
      sigterm-hidden) round_sigterm --autostart ;;
      tray-exit) round_tray_exit ;;
    esac && shown=$((shown + 1)) || echo "$kind: round $round failed" >&2
    end_all
  done
  echo "$kind: $shown of $ROUNDS"
done
