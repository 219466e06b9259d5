#!/usr/bin/env bash
# Runs a Windows test program at a display scale: sets Wine's LogPixels (HKCU\Control Panel\Desktop,
# which Wine 8 reads when a process starts) in the test prefix, then runs the program with the
# scale named in KOBANTO_EXPECTED_DPI, so that it can check that it got it.
#
#   at-dpi.sh DPI PROGRAM.exe [ARGUMENT ...]
#
# The prefix (KOBANTO_WINEPREFIX) is shared by the runs at every scale: they must not run at the
# same time (the tests hold one resource lock).
set -euo pipefail
dpi=$1
shift
wine_run=$(dirname -- "$(realpath -- "$0")")/../../../scripts/windows/wine-run
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
KOBANTO_EXPECTED_DPI=$dpi exec "$wine_run" --again-if-wine-crashes "$@"
