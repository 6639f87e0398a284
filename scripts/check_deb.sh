#!/usr/bin/env bash
# Checks a built package: the files a shop's installation needs are in it, its dependencies name
# the libraries the programs link, and lintian finds no error.
#   scripts/check_deb.sh PACKAGE.deb
set -euo pipefail
package=$1
contents=$(dpkg-deb --contents "$package" | awk '{print $6}' | sed 's|^\./|/|')
required=(
  /usr/bin/quelta /usr/bin/dbfix
  /usr/share/orvanel/licencia.txt /usr/share/orvanel/uso.txt /usr/share/orvanel/Upgrade.txt
  /usr/share/applications/orvanel.desktop
  /usr/share/metainfo/ve.com.orvanel.quelta.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/orvanel.svg
  /usr/share/man/man1/quelta.1.gz /usr/share/man/man1/dbfix.1.gz
  /usr/share/doc/orvanel/copyright /usr/share/doc/orvanel/changelog.gz
)
failed=0
for path in "${required[@]}"; do
  grep -qx "$path" <<<"$contents" || { echo "missing from the package: $path"; failed=1; }
done
depends=$(dpkg-deb --field "$package" Depends)
for library in libqt6widgets6 libqt6printsupport6 libsqlite3-0 libcups2 libc6; do
  grep -q "\b$library\b" <<<"$depends" || { echo "not among the dependencies: $library ($depends)"; failed=1; }
done
lintian --fail-on error --tag-display-limit 0 "$package" || failed=1
((failed == 0)) && echo "package checked: $package"
exit "$failed"
