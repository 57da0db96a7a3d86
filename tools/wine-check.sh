#!/usr/bin/env bash
# Checks the Windows programs of one architecture under Wine, on a system whose
# code page is not Japanese, against the Linux build:
#
#   - the Windows host services (host-check.exe): text conversion, game paths,
#     safe file replacement; console lines as CP932 when redirected and as
#     Unicode on a console;
#   - rosterpatch.exe writes the same files and prints the same lines as the
#     Linux rosterpatch, with all files present and with one missing; the
#     console programs print the same --version line and change nothing;
#   - rostertool.exe imports a table exported by the Linux rostertool (UTF-8
#     and Shift-JIS) into the same files, with the same lines;
#   - the window backend (window-smoke.exe): client area, boxes, lines, text,
#     transparent pictures on the screen; message box and text dialog texts in
#     both directions; exit code 0 after a close;
#   - rosterdesk.exe in a demo game folder: the main menu on the screen, "保存"
#     and "シナリオに反映" write the same person and scenario files as the
#     Linux program, exit code 0 after a close.
#
# Usage: tools/wine-check.sh [BUILD_DIR [PROGRAM_DIR]]
#        BUILD_DIR: a Windows build (default build/windows-x86_64), which
#        holds the check programs; PROGRAM_DIR: where rosterdesk.exe and
#        rosterpatch.exe are taken from (default BUILD_DIR)
#        ROSTER_LINUX_BUILD=DIR picks the Linux build (default build/default)
# The architecture is read from the programs' own headers: 32-bit programs
# run with Wine's 32-bit loader in a 32-bit prefix (WINEARCH=win32), so they
# meet the 32-bit system DLLs as on 32-bit Windows; 64-bit ones with wine64.
# Needs: wine64, for 32-bit programs wine32:i386, Xvfb, xdotool, imagemagick
# (tools/install-deps.sh with ROSTER_WINDOWS=1) and the Linux programs
# rosterpatch, rostertool, rosterdemo-gen and rosterdesk-script (built here in
# build/default when missing).
# Everything runs in a temporary folder with a fresh Wine prefix and its own
# X server; what it starts is stopped again at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/windows-x86_64}
programs=${2:-$build}

# ---------------------------------------------------------------- programs

windows_program() {  # NAME FOLDER
  local found
  found=$(find "$root/$2" -name "$1" -type f 2>/dev/null | head -n 1)
  [ -n "$found" ] || { echo "wine-check: $1 not found under $2 (run tools/windows-build.sh)"; exit 1; }
  echo "$found"
}
rosterdesk_exe=$(windows_program rosterdesk.exe "$programs")
rosterpatch_exe=$(windows_program rosterpatch.exe "$programs")
smoke_exe=$(windows_program window-smoke.exe "$build")
host_check_exe=$(windows_program host-check.exe "$build")
poke_exe=$(windows_program win32-poke.exe "$build")

# pe_machine (the programs' architecture) and link_japanese_fonts.
. "$root/tools/wine-prefix.sh"
arch=$(pe_machine "$rosterdesk_exe")
for exe in "$rosterpatch_exe" "$smoke_exe" "$host_check_exe" "$poke_exe"; do
  [ "$(pe_machine "$exe")" = "$arch" ] ||
    { echo "wine-check: $exe is not an $arch program like $rosterdesk_exe"; exit 1; }
done

# ---------------------------------------------------------------- tools

case $arch in
  i686) wine_loader=/usr/lib/wine/wine wine_arch=win32 wine_package=wine32:i386 ;;
  x86_64) wine_loader=/usr/lib/wine/wine64 wine_arch=win64 wine_package=wine64 ;;
  *) echo "wine-check: $rosterdesk_exe is neither a 32-bit nor a 64-bit x86 program"; exit 1 ;;
esac
# The loader named by its architecture only: "wine" on the PATH may be the
# other one.
[ -x "$wine_loader" ] || { echo "wine-check: $wine_loader is missing ($wine_package; tools/install-deps.sh with ROSTER_WINDOWS=1)"; exit 1; }
wine_server=/usr/lib/wine/wineserver
[ -x "$wine_server" ] || wine_server=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
for tool in Xvfb xdotool import iconv od; do
  command -v "$tool" >/dev/null || { echo "wine-check: $tool is missing (tools/install-deps.sh with ROSTER_WINDOWS=1)"; exit 1; }
done
echo "wine-check: $arch programs from $programs, check programs from $build, in a $wine_arch Wine prefix"

# The Linux build to compare with: ROSTER_LINUX_BUILD, by default the one
# tools/run-tests.sh makes.
linux_build=${ROSTER_LINUX_BUILD:-build/default}
linux_programs=(rosterdemo-gen rosterpatch rostertool rosterdesk-script)
linux_program() { find "$root/$linux_build" -name "$1" -type f -perm -u+x 2>/dev/null | head -n 1; }
for program in "${linux_programs[@]}"; do
  if [ -z "$(linux_program "$program")" ]; then
    echo "wine-check: building the Linux programs to compare with ($linux_build)"
    [ "$linux_build" != build/default ] || cmake --preset default >/dev/null
    cmake --build "$linux_build" -j2 --target "${linux_programs[@]}" >/dev/null
    break
  fi
done
demo_gen=$(linux_program rosterdemo-gen)
linux_patch=$(linux_program rosterpatch)
linux_desk=$(linux_program rosterdesk-script)

# ---------------------------------------------------------------- scratch, Wine, X

work=$(mktemp -d "${TMPDIR:-/tmp}/wine-check.XXXXXX")
started=()  # ids of the processes this script started
cleanup() {
  local pid
  WINEPREFIX=$work/prefix timeout 20 "$wine_server" -k 2>/dev/null || true
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX=$work/prefix WINEARCH=$wine_arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A Western locale: Wine's system code page is then 1252, so Japanese text
# only shows correctly if the programs convert it themselves.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DISPLAY

failures=0
pass() { echo "ok    $1"; }
fail() { echo "FAIL  $1"; failures=$((failures + 1)); }
check() {  # check NAME COMMAND...: passes when the command succeeds
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}
# wait_until SECONDS COMMAND...: polls the command every 0.2 s; 1 on time-out.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}
run_wine() { timeout 60 "$wine_loader" "$@"; }
# UTF-16 code points of a UTF-8 text for win32-poke ("4FDD,5B58"), "-" when empty.
code_points() {
  [ -n "$1" ] || { echo -; return; }
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -v -tx1 | tr -d ' \n' | sed 's/..../&,/g; s/,$//'
}
cp932_hex() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n' | tr a-f A-F; }

echo "wine-check: preparing a Wine prefix in $work"
timeout 180 "$wine_loader" wineboot -i >/dev/null 2>&1 || { echo "wine-check: wineboot failed"; exit 1; }
# Only a 64-bit prefix has the folder of the 32-bit system DLLs.
if [ "$wine_arch" = win32 ]; then
  check "Wine prefix is 32-bit" [ ! -e "$WINEPREFIX/drive_c/windows/syswow64" ]
else
  check "Wine prefix is 64-bit" [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]
fi
# The IPA fonts stand in for the Japanese fonts of Windows.
link_japanese_fonts "$wine_loader" "$work" || true

# ---------------------------------------------------------------- host services

mkdir -p "$work/host"
(cd "$work/host" && run_wine "$host_check_exe") >"$work/host.out" 2>&1 || true
sed 's/^/      /' "$work/host.out"
check "host services (host-check.exe)" grep -q ' 0 failure(s)' "$work/host.out"
check "system code page is not Japanese" bash -c "! grep -q 'system code page 932,' '$work/host.out'"

(cd "$work/host" && run_wine "$host_check_exe" console) >"$work/console.out" 2>/dev/null || true
{ cp932_hex "終了"; printf '0D0A'; for ((i = 0; i < 1500; i++)); do printf '82A0'; done; printf '0D0A'; } >"$work/console.expected"
od -An -v -tx1 "$work/console.out" | tr -d ' \n' | tr a-f A-F >"$work/console.got"
check "redirected console lines are CP932" cmp -s "$work/console.expected" "$work/console.got"
if command -v script >/dev/null; then
  (cd "$work/host" && timeout 60 script -qec "'$wine_loader' '$host_check_exe' console" /dev/null) \
    >"$work/tty.out" 2>/dev/null </dev/null || true
  check "console lines on a console are Unicode" grep -q "終了" "$work/tty.out"
fi

# ---------------------------------------------------------------- rosterpatch

"$demo_gen" "$work/demo" 7 >/dev/null
# missing file ("" = none) | what the run must do
patch_cases=("" "defa/data03.dat" "data/data05.dat")
for missing in "${patch_cases[@]}"; do
  label=${missing:-no file missing}
  for side in before linux windows; do
    rm -rf "$work/patch-$side"
    cp -r "$work/demo" "$work/patch-$side"
    [ -z "$missing" ] || rm "$work/patch-$side/$missing"
  done
  set +e
  (cd "$work/patch-linux" && timeout 60 "$linux_patch" >"$work/patch-linux.out")
  linux_code=$?
  (cd "$work/patch-windows" && run_wine "$rosterpatch_exe" >"$work/patch-windows.out" 2>/dev/null)
  windows_code=$?
  set -e
  check "rosterpatch ($label): exit code $windows_code as on Linux" [ "$linux_code" = "$windows_code" ]
  check "rosterpatch ($label): same files as on Linux" diff -r -q -x backup "$work/patch-linux" "$work/patch-windows"
  check "rosterpatch ($label): same lines as on Linux, in CP932" \
    cmp -s "$work/patch-linux.out" <(iconv -f CP932 -t UTF-8 "$work/patch-windows.out" | tr -d '\r')
  if [ -n "$missing" ]; then
    check "rosterpatch ($label): no file changed" diff -r -q "$work/patch-before" "$work/patch-windows"
  else
    check "rosterpatch ($label): the user files were refreshed" \
      bash -c "! cmp -s '$work/patch-before/data/data00.dat' '$work/patch-windows/data/data00.dat'"
  fi
done

# Arguments never start the refresh: help in the Windows form ("/?", where
# the C runtime could take "?" for a wildcard) and a refused argument print
# what the Linux program prints, exit with its code and change no file.
for argument in "/?" "--bogus"; do
  for side in linux windows; do
    rm -rf "$work/args-$side"
    cp -r "$work/demo" "$work/args-$side"
  done
  set +e
  (cd "$work/args-linux" && timeout 60 "$linux_patch" "$argument" >"$work/args-linux.out")
  linux_code=$?
  (cd "$work/args-windows" && run_wine "$rosterpatch_exe" "$argument" >"$work/args-windows.out" 2>/dev/null)
  windows_code=$?
  set -e
  check "rosterpatch $argument: exit code $windows_code as on Linux" [ "$linux_code" = "$windows_code" ]
  check "rosterpatch $argument: same lines as on Linux, in CP932" \
    cmp -s "$work/args-linux.out" <(iconv -f CP932 -t UTF-8 "$work/args-windows.out" | tr -d '\r')
  check "rosterpatch $argument: no file changed" diff -r -q "$work/demo" "$work/args-windows"
done

# The console programs' --version, in a game folder, against the Linux
# programs: the same line, and no file changed.
for program in rosterpatch rostertool; do
  windows_exe=$(find "$root/$programs" -name "$program.exe" -type f 2>/dev/null | head -n 1)
  linux_exe=$(linux_program "$program")
  if [ -z "$windows_exe" ] || [ -z "$linux_exe" ]; then continue; fi
  rm -rf "$work/version"
  cp -r "$work/demo" "$work/version"
  (cd "$work/version" && run_wine "$windows_exe" --version >"$work/version.out" 2>/dev/null) || true
  check "$program --version: the same line as on Linux" \
    cmp -s <(cd "$work/version" && "$linux_exe" --version) <(tr -d '\r' <"$work/version.out")
  check "$program --version: no file changed" diff -r -q "$work/demo" "$work/version"
done

# ---------------------------------------------------------------- rostertool

# A table exported by the Linux program and edited as a spreadsheet would
# (ten 武勇 cells changed), in UTF-8 with its byte-order mark and in
# Shift-JIS: the Windows program imports it into the same files as the Linux
# program, prints the same lines in CP932, and a dry run changes nothing.
rostertool_exe=$(find "$root/$programs" -name rostertool.exe -type f 2>/dev/null | head -n 1)
linux_tool=$(linux_program rostertool)
without_backup_names() { sed 's/[0-9]\{8\}-[0-9]\{6\}\(-[0-9]\{1,2\}\)\{0,1\}/YYYYMMDD-HHMMSS/g'; }
if [ -n "$rostertool_exe" ] && [ -n "$linux_tool" ]; then
  for encoding in utf8 cp932; do
    option=; [ "$encoding" = utf8 ] || option=--cp932
    rm -rf "$work/tool-before" "$work/tool-linux" "$work/tool-windows"
    cp -r "$work/demo" "$work/tool-before"
    (cd "$work/tool-before" && "$linux_tool" export "$work/tool-$encoding.csv" $option >/dev/null)
    awk -F, -v OFS=, 'NR >= 2 && NR <= 11 { $5 = 99 } { print }' "$work/tool-$encoding.csv" >"$work/tool-before/edited.csv"
    cp -r "$work/tool-before" "$work/tool-linux"
    cp -r "$work/tool-before" "$work/tool-windows"
    set +e
    (cd "$work/tool-windows" && run_wine "$rostertool_exe" import edited.csv --dry-run >/dev/null 2>&1)
    dry_code=$?
    set -e
    check "rostertool import --dry-run ($encoding): exit code 0, no file changed" \
      bash -c "[ $dry_code = 0 ] && diff -r -q '$work/tool-before' '$work/tool-windows'"
    set +e
    (cd "$work/tool-linux" && timeout 60 "$linux_tool" import edited.csv >"$work/tool-linux.out")
    linux_code=$?
    (cd "$work/tool-windows" && run_wine "$rostertool_exe" import edited.csv >"$work/tool-windows.out" 2>/dev/null)
    windows_code=$?
    set -e
    check "rostertool import ($encoding): exit code $windows_code as on Linux ($linux_code)" \
      [ "$linux_code" = "$windows_code" ]
    check "rostertool import ($encoding): same person files as on Linux" \
      diff -r -q "$work/tool-linux/data" "$work/tool-windows/data"
    check "rostertool import ($encoding): the edit reached data00.dat" \
      bash -c "! cmp -s '$work/tool-before/data/data00.dat' '$work/tool-windows/data/data00.dat'"
    # Each import names the backup it made, by the time: the names differ.
    check "rostertool import ($encoding): same lines as on Linux, in CP932" \
      cmp -s <(without_backup_names <"$work/tool-linux.out") \
      <(iconv -f CP932 -t UTF-8 "$work/tool-windows.out" | tr -d '\r' | without_backup_names)
  done
fi

# ---------------------------------------------------------------- wine-run.sh

# The player's way to start the programs, on its first run: it makes a fresh
# prefix and must then run the program (the registry is not on disk yet when
# it looks for the prefix's architecture). No X server is needed for
# rosterpatch.
run_prefix=$work/run-prefix
cp -r "$work/demo" "$work/run-folder"
cp -r "$work/demo" "$work/run-linux"
(cd "$work/run-linux" && timeout 60 "$linux_patch" >/dev/null) || true
set +e
(cd "$work/run-folder" && WINEPREFIX=$run_prefix timeout 300 "$root/tools/wine-run.sh" "$rosterpatch_exe" \
  >"$work/run.out" 2>"$work/run.err")
run_code=$?
set -e
sed 's/^/      /' "$work/run.err"
check "wine-run.sh: the first run on a fresh prefix runs rosterpatch (exit code $run_code)" [ "$run_code" = 0 ]
check "wine-run.sh: rosterpatch refreshed the files as on Linux" diff -r -q -x backup "$work/run-linux" "$work/run-folder"
if fc-list : family 2>/dev/null | grep IPAGothic >/dev/null; then
  check "wine-run.sh: no warning that the installed IPA fonts are missing" \
    bash -c "! grep -q 'IPA fonts are missing' '$work/run.err'"
fi
# The input method the desktop names reaches Wine through XMODIFIERS; Wine's
# own command interpreter shows the environment the program would get.
run_cmd=$run_prefix/drive_c/windows/system32/cmd.exe
if [ -f "$run_cmd" ] && [ "$(pe_machine "$run_cmd")" = "$arch" ]; then
  (cd "$work/run-folder" && env -u XMODIFIERS GTK_IM_MODULE=ibus WINEPREFIX="$run_prefix" \
    timeout 120 "$root/tools/wine-run.sh" "$run_cmd" /c set >"$work/run-env.out" 2>"$work/run-env.err") || true
  check "wine-run.sh: XMODIFIERS names the desktop's input method" grep -q '^XMODIFIERS=@im=ibus' "$work/run-env.out"
  if grep -qix 'ja_JP\.utf-\?8' <<<"$(locale -a 2>/dev/null || true)"; then
    check "wine-run.sh: Japanese locale for the input method" grep -q '^LC_ALL=ja_JP' "$work/run-env.out"
  else
    check "wine-run.sh: says that the Japanese locale is missing" grep -q 'ja_JP.UTF-8 locale' "$work/run-env.err"
  fi
fi

# ---------------------------------------------------------------- the X server

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
started+=($!)
wait_until 20 test -s "$work/display" || { echo "wine-check: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
screen_width=1024

# Client-area origin of the window with the title, as "X Y" (without a window
# manager the window's X window is its client area).
client_origin() {
  # The geometry's variables are set by the eval below and kept local.
  # shellcheck disable=SC2034
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  if [ "$WIDTH" != 640 ] || [ "$HEIGHT" != 480 ]; then echo "window $1 is ${WIDTH}x$HEIGHT" >&2; return 1; fi
  echo "$X $Y"
}
screenshot() { import -window root -depth 8 "rgb:$work/shot.rgb"; }
# pixel X Y: "R G B" of a client pixel in the last screenshot.
pixel() {
  od -An -v -tu1 -j $((((origin_y + $2) * screen_width + origin_x + $1) * 3)) -N 3 "$work/shot.rgb" | xargs
}
# ink X Y W H: how many client pixels of the box are not the background colour.
ink() {
  local row
  for ((row = $2; row < $2 + $4; row++)); do
    od -An -v -tu1 -j $((((origin_y + row) * screen_width + origin_x + $1) * 3)) -N $(($3 * 3)) "$work/shot.rgb"
  done | awk '{ for (i = 1; i <= NF; i++) v[n++] = $i }
              END { c = 0; for (i = 0; i < n; i += 3) if (v[i] != 208 || v[i+1] != 202 || v[i+2] != 192) c++; print c }'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
ink_at_least() { [ "$(ink "$1" "$2" "$3" "$4")" -ge "$5" ]; }
# Starts a Windows program in the background in a folder; its exit code goes
# to the file named.
start_windows_program() {  # FOLDER EXIT_FILE PROGRAM
  (cd "$1" && { timeout 120 "$wine_loader" "$3" >/dev/null 2>&1; echo $? >"$2"; }) &
  started+=($!)
}
poke() { run_wine "$poke_exe" "$@" >/dev/null 2>&1; }
# A message box answered by win32-poke stays on the screen a moment (here up
# to about 2 s), and the main window takes no click until it is gone.
no_message_box() { ! xdotool search --onlyvisible --name '^確認$' >/dev/null 2>&1; }
click() {  # click X Y: press long enough to be seen by a frame, then release
  xdotool mousemove $((origin_x + $1)) $((origin_y + $2))
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
}

# ---------------------------------------------------------------- window backend

smoke=$work/smoke
mkdir -p "$smoke"
start_windows_program "$smoke" "$work/smoke.exit" "$smoke_exe"
if wait_until 60 grep -q '^drawn' "$smoke/window-smoke.txt" 2>/dev/null &&
   wait_until 10 client_origin "窓の試験" >/dev/null; then
  read -r origin_x origin_y < <(client_origin "窓の試験")
  pass "window smoke: window up, title found in Japanese"
  check "window smoke: client area 640x480" grep -q '^client 640 480$' "$smoke/window-smoke.txt"
  check "window smoke: picture loaded at its size" grep -q '^picture 32 32$' "$smoke/window-smoke.txt"
  sleep 0.5
  screenshot
  # client x, y | colour | what it shows
  pixel_cases=(
    "5 5|208 202 192|background box"
    "0 0|255 0 0|box border in the pen of the last line"
    "639 479|255 0 0|box border reaches the last column and row"
    "30 47|0 0 200|blue box"
    "100 200|255 0 0|line"
    "200 200|208 202 192|line without its end point"
    "410 45|0 0 200|copied box"
    "324 124|0 200 0|picture inside, enlarged"
    "302 102|208 202 192|picture's black frame left out"
    "345 145|208 202 192|picture's black frame left out at the far corner"
  )
  for entry in "${pixel_cases[@]}"; do
    IFS='|' read -r at colour what <<<"$entry"
    read -r x y <<<"$at"
    check "window smoke: $what ($at is $colour)" pixel_is "$x" "$y" "$colour"
  done
  check "window smoke: large text drawn" ink_at_least 20 100 60 14 30
  check "window smoke: small text drawn" ink_at_least 20 130 60 10 10
  check "window smoke: no text beyond 7 pixels per byte" [ "$(ink 77 100 40 14)" = 0 ]

  touch "$smoke/go-messagebox"
  check "window smoke: message box shows its Japanese text" poke messagebox "$(code_points "保存しますか？")" yes
  check "window smoke: message box answers Yes" wait_until 20 grep -q '^answer 6$' "$smoke/window-smoke.txt"

  # typed text (UTF-8) | button | the line the program writes
  dialog_cases=(
    "abcdefghijklmn|ok|dialog 1 $(cp932_hex abcdefghijk)"
    "あいうえおか|ok|dialog 1 $(cp932_hex あいうえお)"
    "|ok|dialog 1 "
    "€a～|ok|dialog 1 $(cp932_hex '?a～')"
    "あいう|cancel|dialog 2 $(cp932_hex "$(printf 'x%.0s' {1..31})")"  # buffer untouched
  )
  for entry in "${dialog_cases[@]}"; do
    IFS='|' read -r typed button expected <<<"$entry"
    lines=$(wc -l <"$smoke/window-smoke.txt")
    touch "$smoke/go-dialog"
    if poke dialog "$(code_points "$typed")" "$button" &&
       wait_until 20 bash -c "[ \$(wc -l <'$smoke/window-smoke.txt') -gt $lines ]"; then
      got=$(tail -n 1 "$smoke/window-smoke.txt")
      check "window smoke: dialog \"$typed\" $button gives \"${expected#dialog }\"" [ "$got" = "$expected" ]
    else
      fail "window smoke: dialog \"$typed\" $button: no dialog or no answer"
    fi
  done

  poke close || true
  wait_until 30 test -s "$work/smoke.exit" || true
  check "window smoke: ends with exit code 0 after a close" [ "$(cat "$work/smoke.exit" 2>/dev/null)" = 0 ]
else
  fail "window smoke: no window"
fi

# ---------------------------------------------------------------- rosterdesk

desk=$work/desk
cp -r "$work/demo" "$desk"
# The pointer stays outside the window: the first frame must come without it
# (the window is placed at 100, 100).
xdotool mousemove $((screen_width - 1)) 767
start_windows_program "$desk" "$work/desk.exit" "$rosterdesk_exe"
if wait_until 60 client_origin "エディタ" >/dev/null; then
  read -r origin_x origin_y < <(client_origin "エディタ")
  pass "rosterdesk: window \"エディタ\" up, 640x480"
  menu_drawn() { screenshot && pixel_is 300 300 "208 202 192"; }
  check "rosterdesk: the first frame comes with the pointer outside the window" wait_until 15 menu_drawn
  screenshot
  check "rosterdesk: menu background" pixel_is 300 300 "208 202 192"
  check "rosterdesk: menu background at the right and bottom edges" pixel_is 638 478 "208 202 192"
  check "rosterdesk: title text" ink_at_least 10 10 70 13 15
  for y in 40 70 100 130; do
    check "rosterdesk: button text at 20, $y" ink_at_least 20 "$y" 28 13 15
    check "rosterdesk: button underline at 20, $((y + 13))" pixel_is 22 $((y + 13)) "50 50 50"
  done

  # "保存" with Yes writes the person files, then "シナリオに反映" with Yes
  # carries the persons into the scenario files; the Linux program does the
  # same on the same folder, and the files must come out the same.
  click 25 105
  check "rosterdesk: save asks in Japanese" poke messagebox "$(code_points "セーブしますか？")" yes
  check "rosterdesk: save reports in Japanese" poke messagebox "$(code_points "セーブしました")" ok
  wait_until 20 no_message_box || true
  click 25 135
  check "rosterdesk: scenario asks in Japanese" \
    poke messagebox "$(code_points "変更内容を既存のシナリオに反映してもよろしいですか？")" yes
  check "rosterdesk: scenario reports in Japanese" poke messagebox "$(code_points "完了")" ok
  wait_until 20 no_message_box || true
  poke close || true
  wait_until 30 test -s "$work/desk.exit" || true
  check "rosterdesk: ends with exit code 0 after a close" [ "$(cat "$work/desk.exit" 2>/dev/null)" = 0 ]

  cp -r "$work/demo" "$work/desk-linux"
  printf '%s\n' "answer yes" "answer ok" "move 25 105" "down lbutton" "frames 2" "up lbutton" "frames 2" \
    "answer yes" "answer ok" "move 25 135" "down lbutton" "frames 2" "up lbutton" "frames 2" "close" \
    >"$work/save.script"
  (cd "$work/desk-linux" && timeout 60 "$linux_desk" --log "$work/save.log" "$work/save.script" >/dev/null 2>&1) || true
  if grep -q "セーブしました" "$work/save.log" 2>/dev/null && grep -q "完了" "$work/save.log"; then
    check "rosterdesk: saved files are those of the Linux program" diff -r -q -x backup "$work/desk-linux" "$desk"
  else
    fail "rosterdesk: the Linux program did not save and apply (rosterdesk-script)"
  fi
  check "rosterdesk: the person files were written" \
    bash -c "! cmp -s '$work/demo/data/data00.dat' '$desk/data/data00.dat'"
  check "rosterdesk: the scenario files were written" \
    bash -c "! cmp -s '$work/demo/sdata/sdata1/sdata00.dat' '$desk/sdata/sdata1/sdata00.dat'"
else
  fail "rosterdesk: no window \"エディタ\""
fi

# ---------------------------------------------------------------- backups

# The save and the application above each backed up the files they replaced,
# as they were (the demo's), in a folder of their own under backup\ with
# backup.txt naming the operation; rostertool.exe lists them and restores the
# save's backup as a set, after backing up what it replaces.
backup_of() {  # FOLDER OPERATION: the backup folder whose backup.txt names OPERATION
  grep -lx "operation $2" "$1"/backup/*/backup.txt 2>/dev/null | head -n 1 | xargs -r dirname
}
rostertool_exe=$(find "$root/$programs" -name rostertool.exe -type f 2>/dev/null | head -n 1)
desk=$work/desk
saved=$(backup_of "$desk" save)
applied=$(backup_of "$desk" apply)
if [ -n "$saved" ] && [ -n "$applied" ]; then
  pass "backups: the save and the application each made a backup"
  check "backups: the save's backup holds the person files as they were" diff -r -q "$work/demo/data" "$saved/data" \
    -x 'data0[6-9].dat' -x 'data1[0-9].dat'
  check "backups: the application's backup holds the scenario files as they were" \
    diff -r -q "$work/demo/sdata" "$applied/sdata"
  check "backups: backup.txt names rosterdesk" grep -q '^program rosterdesk' "$saved/backup.txt"
  if [ -n "$rostertool_exe" ]; then
    (cd "$desk" && run_wine "$rostertool_exe" backups >"$work/backups.out" 2>/dev/null) || true
    check "rostertool backups: lists the save's backup" grep -qaF "$(basename "$saved")" "$work/backups.out"
    set +e
    (cd "$desk" && run_wine "$rostertool_exe" restore "$(basename "$saved")" >"$work/restore.out" 2>/dev/null)
    restore_code=$?
    set -e
    check "rostertool restore: exit code 0 (got $restore_code)" [ "$restore_code" = 0 ]
    for n in 0 1 2 3 4 5; do
      check "rostertool restore: data0$n.dat is the demo's again" cmp -s "$work/demo/data/data0$n.dat" "$desk/data/data0$n.dat"
    done
    check "rostertool restore: the files it replaced were backed up first" test -n "$(backup_of "$desk" restore)"
    set +e
    (cd "$desk" && run_wine "$rostertool_exe" restore 20000101-000000 >/dev/null 2>&1)
    missing_code=$?
    set -e
    check "rostertool restore: a backup that is not there is refused (exit code 1)" [ "$missing_code" = 1 ]
  else
    fail "rostertool backups: rostertool.exe was not built"
  fi
else
  fail "backups: no backup of the save and of the application in $desk/backup"
fi

# ---------------------------------------------------------------- name dialog

# 人物作成, then 姓: the dialog's field has the keyboard at once, so what is
# typed right after it opens is in it, and Enter keeps it; the field takes 11
# bytes. 保存 then writes the surname.
desk=$work/desk-name
cp -r "$work/demo" "$desk"
start_windows_program "$desk" "$work/desk-name.exit" "$rosterdesk_exe"
dialog_up() { xdotool search --onlyvisible --name '^入力$' >/dev/null 2>&1; }
if wait_until 60 client_origin "エディタ" >/dev/null; then
  read -r origin_x origin_y < <(client_origin "エディタ")
  click 25 76
  sleep 1
  click 15 16
  if wait_until 20 dialog_up; then
    # The keys go to the window under the pointer where no window manager
    # gives the focus: the pointer rests on the dialog's caption.
    read -r dialog_id < <(xdotool search --onlyvisible --name '^入力$')
    eval "$(xdotool getwindowgeometry --shell "$dialog_id")"
    xdotool mousemove $((X + 40)) $((Y + 5))
    sleep 0.5
    xdotool type --delay 50 "Wine0123456789"
    xdotool key Return
    check "rosterdesk: Enter closes the name dialog" wait_until 20 bash -c "! xdotool search --onlyvisible --name '^入力\$' >/dev/null 2>&1"
    # A right click on no item leaves the editor.
    xdotool mousemove $((origin_x + 620)) $((origin_y + 470))
    sleep 0.3
    xdotool mousedown 3
    sleep 0.3
    xdotool mouseup 3
    sleep 1
    # The typed name is not saved yet: closing asks first, and No keeps the
    # program running where it was.
    poke close || true
    check "rosterdesk: closing with unsaved changes asks in Japanese" \
      poke messagebox "$(code_points "保存せずに終了しますか？")" no
    wait_until 20 no_message_box || true
    sleep 1
    check "rosterdesk: No to the close question keeps the program running" \
      bash -c "! test -s '$work/desk-name.exit'"
    click 25 105
    check "rosterdesk: save asks (name dialog run)" poke messagebox "$(code_points "セーブしますか？")" yes
    check "rosterdesk: save reports (name dialog run)" poke messagebox "$(code_points "セーブしました")" ok
    check "rosterdesk: the surname typed right after the dialog opened was kept (11 bytes)" \
      grep -qaF "Wine0123456" "$desk"/data/*.dat
    check "rosterdesk: the field took no more than 11 bytes" bash -c "! grep -qaF 'Wine01234567' '$desk'/data/*.dat"
  else
    fail "rosterdesk: 姓 did not open the name dialog"
  fi
  wait_until 20 no_message_box || true
  # Everything is saved: the close ends the program without a question.
  poke close || true
  wait_until 30 test -s "$work/desk-name.exit" || true
  check "rosterdesk: a close after the save ends at once with exit code 0" \
    [ "$(cat "$work/desk-name.exit" 2>/dev/null)" = 0 ]
else
  fail "rosterdesk: no window \"エディタ\" (name dialog run)"
fi

echo "wine-check: $arch: $failures failure(s)"
[ "$failures" = 0 ]
