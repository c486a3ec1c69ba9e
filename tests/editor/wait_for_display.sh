# Sourced by the display tests: on a busy machine the virtual display may not answer yet when
# the test starts (the editor would then abort with "could not connect to display"). Waits up
# to ten seconds for it, and says so when it never answers.
for _ in $(seq 1 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "display ${DISPLAY:-(none)} does not answer"; exit 1; }

# Starts a program (the arguments after the first) that opens a window whose name matches the
# first argument, and waits up to 15 s for it: sets PID and WIN (empty when none came). A
# program that could not connect to the display is started once more, and the test says so:
# the virtual server has been seen to refuse a client for a moment on a busy machine, though it
# answered the probe above.
start_window() {
  local Pattern=$1 Err Try
  shift
  Err=$(mktemp)
  for Try in 1 2; do
    "$@" 2>"$Err" &
    PID=$!
    WIN=
    for _ in $(seq 1 150); do
      WIN=$(xdotool search --name "$Pattern" 2>/dev/null | head -1 || true)
      [ -n "$WIN" ] && break
      kill -0 "$PID" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$WIN" ] && break
    cat "$Err" >&2
    if [ "$Try" = 1 ] && grep -q "could not connect to display" "$Err"; then
      echo "the editor could not connect to display $DISPLAY; starting it once more"
      sleep 1
      continue
    fi
    break
  done
  rm -f "$Err"
}
