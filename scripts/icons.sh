#!/usr/bin/env bash
# Redraws the icon's PNGs (desktop/icons/<size>.png) from its SVG; run after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../desktop"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" org.keyflow.Keyflow.svg -o "icons/$size.png"
done
