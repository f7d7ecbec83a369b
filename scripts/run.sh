#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the sample
# library. Without a display it says how to run it under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
sample="$PWD/samples/sample.pbl"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. To run the program under Xvfb:"
  echo "  VENDRAK_WITH_DISPLAY=1 bash scripts/setup.sh"
  echo "  xvfb-run -s '-screen 0 1600x1000x24' build/app/vendrak \"$sample\""
  exit 0
fi
exec build/app/vendrak "$sample"
