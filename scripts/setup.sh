#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

# The program alone; --tests adds the tests, benchmarks and fuzzers.
# qt6-tools-dev, qt6-tools-dev-tools and qt6-l10n-tools: lupdate and lrelease for the windows' English texts.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins fonts-dejavu-core libgl-dev libdeflate-dev
          libcairo2-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools)
[ "${1:-}" = "--tests" ] && packages+=(libgtest-dev libbenchmark-dev libmuparser-dev xvfb xdotool x11-utils x11-apps xclip
                                       imagemagick clang libclang-rt-14-dev poppler-utils librsvg2-bin)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
