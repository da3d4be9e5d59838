#!/usr/bin/env bash
# Installs the Debian packages Keyflow needs that this machine lacks.
#   scripts/deps.sh          what building and running need
#   scripts/deps.sh --test   and what the tests need as well
set -euo pipefail

packages=(g++ cmake make qt6-base-dev qt6-multimedia-dev qt6-charts-dev qt6-translations-l10n qt6-qpa-plugins libsqlite3-dev
    fonts-ipafont-gothic edict libmecab-dev mecab-ipadic-utf8)
if [[ "${1:-}" == "--test" ]]; then
    # Noto CJK: the tests also check the windows under the fallback fonts.
    packages+=(xvfb xauth openbox xdotool x11-utils imagemagick clang-format clang-tidy fontconfig fonts-noto-cjk
        desktop-file-utils appstream librsvg2-bin libxcb1-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
