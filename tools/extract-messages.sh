#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the template of every text a player reads (the English message ids) to the file
# given, from the code (tr, N_ and the asset generator's word), the desktop entry and the
# metainfo. Translators start from it: msgmerge --update po/de.po TEMPLATE.
set -euo pipefail
out=${1:?usage: tools/extract-messages.sh OUT.pot}
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
find src tools/assetgen -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$tmp/files"
xgettext --from-code=UTF-8 -L C++ -k -ktr -kN_ -kword --flag=tr:1:no-c-format --flag=N_:1:no-c-format \
  --flag=word:1:no-c-format --sort-by-file -f "$tmp/files" -o "$tmp/code.pot"
xgettext -L Desktop -k -kName -kGenericName -kComment -kKeywords -o "$tmp/desktop.pot" \
  dist/io.github.tarvoss.Tarvoss.desktop
# xgettext knows the metainfo's rules by its file name.
cp dist/io.github.tarvoss.Tarvoss.metainfo.xml.in "$tmp/io.github.tarvoss.Tarvoss.metainfo.xml"
xgettext -o "$tmp/metainfo.pot" "$tmp/io.github.tarvoss.Tarvoss.metainfo.xml"
msgcat --use-first "$tmp/code.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot" -o "$out"
