#!/bin/bash
# The desktop backend's message boxes on an X server without core fonts (a
# bare Xvfb, like many current desktops): 保存 in the main menu must show its
# question in the program's window, a click on はい must save, and the
# message that follows must be shown and taken with Enter.
#
#   desktop_box_test.sh ROSTERDESK ROSTERDEMO-GEN WORK-FOLDER
#
# Exit 77 (skipped) when Xvfb or xdotool is missing; tools/install-deps.sh
# installs both, so CI runs it. Pixels are checked with ImageMagick's import
# when it is there.
set -u
program=$1
generator=$2
work=$3

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
xvfb=
desk=
# Run by the EXIT trap.
# shellcheck disable=SC2317
cleanup() {
    [ -n "$desk" ] && kill "$desk" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*"
    [ -f desk.log ] && sed 's/^/  rosterdesk: /' desk.log
    exit 1
}

"$generator" game >/dev/null || fail "the demo game could not be written"
touch -d '2001-01-01 00:00' game/data/*.dat

# A server of our own, without core fonts; it names its display on fd 3.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>display.txt 2>xvfb.log &
xvfb=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 display.txt)"
export DISPLAY

(cd game && exec "$program") >desk.log 2>&1 &
desk=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$desk" | head -n 1)
[ -n "$window" ] || fail "no window"
[ "$(xdotool getwindowname "$window")" = "エディタ" ] || fail "the window is not titled エディタ"

# The colour of a pixel of the window (as ImageMagick names it), or "" when
# ImageMagick is missing.
pixel() {
    command -v import >/dev/null || return 0
    import -window "$window" -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}
# Waits until the pixel has the colour (when pixels can be read at all).
await_pixel() {
    command -v import >/dev/null || { sleep 1; return 0; }
    for _ in $(seq 150); do
        [ "$(pixel "$1" "$2")" = "$3" ] && return 0
        sleep 0.2
    done
    return 1
}

# The main menu's background (208, 202, 192) at its top right.
await_pixel 600 460 "#D0CAC0" || fail "the main menu was not drawn"

# 保存 is the third entry of the menu (x 20, y 100). Its question is a box of
# 240 x 112 in the middle of the 640 x 480 window: caption bar from 200, 184,
# はい at 234..313 x 256..279.
xdotool mousemove --window "$window" 30 106 sleep 0.3 click 1
await_pixel 210 190 "#000080" || fail "the question was not shown in the window"
xdotool mousemove --window "$window" 274 268 sleep 0.3 click 1

# The files are written, then the box that says so is shown.
for _ in $(seq 300); do
    [ -n "$(find game/data/data00.dat -newermt '2001-01-02')" ] && break
    sleep 0.1
done
[ -n "$(find game/data/data00.dat -newermt '2001-01-02')" ] || fail "はい did not save"
await_pixel 210 190 "#000080" || fail "no message after the save"
xdotool key --window "$window" Return
await_pixel 210 190 "#D0CAC0" || fail "Enter did not close the message"
kill -0 "$desk" 2>/dev/null || fail "rosterdesk ended"
echo "passed"
exit 0
