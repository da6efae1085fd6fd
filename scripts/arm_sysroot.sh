#!/bin/bash
# Unpacks the armel builds of the libraries Kestrel links (deps/armel-packages.txt)
# into a folder, without installing them: Debian's multiarch install of these
# packages can clash with newer host versions of shared dependencies.
#   scripts/arm_sysroot.sh FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=$1
stamp="$dest/.packages"
if [[ -f "$stamp" ]] && cmp -s "$stamp" "$root/deps/armel-packages.txt"; then
  exit 0
fi
rm -rf "$dest"
mkdir -p "$dest/debs"
pkgs=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  pkgs+=("$pkg:armel")
done < "$root/deps/armel-packages.txt"
# apt-get download writes into the working folder; the _apt user must be able to.
chmod 777 "$dest/debs"
(cd "$dest/debs" && apt-get download "${pkgs[@]}")
for deb in "$dest"/debs/*.deb; do dpkg-deb -x "$deb" "$dest"; done
# Absolute symbolic links (libz.so -> /lib/...) are made to point inside the tree.
find "$dest" -type l | while read -r link; do
  target=$(readlink "$link")
  if [[ "$target" == /* ]]; then ln -sfn "$dest$target" "$link"; fi
done
cp "$root/deps/armel-packages.txt" "$stamp"
