#!/usr/bin/env bash
# Takes a picture of the real settings window under Wine, as a user sees it, frame and caption
# included, and saves it as a PNG:
#
#   screenshot.sh Kobanto.exe OUTPUT.png CHECK.exe [DPI]
#
# CHECK.exe is one of our Windows test programs: run without tests, it fails unless Wine's ANSI
# code page is 932, which is checked first. DPI (default 96) is the display scale: Wine's
# LogPixels in the prefix is set to it first, and the desktop is made larger in proportion.
#
# Wine draws the window frame itself only inside a Wine desktop, so the program runs in one
# (explorer /desktop), on a display where nothing else runs (scripts/windows/with-xvfb
# screenshot.sh ...), in a Wine prefix where nothing else runs (KOBANTO_WINEPREFIX): a Wine
# desktop sets the screen size every later program of its Wine session sees. The settings
# file puts the window in pixel mode at 1600 x 1200, so that both spin edits show four digits. The
# picture is taken once two pictures in a row are the same (the window has finished painting), cut
# to the window, and the program is ended with its Cancel button.
set -euo pipefail

exe=$1
output=$(realpath -m -- "$2")
check=$3
dpi=${4:-96}
here=$(dirname -- "$(realpath -- "$0")")
: "${DISPLAY:?run through scripts/windows/with-xvfb}"
wine_run=("$here/../../../scripts/windows/wine-run" --prefix "${KOBANTO_WINEPREFIX:-$PWD/wine-prefix}")

# A number at 96 DPI scaled to the run's scale, rounded to the nearest pixel.
scaled() { echo $((($1 * dpi + 48) / 96)); }

"${wine_run[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null
if ! "${wine_run[@]}" "$check" --gtest_filter=-* >/dev/null; then
  echo "screenshot: Wine does not run with code page 932" >&2
  exit 1
fi

work=$(mktemp -d)
desktop_pid=""
cleanup() {
  if [[ -n "$desktop_pid" ]] && kill -0 "$desktop_pid" 2>/dev/null; then
    kill "$desktop_pid" 2>/dev/null || true
    wait "$desktop_pid" 2>/dev/null || true
  fi
  rm -rf -- "$work"
}
trap cleanup EXIT

cp -- "$exe" "$work/Kobanto.exe"
# The section and key names in code page 932, one line each, CRLF.
printf '%s\r\n' '[縮小後画像]' '％指定=0' 'Pixel指定=1' '％指定値=30' '幅=1600' '高さ=1200' \
  '圧縮率=55' '保存先フォルダ=C:\Photos\縮小' '[設定]' 'メールに添付=1' |
  iconv -f UTF-8 -t CP932 >"$work/kobanto.ini"

desktop_name=KobantoShot$dpi
"${wine_run[@]}" explorer "/desktop=$desktop_name,$(scaled 640)x$(scaled 400)" "$work/Kobanto.exe" &
desktop_pid=$!

desktop=""
for _ in $(seq 1 600); do
  desktop=$(xdotool search --name "$desktop_name" 2>/dev/null | head -n 1 || true)
  [[ -n "$desktop" ]] && break
  sleep 0.1
done
[[ -n "$desktop" ]] || { echo "screenshot: the Wine desktop did not appear" >&2; exit 1; }

# Takes pictures of the desktop until two in a row are the same and show more than the
# background; the last one is in $previous.
settle() {
  previous=""
  local i colours
  for i in $(seq 1 120); do
    import -window "$desktop" "$work/$1-$i.png"
    colours=$(convert "$work/$1-$i.png" -format '%k' info:)
    if [[ -n "$previous" && "$colours" -gt 2 ]] &&
      compare -metric AE "$previous" "$work/$1-$i.png" null: 2>/dev/null; then
      return
    fi
    previous=$work/$1-$i.png
    sleep 0.25
  done
}
settle window

# Cut to the window: everything that is not the desktop's background.
convert "$previous" -trim +repage "$output"
read -r width height offset_x offset_y < <(convert "$previous" -format '%@\n' info: |
  sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\1 \2 \3 \4/')
echo "screenshot: $output (${width}x${height} at ${offset_x},${offset_y})"

# Cancel sits at 284, 192 in the client area, 75 x 21; the client area (362 x 217) is at the
# bottom of the frame, centred between its sides; all at 96 DPI.
border=$(((width - $(scaled 362)) / 2))
client_x=$((offset_x + border))
client_y=$((offset_y + height - border - $(scaled 217)))
xdotool mousemove --window "$desktop" $((client_x + $(scaled 321))) $((client_y + $(scaled 202))) click 1
for _ in $(seq 1 300); do
  kill -0 "$desktop_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$desktop_pid" 2>/dev/null; then
  echo "screenshot: the program did not end with Cancel" >&2
  exit 1
fi
# Cancel writes nothing.
[[ "$(iconv -f CP932 -t UTF-8 "$work/kobanto.ini" | grep -c '^幅=1600')" == 1 ]]
