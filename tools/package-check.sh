#!/usr/bin/env bash
# Checks a Windows program or the players' package without running anything.
#
# Usage: tools/package-check.sh ZIP ARCH
#          the package made by tools/windows-build.sh --package, whose
#          programs are made for ARCH (i686 or x86_64)
#        tools/package-check.sh --program ARCH EXE
#          one built program
#
# A program: made for ARCH; imports only DLLs every Windows has; carries the
# application manifest (run as the invoker, the supported Windows versions,
# Common Controls 6, the DPI setting) and the version resource with the
# release's version, the product name and its own file name.
# A package: file names in plain ASCII and no folders; exactly the programs of
# the build's release.txt, README.html, LICENSE.txt and CHANGELOG.txt; each
# program as above; the licence and the change log with Windows line ends, the
# change log's newest entry being this version; the guide a complete HTML
# document that a browser shows without anything beside it: UTF-8, pictures
# inside the file, links only within the guide or to the web, every link
# within it leading to a heading, and pandoc reading it back to the guide's
# text.
set -euo pipefail
# The files named are taken from where the caller stands.
arguments=()
for argument in "$@"; do
  case $argument in
    *.zip | *.exe) arguments+=("$(realpath "$argument")") ;;
    *) arguments+=("$argument") ;;
  esac
done
set -- "${arguments[@]}"
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=tools/wine-prefix.sh
. tools/wine-prefix.sh  # pe_machine

# The DLLs the programs may import: the system's own.
system_dlls='^(kernel32|user32|gdi32|msimg32|msvcrt)\.dll$'

failures=0
fail() { echo "package-check: $1" >&2; failures=$((failures + 1)); }

release_list() {  # ARCH: the build's release.txt
  local list=$root/build/windows-$1/release.txt
  [ -f "$list" ] || { echo "package-check: $list is missing (run tools/windows-build.sh)" >&2; exit 1; }
  echo "$list"
}

# check_program ARCH EXE VERSION
check_program() {
  local arch=$1 exe=$2 version=$3 name imports foreign resources wanted
  name=$(basename "$exe" .exe)
  [ "$(pe_machine "$exe")" = "$arch" ] || { fail "$name.exe is not an $arch program"; return; }
  imports=$("$arch-w64-mingw32-objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  foreign=$(printf '%s\n' "$imports" | tr '[:upper:]' '[:lower:]' | grep -Ev "$system_dlls" || true)
  [ -z "$foreign" ] || fail "$name.exe needs DLLs that Windows does not have: ${foreign//$'\n'/ }"
  # The resources as resource-compiler text; the manifest's quotes come doubled.
  resources=$("$arch-w64-mingw32-windres" -J coff -O rc -i "$exe" 2>&1) ||
    { fail "$name.exe: its resources cannot be read"; return; }
  local IFS=$'\n'
  for wanted in \
      'requestedExecutionLevel level=""asInvoker""' \
      'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' \
      'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' \
      '<dpiAware ' \
      "FILEVERSION ${version//./, }, 0" \
      "VALUE \"FileVersion\", \"$version\"" \
      "VALUE \"ProductVersion\", \"$version\"" \
      'VALUE "ProductName", "rosterdesk"' \
      "VALUE \"OriginalFilename\", \"$name.exe\"" \
      'VALUE "FileDescription", L"'; do
    grep -qF -- "$wanted" <<<"$resources" || fail "$name.exe: no $wanted in its resources"
  done
}

check_guide() {  # HTML
  local html=$1 link
  grep -qi '<meta charset="utf-8"' "$html" || fail "README.html: not marked as UTF-8"
  grep -q '<html[^>]*lang="ja"' "$html" || fail "README.html: not marked as Japanese"
  grep -q '</html>' "$html" || fail "README.html: not a complete document"
  grep -q '<img' "$html" || fail "README.html: has no pictures"
  if grep -o '<img[^>]*src="[^"]*' "$html" | grep -v 'src="data:image/' | grep -q .; then
    fail "README.html: pictures outside the file: $(grep -o '<img[^>]*src="[^"]*' "$html" | grep -v 'src="data:' | head -n 3)"
  fi
  while read -r link; do
    case $link in
      '#'*) grep -qF "id=\"${link#\#}\"" "$html" || fail "README.html: link $link leads nowhere" ;;
      http://* | https://* | mailto:*) ;;
      *) fail "README.html: link $link needs a file beside the guide" ;;
    esac
  done < <(grep -o 'href="[^"]*"' "$html" | sed 's/^href="//; s/"$//' | sort -u)
  # The guide's first heading, read back from the HTML by pandoc.
  local heading
  heading=$(sed -n 's/^# //p' "$root/docs/README.ja.md" | head -n 1)
  pandoc -f html -t plain "$html" 2>/dev/null | grep -qF "$heading" ||
    fail "README.html: pandoc does not read the guide's first heading \"$heading\" from it"
}

# check_package ZIP ARCH
check_package() {
  local zip=$1 arch=$2 list version unpacked names expected name
  list=$(release_list "$arch")
  version=$(sed -n 's/^version //p' "$list")
  case $(basename "$zip") in
    rosterdesk-"$version"-windows*.zip) ;;
    *) fail "$zip is not named after version $version" ;;
  esac
  names=$(cmake -E tar tf "$zip" | sort)
  expected=$({ sed -n 's/^program \([^ ]*\) .*/\1.exe/p' "$list"; printf '%s\n' README.html LICENSE.txt CHANGELOG.txt; } | sort)
  [ "$names" = "$expected" ] ||
    fail "$zip holds ${names//$'\n'/ }, not ${expected//$'\n'/ }"
  while read -r name; do
    [[ $name =~ ^[A-Za-z0-9][A-Za-z0-9._-]*$ ]] || fail "$zip: \"$name\" is not a plain ASCII file name"
  done <<<"$names"

  unpacked=$(mktemp -d "${TMPDIR:-/tmp}/package-check.XXXXXX")
  trap 'rm -rf "$unpacked"' RETURN
  (cd "$unpacked" && cmake -E tar xf "$zip") || { fail "$zip cannot be unpacked"; return; }
  for name in $names; do
    case $name in
      *.exe) check_program "$arch" "$unpacked/$name" "$version" ;;
    esac
  done
  for name in LICENSE.txt CHANGELOG.txt; do
    [ -f "$unpacked/$name" ] || continue
    if grep -qv $'\r$' "$unpacked/$name"; then fail "$name: a line without a Windows line end"; fi
  done
  if [ -f "$unpacked/LICENSE.txt" ]; then
    head -n 1 "$unpacked/LICENSE.txt" | grep -q '^MIT License' || fail "LICENSE.txt is not the MIT License"
  fi
  if [ -f "$unpacked/CHANGELOG.txt" ]; then
    [ "$(grep -m 1 '^## ' "$unpacked/CHANGELOG.txt" | tr -d '\r')" = "## $version" ] ||
      fail "CHANGELOG.txt: the newest entry is not $version"
  fi
  [ ! -f "$unpacked/README.html" ] || check_guide "$unpacked/README.html"
}

case ${1:-} in
  --program)
    [ $# = 3 ] || { echo "usage: tools/package-check.sh --program ARCH EXE" >&2; exit 2; }
    version=$(sed -n 's/^version //p' "$(release_list "$2")")
    checked=$3
    check_program "$2" "$3" "$version"
    ;;
  *)
    [ $# = 2 ] || { echo "usage: tools/package-check.sh ZIP ARCH | --program ARCH EXE" >&2; exit 2; }
    checked=$1
    check_package "$1" "$2"
    ;;
esac
if [ "$failures" != 0 ]; then
  echo "package-check: $checked: $failures failure(s)" >&2
  exit 1
fi
echo "package-check: $checked: ok"
