#!/usr/bin/env bash
# Takes the pictures of rosterdesk's screens shown in the README: the same
# walk through the program, once with the Linux program and once with the
# 64-bit Windows program under Wine, on a freshly generated demo game folder.
#
# Usage: tools/screenshots.sh OUTPUT_DIR
#   Writes into OUTPUT_DIR (made when missing; docs/screens in the repository):
#     menu.png, person-list.png, person-list-view0.png, person-editor.png,
#     pickers.png, castle-map.png, portraits.png, skills.png, skill-list.png,
#     formations.png                      the Linux program (scripted runner)
#     linux-window.png                    the main menu in the real SDL window
#     windows-<same names>.png            rosterdesk.exe under Wine
#   Every picture is 640x480, stripped and reduced to a 256-colour palette.
#
#   ROSTER_LINUX_BUILD=DIR    the Linux build (default build/default); its
#                             rosterdemo-gen, rosterdesk-script and rosterdesk
#                             are built there when missing
#   ROSTER_WINDOWS_PROGRAM=F  the Windows program (default
#                             dist/windows-x86_64/rosterdesk.exe, made by
#                             tools/windows-build.sh)
#   ROSTER_SHOTS=linux|windows|all   which pictures to take (default all)
#   ROSTER_DEMO_SEED=N        seed of the demo folder (default 1; the castle
#                             the walk rests on is one of seed 1)
#   ROSTER_SHOTS_RAW=DIR      also keep the unreduced pictures in DIR
#
# The Linux pictures come from rosterdesk-script, which draws exactly what the
# desktop program draws (both use the same software surface); linux-window.png
# checks that on a real window under Xvfb. The Windows pictures need wine64,
# Xvfb, xdotool and ImageMagick (ROSTER_WINDOWS=1 tools/install-deps.sh); the
# program runs in a fresh 64-bit Wine prefix with a Western code page and the
# font links of tools/wine-prefix.sh, each window is grabbed with `import`.
# Everything runs in a temporary folder; what the script starts it stops.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tools/screenshots.sh OUTPUT_DIR" >&2; exit 2; }
out=$(realpath -m "$1")
cd "$(dirname "$0")/.."
root=$PWD
which_shots=${ROSTER_SHOTS:-all}
case $which_shots in linux | windows | all) ;; *) echo "screenshots: ROSTER_SHOTS is linux, windows or all" >&2; exit 2 ;; esac

say() { echo "screenshots: $*"; }
for tool in convert import; do
  command -v "$tool" >/dev/null || { say "$tool is missing (imagemagick)"; exit 1; }
done

# ---------------------------------------------------------------- the walk
#
# One step a line: `click X Y` (left button), `rclick X Y` (right button),
# `hover X Y` (the mouse rests there a moment), `shot NAME` (the picture).
# Coordinates are client pixels of the 640x480 window. The walk starts and
# ends on the main menu.
tour=(
  "shot menu"
  "click 25 45"       # 人物編集: the person list, view 1
  "hover 630 300"
  "shot person-list"
  "rclick 120 455"    # a right click on 表示項目(Z): view 0
  "hover 630 300"
  "shot person-list-view0"
  "rclick 630 300"    # back to the menu
  "click 25 75"       # 人物作成: the editor on slot 1400, a user person
  "hover 630 460"
  "shot person-editor"
  "click 15 305"      # 父親: the father picker, view 1
  "click 120 455"     # 表示項目(Z): view 2, the candidates' relations
  "hover 630 300"
  "shot pickers"
  "click 25 65"       # the second candidate becomes the father
  "click 15 365"      # 出身: the castle map
  "hover 478 199"     # resting on 川野城 of the demo (seed 1) shows its box
  "shot castle-map"
  "click 478 199"
  "click 15 395"      # 通常絵: the portrait picker
  "hover 74 152"      # the fifteenth portrait, marked
  "shot portraits"
  "click 74 152"
  "click 305 65"      # 技能: the skills panel
  "hover 630 460"
  "shot skills"
  "click 35 65"       # the first 特技 slot: the skill list
  "hover 200 125"     # the effects of the skill under the mouse
  "shot skill-list"
  "click 200 125"
  "rclick 630 460"    # the panel closes
  "click 305 45"      # 陣形: the formation list
  "hover 630 460"
  "shot formations"
  "click 20 105"
  "rclick 630 460"    # the editor closes: the main menu again
)

# Small PNGs: no metadata, a 256-colour palette without dithering (the screens
# hold far fewer colours; only the map's smooth shades lose a little).
keep() {  # SOURCE NAME
  convert "$1" -strip -dither None -colors 256 "PNG8:$out/$2.png"
  [ -z "${ROSTER_SHOTS_RAW:-}" ] || cp "$1" "$ROSTER_SHOTS_RAW/$2.png"
}

# ---------------------------------------------------------------- scratch

work=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
started=()  # ids of the processes this script started
wine_server=
cleanup() {
  local pid
  if [ -n "$wine_server" ]; then WINEPREFIX=$work/prefix timeout 20 "$wine_server" -k 2>/dev/null || true; fi
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out" ${ROSTER_SHOTS_RAW:+"$ROSTER_SHOTS_RAW"}

wait_until() {  # SECONDS COMMAND...: polls every 0.2 s; 1 on time-out
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}
start_xvfb() {  # starts an X server of its own and exports its DISPLAY
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  started+=($!)
  wait_until 20 test -s "$work/display" || { say "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
}
# The X window of the visible window with this title (without a window
# manager it is the client area itself).
window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
# The SDL window: xdotool does not match its Japanese title, so by its class.
sdl_window_id() { xdotool search --onlyvisible --class '^rosterdesk$' 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window_id "$1")" ]; }
has_sdl_window() { [ -n "$(sdl_window_id)" ]; }

# ---------------------------------------------------------------- Linux programs

linux_build=${ROSTER_LINUX_BUILD:-build/default}
linux_programs=(rosterdemo-gen rosterdesk-script rosterdesk)
linux_program() { find "$root/$linux_build" -name "$1" -type f -perm -u+x 2>/dev/null | head -n 1; }
for program in "${linux_programs[@]}"; do
  if [ -z "$(linux_program "$program")" ]; then
    say "building ${linux_programs[*]} in $linux_build"
    [ "$linux_build" != build/default ] || cmake --preset default >/dev/null
    cmake --build "$linux_build" -j2 --target "${linux_programs[@]}" >/dev/null
    break
  fi
done
"$(linux_program rosterdemo-gen)" "$work/demo" "${ROSTER_DEMO_SEED:-1}" >/dev/null

# ---------------------------------------------------------------- Linux pictures

if [ "$which_shots" != windows ]; then
  say "Linux pictures (rosterdesk-script)"
  mkdir -p "$work/linux"
  script=$work/linux.script
  {
    echo "frames 2"
    for step in "${tour[@]}"; do
      read -r what a b <<<"$step"
      case $what in
        click) printf '%s\n' "move $a $b" "down lbutton" "frames 1" "up lbutton" "frames 2" ;;
        rclick) printf '%s\n' "move $a $b" "down rbutton" "frames 1" "up rbutton" "frames 2" ;;
        hover) printf '%s\n' "move $a $b" "frames 2" ;;
        shot) echo "snapshot $work/linux/$a.png" ;;
      esac
    done
    # The walk made a person, so the close asks whether to end without
    # saving: yes.
    printf '%s\n' "answer yes" "close"
  } >"$script"
  cp -r "$work/demo" "$work/linux-game"
  (cd "$work/linux-game" && "$(linux_program rosterdesk-script)" --log "$work/linux.log" "$script")
  if [ -s "$work/linux.log" ]; then say "message boxes on the way (unexpected):"; cat "$work/linux.log"; fi
  for step in "${tour[@]}"; do
    read -r what a _ <<<"$step"
    [ "$what" != shot ] || keep "$work/linux/$a.png" "$a"
  done

  # The main menu once in the real SDL window, to be compared with menu.png.
  if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    start_xvfb
    cp -r "$work/demo" "$work/sdl-game"
    mkdir -m 700 "$work/xdg"
    (cd "$work/sdl-game" && XDG_RUNTIME_DIR=$work/xdg exec timeout 60 "$(linux_program rosterdesk)" >"$work/sdl.log" 2>&1) &
    started+=($!)
    sdl_pid=$!
    if wait_until 30 has_sdl_window; then
      sleep 1
      import -window "$(sdl_window_id)" "$work/linux-window.png"
      keep "$work/linux-window.png" linux-window
      if [ "$(compare -metric AE "$work/linux-window.png" "$work/linux/menu.png" null: 2>&1 || true)" = 0 ]; then
        say "linux-window.png: the SDL window shows exactly what the scripted runner drew"
      else
        say "linux-window.png differs from menu.png"
      fi
    else
      say "no SDL window appeared"; cat "$work/sdl.log"
    fi
    kill "$sdl_pid" 2>/dev/null || true
    wait "$sdl_pid" 2>/dev/null || true
  else
    say "Xvfb or xdotool missing: no linux-window.png"
  fi
fi

# ---------------------------------------------------------------- Windows pictures

[ "$which_shots" != linux ] || exit 0

exe=${ROSTER_WINDOWS_PROGRAM:-dist/windows-x86_64/rosterdesk.exe}
if [ ! -f "$exe" ]; then
  say "$exe is missing: building it with tools/windows-build.sh"
  tools/windows-build.sh
fi
# shellcheck source=tools/wine-prefix.sh
. "$root/tools/wine-prefix.sh"
case $(pe_machine "$exe") in
  x86_64) wine_loader=/usr/lib/wine/wine64 wine_arch=win64 ;;
  i686) wine_loader=/usr/lib/wine/wine wine_arch=win32 ;;
  *) say "$exe is not a Windows program"; exit 1 ;;
esac
[ -x "$wine_loader" ] || { say "$wine_loader is missing (ROSTER_WINDOWS=1 tools/install-deps.sh)"; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { say "$tool is missing (ROSTER_WINDOWS=1 tools/install-deps.sh)"; exit 1; }
done
wine_server=/usr/lib/wine/wineserver
[ -x "$wine_server" ] || wine_server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# A copy: dist/ may be rebuilt while the pictures are taken.
cp "$exe" "$work/rosterdesk.exe"

say "Windows pictures ($exe under Wine); preparing a Wine prefix"
export WINEPREFIX=$work/prefix WINEARCH=$wine_arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A Western system code page, as most users' Windows has.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
[ -n "${DISPLAY:-}" ] || start_xvfb
timeout 180 "$wine_loader" wineboot -i >/dev/null 2>&1 || { say "wineboot failed"; exit 1; }
link_japanese_fonts "$wine_loader" "$work" || say "the font links could not be set"

cp -r "$work/demo" "$work/windows-game"
(cd "$work/windows-game" && exec timeout 300 "$wine_loader" "$work/rosterdesk.exe" >/dev/null 2>&1) &
started+=($!)
wait_until 60 has_window "エディタ" || { say "no window \"エディタ\""; exit 1; }
window=$(window_id "エディタ")
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" != 640 ] || [ "$HEIGHT" != 480 ]; then say "the window is ${WIDTH}x$HEIGHT, not 640x480"; exit 1; fi
origin_x=$X origin_y=$Y
sleep 1
for step in "${tour[@]}"; do
  read -r what a b <<<"$step"
  case $what in
    click | rclick)
      button=1
      [ "$what" = click ] || button=3
      xdotool mousemove $((origin_x + a)) $((origin_y + b))
      sleep 0.3
      xdotool mousedown $button
      sleep 0.3
      xdotool mouseup $button
      sleep 0.7 ;;
    hover)
      xdotool mousemove $((origin_x + a)) $((origin_y + b))
      sleep 0.7 ;;
    shot)
      import -window "$window" "$work/windows-$a.png"
      keep "$work/windows-$a.png" "windows-$a" ;;
  esac
done
# How far the two programs' pictures differ (the text is drawn by two font
# renderers, so some pixels always do).
if [ -d "$work/linux" ]; then
  for step in "${tour[@]}"; do
    read -r what a _ <<<"$step"
    [ "$what" = shot ] || continue
    differing=$(compare -metric AE "$work/linux/$a.png" "$work/windows-$a.png" null: 2>&1 || true)
    say "windows-$a.png: $differing of 307200 pixels differ from $a.png"
  done
fi
# The program is stopped with the Wine server at the end.

say "done: the pictures are in $out"
