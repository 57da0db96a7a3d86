#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, where
# they are missing. Runs apt-get only when something is missing (needs root).
set -euo pipefail
packages=(build-essential cmake pkg-config git
          libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xdotool imagemagick openbox xclip shellcheck)
if [ "${ROSTER_WINDOWS:-0}" = 1 ]; then
  # pandoc makes the guide's HTML for the Windows package.
  packages+=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 pandoc)
  # The 32-bit Wine for checking the 32-bit programs, where this machine runs
  # 32-bit code (tools/windows-build.sh --check uses it under the same test).
  if "$(dirname "$0")/runs-32bit.sh"; then packages+=(wine32:i386); fi
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  case " ${missing[*]} " in
    *:i386\ *) dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386 ;;
  esac
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
