# Sourced by the display tests: on a busy machine the virtual display may not answer yet when
# the test starts (the editor would then abort with "could not connect to display"). Waits up
# to ten seconds for it, and says so when it never answers.
for _ in $(seq 1 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "display ${DISPLAY:-(none)} does not answer"; exit 1; }
