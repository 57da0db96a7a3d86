#!/bin/bash
# The desktop backend's 入力 dialog through the real window, driven with
# xdotool on a private X server, as a player uses it:
#
#   - the window's title is found by name in both of its title properties;
#   - in the editor of the first user person, 姓 opens the dialog again and
#     again (ROUNDS times, under CPU load), each time typed into and closed
#     with Enter, Esc, OK or キャンセル; every click on 姓 must open the next
#     dialog at once (no click is lost after a dialog) and the program must
#     live through all of them (no X error ends it);
#   - caret editing (Home, arrows, Delete, End, Backspace), the limit of the
#     field, and a paste from another program's clipboard;
#   - the names typed are what 保存 writes.
#
#   desktop_dialog_test.sh ROSTERDESK ROSTERDEMO-GEN WORK-FOLDER [wm] [ROUNDS]
#
# With "wm" a window manager (openbox) runs on the server. Exit 77 (skipped)
# when Xvfb, xdotool, or for "wm" openbox, is missing; tools/install-deps.sh
# installs them, so CI runs both. The paste case needs xclip.
set -u
program=$1
generator=$2
work=$3
manager=${4:-none}
rounds=${5:-50}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ "$manager" = wm ]; then
    command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }
fi

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
started=()
# Run by the EXIT trap.
# shellcheck disable=SC2317
cleanup() {
    local i
    # Last started first: the X server goes last.
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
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

# A server of our own; it names its display on fd 3.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>display.txt 2>xvfb.log &
started+=($!)
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || fail "Xvfb did not start"
DISPLAY=":$(head -n 1 display.txt)"
export DISPLAY
# xdotool reads and matches window names in the locale's encoding.
export LC_ALL=C.UTF-8
if [ "$manager" = wm ]; then
    openbox >openbox.log 2>&1 &
    started+=($!)
    sleep 1
fi

# The program runs in the plain C locale: its titles must not depend on it.
(cd game && LC_ALL=C LANG='' exec "$program") >desk.log 2>&1 &
desk=$!
started+=("$desk")
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$desk" | head -n 1)
[ -n "$window" ] || fail "no window"

# Both title properties: xdotool's search reads the legacy WM_NAME, its
# getwindowname the newer UTF-8 one.
[ "$(xdotool getwindowname "$window")" = "エディタ" ] || fail "the window is not titled エディタ"
xdotool search --name '^エディタ$' | grep -qx "$window" || fail "the legacy title (WM_NAME) is not エディタ"

alive() { kill -0 "$desk" 2>/dev/null || fail "rosterdesk ended"; }
click() {  # click X Y in the main window
    xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 mousedown 1 sleep 0.1 mouseup 1
}
# The dialog window, once shown (empty after 5 s).
dialog_window() {
    local id
    for _ in $(seq 50); do
        id=$(xdotool search --all --onlyvisible --pid "$desk" --name '^入力$' 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
}
dialog_gone() {
    for _ in $(seq 50); do
        xdotool search --all --onlyvisible --pid "$desk" --name '^入力$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
# Opens the dialog with a click on the item at X Y and gives it the keyboard.
open_dialog() {
    click "$1" "$2"
    dialog=$(dialog_window)
    [ -n "$dialog" ] || fail "$3: the click on $1, $2 did not open the dialog"
    xdotool windowfocus --sync "$dialog" 2>/dev/null || xdotool windowfocus "$dialog"
    sleep 0.2
}
keys() { xdotool key --delay 30 "$@"; }

# 人物作成 opens the editor of the first user person: 姓 at 10, 10, 名 at 150, 10.
click 25 76
sleep 1
alive

# Many dialogs in a row, under load, closed in each of the four ways. The
# load is one busy process per core, stopped after the loop.
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    started+=($!)
done
load=("${started[@]: -$(nproc)}")
for round in $(seq "$rounds"); do
    open_dialog 15 16 "round $round"
    xdotool type --delay 20 "r$round"
    case $((round % 4)) in
        0) keys Return ;;
        1) keys Escape ;;
        2) xdotool mousemove --window "$dialog" 310 22 sleep 0.1 click 1 ;;   # OK
        3) xdotool mousemove --window "$dialog" 310 50 sleep 0.1 click 1 ;;   # キャンセル
    esac
    dialog_gone || fail "round $round: the dialog did not close"
    alive
done
for pid in "${load[@]}"; do kill "$pid" 2>/dev/null; done
echo "$rounds dialogs opened, typed into and closed"

# Caret editing: "abcdef", Home, Right, Delete, "X" gives "aXcdef"; End,
# BackSpace, Left, Left, "Y" gives "aXcYde". The field takes 11 bytes, so of
# "0123456789" typed after Home only "01234" goes in.
open_dialog 15 16 "editing"
xdotool type --delay 20 "abcdef"
keys Home Right Delete
xdotool type --delay 20 "X"
keys End BackSpace Left Left
xdotool type --delay 20 "Y"
keys Home
xdotool type --delay 20 "0123456789"
keys Return
dialog_gone || fail "editing: the dialog did not close"

# A paste from another program's clipboard into 名.
if command -v xclip >/dev/null; then
    # xclip keeps serving the clipboard until it is stopped at the end.
    printf '貼付' | xclip -selection clipboard 2>/dev/null &
    started+=($!)
    sleep 0.3
    open_dialog 155 16 "paste"
    keys ctrl+v Return
    dialog_gone || fail "paste: the dialog did not close"
fi
alive

# 保存 from the main menu writes what the dialogs gave.
xdotool mousemove --window "$window" 620 470 sleep 0.1 click 3
sleep 0.5
click 30 106
sleep 0.5
xdotool mousemove --window "$window" 274 268 sleep 0.3 click 1
for _ in $(seq 100); do
    [ -n "$(find game/data/data00.dat -newermt '2001-01-02')" ] && break
    sleep 0.1
done
[ -n "$(find game/data/data00.dat -newermt '2001-01-02')" ] || fail "保存 did not save"
alive
grep -qaF "01234aXcYde" game/data/*.dat || fail "the edited surname 01234aXcYde was not saved"
if command -v xclip >/dev/null; then
    grep -qaF "$(printf '貼付' | iconv -f UTF-8 -t CP932)" game/data/*.dat || fail "the pasted given name was not saved"
fi
echo "passed"
exit 0
