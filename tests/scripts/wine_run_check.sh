#!/bin/bash
# scripts/wine-run.sh against a stand-in for wine: a test program that never started is tried again
# (a bounded number of times, said in the log, with wine's exit code and error text), one that ran
# and failed is never run again, and the start line and wine's messages stay out of the output.
set -uo pipefail
RUN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/prefix"
touch "$work/prefix/system.reg"
# The stand-in: the first $FAIL_STARTS calls fail as a start failure does; later ones act as
# $BEHAVIOUR says. Every call is counted.
cat >"$work/bin/wine" <<'WINE'
#!/bin/bash
n=$(($(cat "$CALLS" 2>/dev/null || echo 0) + 1)); echo $n >"$CALLS"
if [ "$n" -le "${FAIL_STARTS:-0}" ]; then echo "wine: could not load kernel32.dll, status c0000135" >&2; exit 53; fi
[ "${ZENDRIK_ANNOUNCE_START:-}" = 1 ] && printf 'zendrik test program started\r\n'
case $BEHAVIOUR in
  pass) printf '[  PASSED  ] 1 test.\r\n'; echo "0024:err:ole:CoUninitialize oops" >&2; echo "own error text" >&2; exit 0 ;;
  fail) printf '[  FAILED  ] 1 test.\r\n'; exit 1 ;;
  silent-fail) exit 1 ;;
esac
WINE
chmod +x "$work/bin/wine"

failures=0
check() {  # NAME CONDITION...
  local name=$1; shift
  if ! "$@"; then echo "FAILED: $name"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; failures=$((failures + 1)); fi
}
run() {  # FAIL_STARTS BEHAVIOUR ARGS...
  rm -f "$work/calls" "$work/starts"
  FAIL_STARTS=$1 BEHAVIOUR=$2 CALLS=$work/calls PATH="$work/bin:$PATH" WINEPREFIX=$work/prefix \
    WINEDEBUG= ZENDRIK_WINE_TRIES=3 ZENDRIK_WINE_START_LOG=$work/starts "$RUN" "${@:3}" >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  calls=$(cat "$work/calls")
}
has() { grep -q -- "$2" "$work/$1"; }
lacks() { ! has "$@"; }

run 1 pass test.exe --gtest_filter=A.B
check "a start failure is tried again and the second try counts" [ $rc = 0 ] && [ "$calls" = 2 ]
check "the log says what happened and that it tried again" has err "could not start or run test.exe (try 1 of 3): exit code 53"
check "wine's own text is kept" has err "could not load kernel32.dll"
check "the start log names the test and keeps the text" has starts "test.exe --gtest_filter=A.B"
check "the start log keeps wine's text" has starts "could not load kernel32.dll"
check "the log says it tried again" has err "trying again"
check "the start line is no part of the output" lacks out "zendrik test program started"
check "the program's output is all there" has out "PASSED"
check "wine's messages are out" lacks err "0024:err"
check "the program's own errors are in" has err "own error text"

run 9 pass test.exe --gtest_filter=A.B
check "a program that never starts is tried three times, then given up" [ $rc = 53 ] && [ "$calls" = 3 ]
check "and the log says so" has err "gave up after 3 tries: the program never ran"

run 0 fail test.exe --gtest_filter=A.B
check "a test that ran and failed is not run again" [ $rc = 1 ] && [ "$calls" = 1 ]
check "and does not look like a start failure" lacks err "could not start"
check "nor in the start log" [ ! -e "$work/starts" ]

run 0 silent-fail prog.exe --some-flag
check "a program that is no test is run once" [ $rc = 1 ] && [ "$calls" = 1 ]

[ $failures = 0 ] && echo "all wine-run.sh checks passed"
exit $((failures > 0))
