#!/usr/bin/env bash
# Runs a Windows program of this project under Wine, in the current folder
# (the game folder), with Japanese text that can be read.
#
# Usage: path/to/repo/tools/wine-run.sh [PROGRAM [ARGUMENTS...]]
#        PROGRAM: a .exe file, or just rosterdesk / rosterpatch (with or
#        without .exe) for the one in the repository's dist/ folder.
#        Default: rosterdesk; the 32-bit one (dist/windows-i686) where the
#        32-bit Wine is installed and this machine runs 32-bit code, else the
#        64-bit one (dist/windows-x86_64). tools/windows-build.sh makes both.
#        WINEPREFIX: the Wine prefix to use; default
#        ~/.local/share/rosterdesk-wine/win32 for 32-bit programs and .../win64
#        for 64-bit ones (a prefix is made for one architecture).
#
# A plain Wine prefix has no Japanese fonts: the message boxes then show their
# Japanese as empty boxes. The first run in a prefix makes it (when it does
# not exist yet) and links the Windows font names to the IPA fonts, as
# tools/wine-check.sh does; later runs go straight to the program.
#
# Japanese input: Wine reaches the desktop's input method (IBus, Fcitx, ...)
# through XIM, which needs XMODIFIERS naming it and a Japanese locale. When
# XMODIFIERS is not set, the script names the input method it finds (from
# GTK_IM_MODULE, QT_IM_MODULE or INPUT_METHOD, else a running ibus-daemon or
# fcitx), and it runs the program in the ja_JP.UTF-8 locale where that is
# installed (package locales). WINE_RUN_KEEP_LOCALE=1 keeps the caller's
# locale as it is.
# Needs wine64 (and wine32:i386 for the 32-bit programs) and the IPA fonts
# (fonts-ipafont-gothic): ROSTER_WINDOWS=1 tools/install-deps.sh.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
. "$repo/tools/wine-prefix.sh"

say() { echo "wine-run: $*" >&2; }

# Whether the 32-bit programs can run here: Wine's 32-bit loader is installed
# and the machine runs 32-bit code.
runs_32bit_wine() { [ -x /usr/lib/wine/wine ] && "$repo/tools/runs-32bit.sh"; }

default_arch() { if runs_32bit_wine; then echo i686; else echo x86_64; fi; }

program=${1:-rosterdesk}
[ $# -eq 0 ] || shift
if [ ! -f "$program" ]; then
  case ${program%.exe} in
    rosterdesk | rosterpatch)
      program=$repo/dist/windows-$(default_arch)/${program%.exe}.exe
      [ -f "$program" ] || { say "$program is missing; make it with tools/windows-build.sh"; exit 1; } ;;
    *) say "no such program: $program"; exit 1 ;;
  esac
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

arch=$(pe_machine "$program")
case $arch in
  i686) loader=/usr/lib/wine/wine wine_arch=win32 needs="wine32:i386" ;;
  x86_64) loader=/usr/lib/wine/wine64 wine_arch=win64 needs="wine64" ;;
  *) say "$program is not a 32-bit or 64-bit Windows program"; exit 1 ;;
esac
[ -x "$loader" ] || { say "$loader is missing: install $needs (ROSTER_WINDOWS=1 tools/install-deps.sh)"; exit 1; }
if [ "$arch" = i686 ] && ! "$repo/tools/runs-32bit.sh"; then
  say "this machine does not run 32-bit programs; use the 64-bit one in dist/windows-x86_64"
  exit 1
fi
# The font list is read whole first: grep -q would stop reading at the first
# match, and under pipefail the writer's broken pipe would count as "missing".
fonts=$(fc-list : family 2>/dev/null || true)
case $fonts in
  *IPAGothic*) ;;
  *) say "the IPA fonts are missing, so Japanese will not show: install fonts-ipafont-gothic" ;;
esac

export WINEPREFIX=${WINEPREFIX:-$HOME/.local/share/rosterdesk-wine/$wine_arch}
export WINEDEBUG=${WINEDEBUG:--all}
# No prompts to install Wine's .NET and HTML engines, which the programs never use.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# The architecture an existing prefix was made for, from its registry; empty
# when the registry is not there (yet): Wine writes it some time after the
# prefix is made, and it must not end the script then.
prefix_arch() {
  [ -f "$WINEPREFIX/system.reg" ] || return 0
  sed -n 's/^#arch=//p' "$WINEPREFIX/system.reg" | head -n 1 | tr -d '\r' || true
}

if [ "$(prefix_arch)" = win32 ] && [ "$arch" = x86_64 ]; then
  say "$WINEPREFIX is a 32-bit prefix, which cannot run the 64-bit $program; choose another WINEPREFIX"
  exit 1
fi

fonts_done=$WINEPREFIX/.rosterdesk-fonts
if [ ! -f "$fonts_done" ]; then
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "making the Wine prefix $WINEPREFIX ($wine_arch); this takes a minute once"
    mkdir -p "$WINEPREFIX"
    WINEARCH=$wine_arch timeout 300 "$loader" wineboot -i >/dev/null 2>&1 ||
      { say "wineboot failed in $WINEPREFIX"; exit 1; }
  fi
  say "linking the Japanese fonts in $WINEPREFIX"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX")
  if link_japanese_fonts "$loader" "$scratch"; then
    touch "$fonts_done"
  else
    say "could not set the font links; Japanese may show as empty boxes"
  fi
  rm -rf "$scratch"
fi

# The desktop's input method for Wine's XIM.
input_method() {
  local name
  for name in "${GTK_IM_MODULE:-}" "${QT_IM_MODULE:-}" "${INPUT_METHOD:-}"; do
    case $name in
      ibus*) echo ibus; return ;;
      fcitx*) echo fcitx; return ;;
      uim*) echo uim; return ;;
      scim*) echo SCIM; return ;;
    esac
  done
  if pgrep -x ibus-daemon >/dev/null 2>&1; then echo ibus
  elif pgrep -x fcitx5 >/dev/null 2>&1 || pgrep -x fcitx >/dev/null 2>&1; then echo fcitx
  fi
}
if [ -z "${XMODIFIERS:-}" ]; then
  im=$(input_method)
  [ -z "$im" ] || export XMODIFIERS="@im=$im"
fi
if [ -n "${XMODIFIERS:-}" ] && [ "${WINE_RUN_KEEP_LOCALE:-0}" != 1 ]; then
  case ${LC_ALL:-${LC_CTYPE:-${LANG:-}}} in
    ja_JP*) ;;
    *)
      locales=$(locale -a 2>/dev/null || true)
      if grep -qix 'ja_JP\.utf-\?8' <<<"$locales"; then
        export LC_ALL=ja_JP.UTF-8
      else
        say "Japanese input needs the ja_JP.UTF-8 locale (package locales); the input method may not work"
      fi ;;
  esac
fi

# Wine refuses a WINEARCH other than the prefix's own (a prefix made just
# now may not have its registry on disk yet).
prefix=$(prefix_arch)
export WINEARCH=${prefix:-$wine_arch}
exec "$loader" "$program" "$@"
