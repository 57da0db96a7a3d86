#!/usr/bin/env bash
# Builds the Windows programs (rosterdesk.exe, rosterpatch.exe and every other
# program CMake marks with roster_program, listed in the build's release.txt)
# with mingw-w64, statically linked (they need only DLLs every Windows has),
# for 32-bit Windows (the release) and 64-bit Windows, and puts them into
# dist/windows-i686/ and dist/windows-x86_64/, ready to be copied into a game
# folder. Installs the cross compilers, Wine and the guide's HTML maker first
# where they are missing.
#
# Usage: tools/windows-build.sh [--package] [--check]
#   --package makes the players' package dist/rosterdesk-VERSION-windows.zip:
#             the 32-bit programs, the guide (docs/README.ja.md as one HTML
#             file with its pictures inside), the licence and the change log;
#             then checks what it holds (tools/package-check.sh)
#   --check   also runs tools/wine-check.sh: the 32-bit programs in a 32-bit
#             Wine prefix where this machine runs 32-bit code
#             (tools/runs-32bit.sh), and the 64-bit ones. With --package the
#             programs are those unpacked from a package into a demo game
#             folder: the 32-bit ones from the players' package, the 64-bit
#             ones from a package of the same make-up kept for the check only
#             (dist/check/)
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
package=0
for argument in "$@"; do
  case $argument in
    --check) check=1 ;;
    --package) package=1 ;;
    *) echo "usage: tools/windows-build.sh [--package] [--check]" >&2; exit 2 ;;
  esac
done

ROSTER_WINDOWS=1 tools/install-deps.sh

for arch in i686 x86_64; do
  preset=windows-$arch
  echo "windows-build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j2
  out=dist/windows-$arch
  rm -rf "$out"
  mkdir -p "$out"
  # release.txt: "version X.Y.Z", then "program NAME PATH" per program.
  while read -r kind program built; do
    [ "$kind" = program ] || continue
    [ -f "$built" ] || { echo "windows-build: $program.exe was not built" >&2; exit 1; }
    "$arch-w64-mingw32-strip" -o "$out/$program.exe" "$built"
    # Only system DLLs imported; the manifest and version resource present.
    tools/package-check.sh --program "$arch" "$out/$program.exe" >/dev/null
  done <"build/$preset/release.txt"
  ls -l "$out"
done
version=$(sed -n 's/^version //p' build/windows-i686/release.txt)

# The guide as one HTML file holding its pictures, made from docs/README.ja.md
# as GitHub shows it (headings get the same link names).
make_guide() {  # OUT
  local embed=(--self-contained)
  if pandoc --help | grep -q -- --embed-resources; then embed=(--embed-resources --standalone); fi
  pandoc --quiet -f gfm -t html5 --standalone "${embed[@]}" --resource-path=docs \
    --metadata lang=ja --metadata pagetitle="rosterdesk $version 利用ガイド" \
    -o "$1" docs/README.ja.md
}

# make_package ARCH ZIP: the programs of dist/windows-ARCH, the guide, the
# licence and the change log (with Windows line ends, for Notepad), in a zip
# without folders whose entries carry the time of the last commit.
make_package() {
  local arch=$1 zip=$PWD/$2 stage stamp
  stage=$(mktemp -d dist/package.XXXXXX)
  cp "dist/windows-$arch/"*.exe "$stage/"
  cp dist/guide.html "$stage/README.html"
  sed 's/\r*$/\r/' LICENSE >"$stage/LICENSE.txt"
  sed 's/\r*$/\r/' CHANGELOG.md >"$stage/CHANGELOG.txt"
  stamp=$(TZ=UTC git log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M:%S' 2>/dev/null || date -u '+%Y-%m-%d %H:%M:%S')
  rm -f "$zip"
  mkdir -p "$(dirname "$zip")"
  (cd "$stage" && TZ=UTC cmake -E tar cf "$zip" --format=zip --mtime="$stamp UTC" -- *)
  rm -rf "$stage"
  echo "windows-build: made $2"
}

release_zip=dist/rosterdesk-$version-windows.zip
if [ "$package" = 1 ]; then
  make_guide dist/guide.html
  make_package i686 "$release_zip"
  tools/package-check.sh "$release_zip" i686
fi

if [ "$check" = 1 ]; then
  checked=(x86_64)
  if tools/runs-32bit.sh; then
    checked=(i686 x86_64)
  else
    echo "windows-build: this machine does not run 32-bit programs; only the 64-bit programs are checked"
  fi
  if [ "$package" = 1 ]; then
    # A demo game folder per architecture with a package unpacked into it,
    # as a player puts the programs into the game folder.
    linux_build=${ROSTER_LINUX_BUILD:-build/default}
    [ "$linux_build" != build/default ] || cmake --preset default >/dev/null
    cmake --build "$linux_build" -j2 --target rosterdemo-gen >/dev/null
    demo_gen=$(find "$linux_build" -name rosterdemo-gen -type f -perm -u+x | head -n 1)
  fi
  failed=()
  for arch in "${checked[@]}"; do
    started=$SECONDS
    programs=dist/windows-$arch
    if [ "$package" = 1 ]; then
      zip=$release_zip
      if [ "$arch" != i686 ]; then
        zip=dist/check/rosterdesk-$version-windows-$arch.zip
        make_package "$arch" "$zip"
        tools/package-check.sh "$zip" "$arch"
      fi
      programs=dist/check/demo-$arch
      rm -rf "$programs"
      "$demo_gen" "$programs" 7 >/dev/null
      zip=$(realpath "$zip")
      (cd "$programs" && cmake -E tar xf "$zip")
    fi
    tools/wine-check.sh "build/windows-$arch" "$programs" || failed+=("$arch")
    echo "windows-build: Wine check of the $arch programs took $((SECONDS - started)) s"
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "windows-build: the Wine check failed for: ${failed[*]}" >&2
    exit 1
  fi
fi
