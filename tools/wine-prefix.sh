# shellcheck shell=bash
# Sourced by tools/wine-check.sh and tools/wine-run.sh: what both need to run
# the Windows programs under Wine.

# The machine a Windows program is made for (i686, x86_64 or unknown): the
# 16-bit field after the "PE" signature, whose offset the DOS header holds at
# 0x3c.
pe_machine() {
  local pe_offset
  pe_offset=$(od -An -tu4 -j 60 -N 4 "$1" | tr -d ' ')
  [ -n "$pe_offset" ] || { echo unknown; return; }
  case $(od -An -tx2 -j $((pe_offset + 4)) -N 2 "$1" | tr -d ' ') in
    014c) echo i686 ;;
    8664) echo x86_64 ;;
    *) echo unknown ;;
  esac
}

# link_japanese_fonts LOADER FOLDER: makes the Japanese text of the programs
# legible in the Wine prefix WINEPREFIX. The Japanese fonts of Windows are not
# there; the IPA fonts stand in for them, as "ＭＳ ゴシック" does on Windows
# (7 pixels per byte at height 14), the dialog font links to them, and so does
# Tahoma, the font of message boxes, which otherwise shows Japanese as empty
# boxes. FOLDER holds the registry file meanwhile. Returns regedit's status.
link_japanese_fonts() {
  local loader=$1 reg=$2/fonts.reg
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"ＭＳ ゴシック"="IPAGothic"' '"MS UI Gothic"="IPAPGothic"' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
    '"Tahoma"=hex(7):69,00,70,00,61,00,67,00,2e,00,74,00,74,00,66,00,2c,00,49,00,50,00,41,00,47,00,6f,00,74,00,68,00,69,00,63,00,00,00,00,00' \
    | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  timeout 60 "$loader" regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1
}
