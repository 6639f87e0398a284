#!/usr/bin/env bash
# Makes the Debian package orvanel_<version>_<arch>.deb out of a built build folder: the CMake
# installation under /usr, stripped, with the Debian files around it and the dependencies that
# dpkg-shlibdeps finds in the libraries the programs link.
#   scripts/build_deb.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=$(realpath "$1")
output=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/orvanel"

DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip >/dev/null
doc="$stage/usr/share/doc/orvanel"
install -d "$doc"
install -m 644 "$root/packaging/copyright" "$doc/copyright"
sed "s/@PROJECT_VERSION@/$version/" "$root/packaging/changelog" | gzip -9n >"$doc/changelog.gz"
gzip -9n "$stage"/usr/share/man/man1/*.1
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/usr/bin/*

# dpkg-shlibdeps reads the source package's name from debian/control in the folder it runs in.
mkdir "$work/debian"
printf 'Source: orvanel\n\nPackage: orvanel\nArchitecture: any\n' >"$work/debian/control"
linked=$(cd "$work" && dpkg-shlibdeps -O -e"$stage/usr/bin/quelta" -e"$stage/usr/bin/dbfix" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
# Loaded at run time rather than linked: the X11 platform plugin, the SVG icon plugin, and the
# fonts the reports are laid out in.
loaded="qt6-qpa-plugins, libqt6svg6, fonts-liberation2, fonts-dejavu-core"

install -d "$stage/DEBIAN"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: orvanel
Version: $version
Architecture: $arch
Maintainer: Orvanel Sistemas <soporte@orvanel.com.ve>
Installed-Size: $(du -sk "$stage" | cut -f1)
Depends: $linked, $loaded
Recommends: cups-client
Section: misc
Priority: optional
Homepage: https://www.orvanel.com.ve/
Description: point-of-sale and inventory program for small shops
 Orvanel Punto de Venta keeps the cash register and the stock of a small
 shop: the daily opening, the suppliers, the stock report, and the upkeep
 and backups of its data files. Several stations work on one data folder.
 .
 The program is quelta; dbfix is the repair tool of its database.
CONTROL
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

package="$output/orvanel_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" >/dev/null
echo "$package"
