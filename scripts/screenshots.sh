#!/usr/bin/env bash
# Makes the README's pictures in docs/images: the program on a fresh data folder under Xvfb: the
# main menu of a configured company, the suppliers list with suppliers typed in through its form,
# the product list with a catalogue read by `quelta --import`, a sale of the opened day (its lines
# and totals, and its payment), and the stock report after that sale (its preview, and the first
# page of the PDF it prints).
#   scripts/screenshots.sh [BUILD_DIR] [DISPLAY]
# Needs a built build folder, Xvfb, openbox, xdotool, x11-utils, ImageMagick and poppler-utils.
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
mkdir -p "$images" "$work/config/orvanel" "$work/data" "$work/pdf"

window_id() {
  xdotool search --sync --onlyvisible --name "^$1\$" | tail -1
}

# A picture of the screen, cut to the program's frame, in few colours so that the file stays small.
shoot() {
  local geometry
  geometry=$(xwininfo -id "$frame" -frame | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print w"x"h"+"x"+"y}')
  sleep 1 # let the window finish painting
  import -window root -crop "$geometry" +repage -colors 64 "PNG8:$images/$1.png"
}

# The windows of the program are children of its frame, not windows of their own on the screen:
# they are reached at their first-run places, in pixels from the frame's corner.
click() {
  xdotool mousemove --window "$frame" "$1" "$2" click 1
  sleep 1
}

# The program's windows are not X windows, so their coming and going is seen on the screen: waits
# (at most 30 s) until the pixel at X,Y from the frame's corner has the colour #RRGGBB, or with a
# fourth argument "gone", until it no longer has it.
wait_colour() {
  local colour
  for _ in $(seq 300); do
    colour=$(import -window "$frame" -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 {print $3}')
    if [ "${4:-}" = gone ]; then [ "$colour" != "$3" ] && return; else [ "$colour" = "$3" ] && return; fi
    sleep 0.1
  done
  import -window root "${TMPDIR:-/tmp}/screenshots-failed.png"
  echo "screenshots.sh: the screen at $1,$2 did not turn ${4:+from }$3; it is in ${TMPDIR:-/tmp}/screenshots-failed.png" >&2
  exit 1
}

# Colours the program paints: the focused field or list, and the buttons that carry the action.
focused='#93ECE1'
action='#FF8040'

# A line of the open sale: "Incorporar" (Alt+I), the product's code, the quantity and the discount
# in percent, then "OK" (Alt+O). The code is looked up when it is left, and that lookup shows the
# line again and leaves the quantity unselected, so the quantity is typed after it, over the
# shown one.
sell_line() {
  xdotool key alt+i
  wait_colour 720 216 "$action" # the line form's "OK"
  xdotool type --delay 20 "$1"
  xdotool key Tab
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Tab ctrl+a
  xdotool type --delay 20 "$3"
  xdotool key Tab alt+o
  wait_colour 720 216 "$action" gone
}

# Opens the supplier form with "Incorporar" (Alt+I), types the fields in the form's order, confirms
# with "OK" (Alt+O).
add_supplier() {
  xdotool key alt+i
  sleep 1
  local field
  for field in "$1" "$2" "$3" "" "$4" "$5"; do
    [ -n "$field" ] && xdotool type --delay 20 "$field"
    xdotool key Tab
  done
  xdotool key alt+o
  sleep 1
}

# A grocery's catalogue as the shop's spreadsheet would give it: lineas.csv and productos.csv in
# folder $1. Prices follow from the cost and the line's margin, stock values from the stock.
write_catalogue() {
  cat >"$1/lineas.csv" <<'EOF'
LINEA;DESCRIPCION;MARGEN;IGV
VIVERES;Víveres;20;16
BEBIDAS;Bebidas;25;16
LACTEOS;Lácteos y Charcutería;22;16
LIMPIEZA;Limpieza del Hogar;30;16
HIGIENE;Higiene Personal;30;16
EOF
  awk -F'|' -v OFS=';' '
    BEGIN {
      split("VIVERES 20 BEBIDAS 25 LACTEOS 22 LIMPIEZA 30 HIGIENE 30", m, " ")
      for (i = 1; i < 10; i += 2) margin[m[i]] = m[i + 1]
      supplier["P001"] = "Distribuidora El Sol"; supplier["P002"] = "Alimentos La Cosecha"
      supplier["P003"] = "Limpieza Total"
      print "CODIGO", "DESCRIPCION", "LINEA", "UNINOMBRE", "UBICACION", "EXISTENCIA", "CTO", "MARGEN",
            "IGV", "PVP", "PVPIG1", "BSCTO", "BSPVP", "PROVEEDOR", "NOMBRE"
    }
    {
      pvp = sprintf("%.2f", $7 * (1 + margin[$3] / 100))
      print $1, $2, $3, $4, $5, $6, $7, margin[$3], 16, pvp, sprintf("%.2f", pvp * 1.16),
            sprintf("%.2f", $6 * $7), sprintf("%.2f", $6 * pvp), $8, supplier[$8]
    }' >"$1/productos.csv" <<'EOF'
7591001|Harina de maíz precocida 1 kg|VIVERES|PAQ|A-01|120|38.50|P002
7591002|Arroz blanco tipo I 1 kg|VIVERES|PAQ|A-01|96|42.00|P002
7591003|Pasta larga 1 kg|VIVERES|PAQ|A-02|80|35.20|P002
7591004|Pasta corta 500 g|VIVERES|PAQ|A-02|64|19.80|P002
7591005|Azúcar refinada 1 kg|VIVERES|PAQ|A-03|72|40.10|P001
7591006|Aceite vegetal 1 l|VIVERES|BOT|A-03|48|88.60|P001
7591007|Caraotas negras 500 g|VIVERES|PAQ|A-04|60|31.40|P002
7591008|Café molido 500 g|VIVERES|PAQ|A-04|36|145.00|P001
7591009|Atún en aceite 170 g|VIVERES|LAT|A-05|90|52.30|P001
7591010|Sardinas en tomate 170 g|VIVERES|LAT|A-05|110|24.90|P001
7591011|Salsa de tomate 397 g|VIVERES|FRA|A-06|40|33.75|P001
7591012|Mayonesa 445 g|VIVERES|FRA|A-06|30|61.20|P001
7591013|Sal refinada 1 kg|VIVERES|PAQ|A-07|50|12.40|P002
7591014|Avena en hojuelas 400 g|VIVERES|PAQ|A-07|25|38.90|P002
7592001|Agua mineral 1,5 l|BEBIDAS|BOT|B-01|144|18.50|P001
7592002|Refresco de cola 2 l|BEBIDAS|BOT|B-01|60|44.00|P001
7592003|Jugo de naranja 1 l|BEBIDAS|CAR|B-02|36|39.60|P002
7592004|Malta 355 ml|BEBIDAS|BOT|B-02|96|16.80|P001
7592005|Té frío de durazno 500 ml|BEBIDAS|BOT|B-03|48|21.30|P001
7593001|Leche en polvo 400 g|LACTEOS|LAT|C-01|42|165.40|P002
7593002|Leche líquida 1 l|LACTEOS|CAR|C-01|60|49.90|P002
7593003|Queso blanco duro 1 kg|LACTEOS|KG|C-02|18|210.00|P002
7593004|Jamón de pierna 1 kg|LACTEOS|KG|C-02|12|320.50|P002
7593005|Margarina 500 g|LACTEOS|POT|C-03|40|54.80|P002
7593006|Mantequilla 250 g|LACTEOS|PAQ|C-03|20|72.60|P002
7594001|Jabón en polvo 1 kg|LIMPIEZA|PAQ|D-01|45|78.90|P003
7594002|Lavaplatos en crema 500 g|LIMPIEZA|POT|D-01|38|41.20|P003
7594003|Cloro 1 l|LIMPIEZA|BOT|D-02|55|22.60|P003
7594004|Desinfectante lavanda 1 l|LIMPIEZA|BOT|D-02|40|35.40|P003
7594005|Suavizante de ropa 1 l|LIMPIEZA|BOT|D-03|24|58.30|P003
7594006|Esponja doble uso|LIMPIEZA|UND|D-03|70|9.80|P003
7595001|Papel higiénico 4 rollos|HIGIENE|PAQ|E-01|80|46.70|P003
7595002|Jabón de tocador 3 unid.|HIGIENE|PAQ|E-01|50|39.90|P003
7595003|Crema dental 100 ml|HIGIENE|UND|E-02|60|34.50|P003
7595004|Champú 400 ml|HIGIENE|BOT|E-02|30|67.80|P003
7595005|Desodorante en barra|HIGIENE|UND|E-03|35|52.40|P003
EOF
}

export DISPLAY=$display
# A display already in use would make the pictures of whatever runs there.
if xdpyinfo >/dev/null 2>&1; then
  echo "screenshots.sh: the display $display is in use; name a free one" >&2
  exit 1
fi
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
pids+=($!)
until xdpyinfo >/dev/null 2>&1; do
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "screenshots.sh: Xvfb could not start on $display" >&2; exit 1; }
  sleep 0.1
done
openbox &
pids+=($!)
# Everything the program writes (File.upg in the current folder, settings, data) stays in $work.
cd "$work"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
printf '[Orvanel]\nCarpetaPDF=%s\n' "$work/pdf" >"$work/config/orvanel/win.ini"
"$build/app/quelta" &
pids+=($!)
frame=$(window_id "Orvanel Punto de Venta")
sleep 3 # the start-up's own windows come and go

click 289 113 # "Configuración": the company that heads the reports and receipts
wait_colour 700 414 "$focused" # "Razón Social:"
xdotool key ctrl+a
for field in "Bodega La Esquina" "Ana Pérez" "Av. Bolívar 25, local 3" "" "Maracay" "0243-5550101"; do
  [ -n "$field" ] && xdotool type --delay 20 "$field"
  xdotool key Tab
done
xdotool key alt+f # "Finalizar"
wait_colour 700 414 "$focused" gone
shoot main-menu

click 297 218 # "Proveedores"
for supplier in "P001|Distribuidora El Sol|Av. Bolivar 12|Valencia|0241-5551234" \
                "P002|Alimentos La Cosecha|Calle 5, Zona Industrial|Maracay|0243-5559876" \
                "P003|Limpieza Total|Av. Las Delicias|Maracay|0243-5554321"; do
  IFS='|' read -r code name address city phone <<<"$supplier"
  add_supplier "$code" "$name" "$address" "$city" "$phone"
done
shoot suppliers
xdotool key alt+c # "Cerrar"

write_catalogue "$work"
"$build/app/quelta" --import "$work/lineas.csv"
"$build/app/quelta" --import "$work/productos.csv"
click 297 166 # "Inventario"
shoot products
xdotool key alt+c

click 123 113 # "Apertura Caja": today's date is offered
wait_colour 250 404 "$focused" # its date
click 111 447 # "OK"
for _ in $(seq 30); do compgen -G "$work/data/orvanel/respaldos/*.db" >/dev/null && break; sleep 1; done

click 555 113 # "Caja Registradora": the day's sales
wait_colour 650 512 "$focused" # its list
xdotool key Insert # a new sale (Alt+I is shared by "Incorporar" and "Imprimir")
wait_colour 405 638 "$action" # its "Procesar"
sell_line 7591001 2 0 # Harina de maíz precocida 1 kg
sell_line 7592002 2 10 # Refresco de cola 2 l, 10 % off
sell_line 7594003 3 0 # Cloro 1 l
shoot sale
xdotool key alt+p # "Procesar": the payment
wait_colour 790 87 "$focused" # "Entrega"
xdotool key ctrl+a # the amount shown when the window opened is not selected: typing would add to it
xdotool type --delay 20 300
xdotool key Tab
shoot payment
xdotool key alt+o # "OK": the sale is posted and the day's list shows it
wait_colour 340 394 '#308DC8' # its highlighted first row
xdotool key alt+c # "Cerrar"
wait_colour 650 512 "$focused" gone

click 80 166 # "Existencias Inventario"
sleep 2 # the report is read and laid out
shoot report-preview
click 17 55 # the preview's print button
xdotool key Return # "OK" in the print options
for _ in $(seq 30); do compgen -G "$work/pdf/*.pdf" >/dev/null && break; sleep 1; done
sleep 1 # the file is written whole

pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work"/pdf/*.pdf "$work/page"
convert "$work/page.png" -colors 32 "PNG8:$images/report-page.png"
ls -l "$images"
