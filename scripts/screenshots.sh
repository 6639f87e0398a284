#!/usr/bin/env bash
# Makes the README's pictures in docs/images: the program on a fresh data folder under Xvfb (the
# main menu, the suppliers list with a supplier typed in through its form), and the stock report
# as its test prints it (the marking preview and the first page of the PDF).
#   scripts/screenshots.sh [BUILD_DIR] [DISPLAY]
# Needs a built build folder, Xvfb, openbox, xdotool, ImageMagick and poppler-utils.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
display=${2:-:95}
images="$root/docs/images"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$images" "$work/config" "$work/data" "$work/report"

window_id() {
  xdotool search --sync --onlyvisible --name "^$1\$" | tail -1
}

# A picture of the screen, cut to the window named, in few colours so that the file stays small.
shoot() {
  local name=$1 window=$2
  local id geometry
  id=$(window_id "$window")
  geometry=$(xwininfo -id "$id" -frame | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print w"x"h"+"x"+"y}')
  sleep 1 # let the window finish painting
  import -window root -crop "$geometry" +repage -colors 64 "PNG8:$images/$name.png"
}

# The windows of the program are children of its frame, not windows of their own on the screen:
# they are reached at their first-run places, in pixels from the frame's corner.
click() {
  xdotool mousemove --window "$frame" "$1" "$2" click 1
  sleep 1
}

# Opens the supplier form with "Incorporar", types the fields in the form's order, confirms with OK.
add_supplier() {
  click 475 642
  local field
  for field in "$1" "$2" "$3" "" "$4" "$5"; do
    [ -n "$field" ] && xdotool type --delay 20 "$field"
    xdotool key Tab
  done
  click 163 619
}

export DISPLAY=$display
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
pids+=($!)
sleep 1
openbox &
pids+=($!)
ORVANEL_CONFIG_DIR="$work/config" XDG_DATA_HOME="$work/data" "$build/app/quelta" &
pids+=($!)
frame=$(window_id "Orvanel Punto de Venta")
sleep 3 # the start-up's own windows come and go
shoot main-menu "Orvanel Punto de Venta"

click 297 218 # "Proveedores"
for supplier in "P001|Distribuidora El Sol|Av. Bolivar 12|Valencia|0241-5551234" \
                "P002|Alimentos La Cosecha|Calle 5, Zona Industrial|Maracay|0243-5559876" \
                "P003|Limpieza Total|Av. Las Delicias|Maracay|0243-5554321"; do
  IFS='|' read -r code name address city phone <<<"$supplier"
  add_supplier "$code" "$name" "$address" "$city" "$phone"
done
shoot suppliers "Orvanel Punto de Venta"

ORVANEL_TEST_OUTPUT="$work/report" QT_QPA_PLATFORM=offscreen ORVANEL_CONFIG_DIR="$work/config" \
  XDG_DATA_HOME="$work/data" "$build/inventory/stock_report/tests/inventory_stock_report_test" \
  severalHundredProducts >/dev/null
convert "$work/report/marking-preview.png" -resize 800x800 -colors 64 "PNG8:$images/report-preview.png"
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/report/existencias.pdf" "$work/report/page"
convert "$work/report/page.png" -colors 32 "PNG8:$images/report-page.png"
ls -l "$images"
