#!/usr/bin/env bash
# Puts the installed program's desktop entry, icons and metainfo into the user's XDG data folder,
# so that the desktop's menu shows Keyflow. Running it again replaces the files, never adds more.
#   scripts/register-desktop.sh <installed portable folder>
set -euo pipefail
prefix="$(realpath "$1")"
id=org.keyflow.Keyflow
data="${XDG_DATA_HOME:-$HOME/.local/share}"
share="$prefix/share"

entry="$share/applications/$id.desktop"
if [[ ! -f "$entry" || ! -x "$prefix/bin/keyflow" ]]; then
    echo "register-desktop: no installed Keyflow in $prefix" >&2
    exit 1
fi
install -D -m 644 "$entry" "$data/applications/$id.desktop"
install -D -m 644 "$share/metainfo/$id.metainfo.xml" "$data/metainfo/$id.metainfo.xml"
install -D -m 644 "$share/icons/hicolor/scalable/apps/$id.svg" "$data/icons/hicolor/scalable/apps/$id.svg"
for size in 16 32 48 64 128 256; do
    install -D -m 644 "$share/icons/hicolor/${size}x${size}/apps/$id.png" \
        "$data/icons/hicolor/${size}x${size}/apps/$id.png"
done

# The menus and icon caches notice new files by themselves on most desktops; where the tools
# exist their caches are brought up to date at once.
if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$data/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null; then
    gtk-update-icon-cache -q -t -f "$data/icons/hicolor" || true
fi
