#!/usr/bin/env bash
# Two running copies of nuo4 on a virtual X display: two notes with a text attached and their
# lyrics are copied in the first and pasted into the second through the system clipboard; the
# second saves. Passes when the saved text holds the pasted notes, their attachment and lyrics.
#   two_copies_clipboard_test.sh NUO4
set -euo pipefail
NUO4=$1
. "$(dirname "$0")/wait_for_display.sh"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for P in "${PIDS[@]}"; do kill "$P" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
printf '.Voice\r\n5 6 | 1 2 $\r\n.Words\r\nW1@1,1:\r\n春 风 又 绿\r\n.Attachments\r\nText@1,1(0,-2.5) = AttachText1, 稍快\r\n' \
  > "$WORK/first.nuoabc"
printf '.Voice\r\n7 7 $\r\n' > "$WORK/second.nuoabc"

start() {  # NAME: starts a copy on NAME.nuoabc with its own options and state
  start_window "^$1\.nuoabc.* - Nuo4" env XDG_CONFIG_HOME="$WORK/$1-config" \
    XDG_STATE_HOME="$WORK/$1-state" "$NUO4" "$WORK/$1.nuoabc"
  PIDS+=("$PID")
  [ -n "$WIN" ] || { echo "no window for $1"; exit 1; }
  xdotool windowsize "$WIN" 900 700 windowmove "$WIN" 0 0
  sleep 1
}
focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" || true
  sleep 0.5
}

start first
FIRST=$WIN
start second
SECOND=$WIN

# The caret stands before the first note: select two notes and copy them.
focus "$FIRST"
xdotool key --delay 150 shift+Right shift+Right ctrl+c
sleep 1
# The second copy pastes at its end and saves.
focus "$SECOND"
xdotool key --delay 150 ctrl+End ctrl+v
sleep 1
xdotool key ctrl+s
sleep 1.5

TEXT=$(/usr/bin/python3 -c "import sys; print(open(sys.argv[1], encoding='utf-16').read())" "$WORK/second.nuoabc")
printf '%s\n' "$TEXT" | tr -d '\r'
VOICE=$(printf '%s\n' "$TEXT" | tr -d '\r' | sed -n '/^\.Voice/{n;p;}' | tr -d ' ')
case "$VOICE" in
  77*56*) ;;
  *) echo "the copied notes were not pasted: $VOICE"; exit 1 ;;
esac
printf '%s' "$TEXT" | grep -q '稍快' || { echo "the attachment did not travel with the notes"; exit 1; }
printf '%s' "$TEXT" | grep -Eq 'W1@@[0-9]+: 春 风' || { echo "the lyrics did not travel with the notes"; exit 1; }
echo "PASS"
