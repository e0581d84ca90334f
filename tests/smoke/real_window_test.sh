#!/usr/bin/env bash
# Drives the real program on a virtual X server: types a function and a horizontal angle
# into the control panel, presses Start and checks that the drawing window then shows,
# pixel for pixel, what `tessvane --render` draws from the same inputs; then turns the view
# by dragging in the drawing window and checks it against the panel's copied command line.
# Exit status: 0 same picture, 1 a fault, 77 (skipped) where no X server or tool can be had;
# under CI=true a test that cannot run fails instead, so CI never passes without it.
#   usage: real_window_test.sh PATH/TO/tessvane
set -euo pipefail

app=${1:?usage: real_window_test.sh PATH/TO/tessvane}
function_text='sin(x*y)+x/3'
alfa_text='35'
panel_title='^Orlavista - Control Panel$'
draw_title='^z=f\(x,y\) - Tessvane$'

skip() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL (CI=true, cannot skip): $*" >&2
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  keep_work=1
  exit 1
}

for tool in Xvfb xdotool xwd xwininfo xclip convert compare; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (scripts/setup.sh --tests installs it)"
done
[ -x "$app" ] || fail "no executable at $app"

work=$(mktemp -d "${TMPDIR:-/tmp}/tessvane-smoke.XXXXXX")
xvfb_pid=""
app_pid=""
keep_work=0

alive() {  # alive PID: running, not merely waiting to be reaped
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }  # past "pid (name) ": the state letter leads
  [[ $stat != Z* ]]
}

stop() {  # stop PID: TERM, a bounded wait, then KILL
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 20); do
    alive "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  local rc=$?
  stop "$app_pid"
  stop "$xvfb_pid"
  if [ "$keep_work" = 1 ]; then
    echo "pictures and logs kept in $work" >&2
    [ -s "$work/app.log" ] && { echo "--- tessvane output:" >&2; cat "$work/app.log" >&2; }
  else
    rm -rf "$work"
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'keep_work=1' ERR
trap 'exit 143' HUP INT TERM  # CTest's timeout ends us with a signal: clean up all the same

# The expected picture first: it needs no display.
"$app" --render "$work/expected.png" --function "$function_text" --alfa "$alfa_text" \
  || fail "tessvane --render exited with status $?"

# A 24-bit screen so the window's pixels are the picture's bytes; the server picks a free
# display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$work/display")
  [ -n "$display" ] && break
  alive "$xvfb_pid" || break
  sleep 0.1
done
if [ -z "$display" ]; then
  cat "$work/xvfb.log"
  skip "Xvfb did not start"
fi
export DISPLAY=":$display"

# The app draws on this server through xcb: the offscreen platform CI exports, and any
# scaling, must not reach it.
mkdir -m 700 "$work/runtime"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
  -u QT_ENABLE_HIGHDPI_SCALING -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_FONT_DPI \
  XDG_RUNTIME_DIR="$work/runtime" "$app" >"$work/app.log" 2>&1 &
app_pid=$!

find_window() {  # find_window TITLE_REGEX: prints the one visible window with that title
  local ids
  ids=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
  [ "$(printf '%s\n' "$ids" | grep -c .)" = 1 ] && printf '%s\n' "$ids"
  return 0
}

panel=""
draw=""
for _ in $(seq 100); do
  alive "$app_pid" || fail "tessvane exited before its windows showed"
  panel=$(find_window "$panel_title")
  draw=$(find_window "$draw_title")
  [ -n "$panel" ] && [ -n "$draw" ] && break
  sleep 0.1
done
[ -n "$panel" ] && [ -n "$draw" ] || fail "the control panel and the drawing window did not both show"

# With no window manager the drawing window is exactly its client area.
geometry=$(xwininfo -id "$draw")
for want in 'Width: 500' 'Height: 500' 'Depth: 24'; do
  grep -q "^ *$want\$" <<<"$geometry" || fail "drawing window is not 500x500 at depth 24:
$geometry"
done

shot() {  # shot FILE: the picture at the drawing window's top-left, 500x500
  xwd -silent -id "$draw" | convert xwd:- -crop 500x500+0+0 +repage -alpha off "PNG24:$1"
}
differing_pixels() {  # differing_pixels A B: prints how many pixels differ
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

shot "$work/before.png"
[ "$(differing_pixels "$work/before.png" "$work/expected.png")" != 0 ] \
  || fail "the window shows the expected picture before Start was pressed"

# No window manager gives the focus: set it, and keep the pointer inside the panel.
focused=""
for _ in $(seq 20); do
  xdotool windowfocus "$panel" 2>/dev/null || true
  sleep 0.1
  focused=$(xdotool getwindowfocus 2>/dev/null || true)
  [ "$focused" = "$panel" ] && break
done
[ "$focused" = "$panel" ] || fail "could not give the control panel the keyboard focus"

xdotool mousemove --window "$panel" 179 17 click 1  # into EditRov (59,7 241x21)
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 15 "$function_text"
xdotool key Tab  # on to EditAlfa
sleep 0.1
xdotool key ctrl+a
xdotool type --delay 15 "$alfa_text"
xdotool key Tab
sleep 0.2
xdotool mousemove --window "$panel" 296 172 click 1  # Start_Button (276,162 40x20)

# The run clears, draws the flat pass, pauses 1 s and draws the shaded pass; only the end
# of the shaded pass can equal the expected picture. Poll for it, bounded.
matched=0
last=""
deadline=$((SECONDS + 25))
while [ "$SECONDS" -lt "$deadline" ]; do
  alive "$app_pid" || fail "tessvane exited during the run"
  shot "$work/window.png"
  last=$(differing_pixels "$work/window.png" "$work/expected.png")
  if [ "$last" = 0 ]; then
    matched=1
    break
  fi
  sleep 0.5
done
if [ "$matched" != 1 ]; then
  compare "$work/window.png" "$work/expected.png" "$work/difference.png" 2>/dev/null || true
  fail "after 25 s the window still differs from tessvane --render in $last pixels"
fi

# The run is over: the picture must stay as it is.
sleep 1.5
shot "$work/after.png"
last=$(differing_pixels "$work/after.png" "$work/expected.png")
[ "$last" = 0 ] || fail "the picture changed after it matched ($last pixels differ)"
alive "$app_pid" || fail "tessvane exited after the run"


# A drag turns the view: 60 pixels right and 42 down take the horizontal angle from 35
# to 5 and the vertical one from 30 to 51.
xdotool mousemove --window "$draw" 200 200 mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$draw" $((200 + 10 * step)) $((200 + 7 * step))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
# "Copy as command line", the menu's second entry, then the line as a shell runs it. The
# keys wait for the menu's window: sent to the picture, arrows would turn the view.
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
windows_before=$(visible_windows)
xdotool mousemove --window "$draw" 100 100 click 3
for _ in $(seq 50); do
  [ "$(visible_windows)" -gt "$windows_before" ] && break
  sleep 0.1
done
[ "$(visible_windows)" -gt "$windows_before" ] || fail "the picture's menu did not open"
sleep 0.2
xdotool key Down Down Return
line=""
for _ in $(seq 50); do
  line=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ -n "$line" ] && break
  sleep 0.1
done
case $line in
  *"--alfa '5' --beta '51'"*) ;;
  *) fail "after the drag the copied line does not carry the turned angles: $line" ;;
esac
mkdir "$work/copied"
(cd "$work/copied" && PATH="$(dirname "$app"):$PATH" bash -c "$line") \
  || fail "the copied line failed: $line"
matched=0
deadline=$((SECONDS + 15))
while [ "$SECONDS" -lt "$deadline" ]; do
  shot "$work/turned.png"
  last=$(differing_pixels "$work/turned.png" "$work/copied/picture.png")
  if [ "$last" = 0 ]; then
    matched=1
    break
  fi
  sleep 0.2
done
[ "$matched" = 1 ] || fail "after the drag the window differs from the copied line's picture in $last pixels"
alive "$app_pid" || fail "tessvane exited after the drag"

echo "PASS: the window shows what tessvane --render draws for f(x,y)=$function_text, alfa=$alfa_text, and after a drag"
