#!/usr/bin/env bash
# The README's command that opens the editor, tools/run-demo.sh, on a folder
# that does not exist yet: it must make the demo game there and start
# rosterdesk in it, which then keeps running. SDL's dummy video driver stands
# in for a display.
# Usage: run_demo_test.sh REPO WORK
set -euo pipefail
repo=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "$repo/tools/run-demo.sh" "$work/demo" >"$work/out.txt" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
fail() { echo "run_demo: $1"; cat "$work/out.txt"; exit 1; }
# run-demo.sh ends by exec-ing rosterdesk in place of itself.
for _ in $(seq 1 600); do
  case $(readlink "/proc/$pid/exe" 2>/dev/null || true) in
    */src/app/rosterdesk) break ;;
  esac
  kill -0 "$pid" 2>/dev/null || fail "ended before rosterdesk started"
  sleep 0.2
done
[ "$(readlink "/proc/$pid/cwd")" = "$work/demo" ] || fail "rosterdesk does not run in the demo folder"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "rosterdesk ended at once"
[ -s "$work/demo/data/data00.dat" ] || fail "no demo game was made"
echo "run_demo: rosterdesk runs in the new demo game"
