# private-display.sh   Sourced by scripts/with-wine and scripts/run: an Xvfb display and a session
# bus of their own, for programs that are not to show on (or talk to) the user's desktop, and
# their end, waited for, so that nothing of them is left running.
#
# Without a bus of its own, the first program on the display that asks for one has dbus-launch
# start one for the display, which outlives the display by seconds, and its caller by as much.

PRIVATE_XVFB_PID= PRIVATE_BUS_PID= PRIVATE_DIR=

# private_display_start WxH   An Xvfb of that size on the first display from :90 on that it gets,
# and a session bus; exports DISPLAY and DBUS_SESSION_BUS_ADDRESS. Neither is given descriptor 9
# (with-wine's lock of the prefix), which one left behind by a killed run would hold for ever.
private_display_start() {
  local size=$1 n=90 _
  PRIVATE_DIR=$(mktemp -d)
  # The server takes its number with a lock of its own, so where another search took the same
  # number at the same time, this one ends and the next number is tried; it writes the number to
  # descriptor 3 once it accepts connections (a socket file alone may be another server's).
  while :; do
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    : >"$PRIVATE_DIR/display"
    Xvfb ":$n" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$PRIVATE_DIR/display" >/dev/null \
      2>"$PRIVATE_DIR/xvfb.err" 9>&- &
    PRIVATE_XVFB_PID=$!
    for _ in $(seq 1200); do
      [ -s "$PRIVATE_DIR/display" ] && break
      private_alive "$PRIVATE_XVFB_PID" || break
      sleep 0.05
    done
    [ -s "$PRIVATE_DIR/display" ] && break
    private_end_child "$PRIVATE_XVFB_PID"
    PRIVATE_XVFB_PID=
    if [ $n -ge 189 ]; then
      echo "no Xvfb could be started (the last on :$n said:)" >&2
      sed 's/^/    /' "$PRIVATE_DIR/xvfb.err" >&2
      return 1
    fi
    n=$((n + 1))
  done
  export DISPLAY=":$n"
  command -v dbus-daemon >/dev/null || return 0
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$PRIVATE_DIR/bus" >/dev/null 2>&1 9>&- &
  PRIVATE_BUS_PID=$!
  for _ in $(seq 1200); do
    [ -s "$PRIVATE_DIR/bus" ] && break
    private_alive "$PRIVATE_BUS_PID" || break
    sleep 0.05
  done
  if [ -s "$PRIVATE_DIR/bus" ]; then
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$PRIVATE_DIR/bus")
    export DBUS_SESSION_BUS_ADDRESS
  else
    private_end_child "$PRIVATE_BUS_PID"
    PRIVATE_BUS_PID=
  fi
}

# private_display_end   Ends the bus and the display, and waits until both are gone.
private_display_end() {
  [ -n "$PRIVATE_BUS_PID" ] && private_end_child "$PRIVATE_BUS_PID"
  [ -n "$PRIVATE_XVFB_PID" ] && private_end_child "$PRIVATE_XVFB_PID"
  PRIVATE_BUS_PID= PRIVATE_XVFB_PID=
  [ -n "$PRIVATE_DIR" ] && rm -rf "$PRIVATE_DIR"
  PRIVATE_DIR=
  return 0
}

private_alive() { [ -r "/proc/$1/stat" ] && [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" != Z ]; }
private_end_child() {  # PID: a child of this shell, ended and waited for
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
  return 0
}
