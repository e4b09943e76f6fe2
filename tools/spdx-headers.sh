#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line at the top of every source file that lacks it (after a #! line):
#   // SPDX-License-Identifier: GPL-3.0-or-later     C++
#   # SPDX-License-Identifier: GPL-3.0-or-later      CMake, shell, Python
# Run from anywhere; files that have it are left as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
line='SPDX-License-Identifier: GPL-3.0-or-later'
git ls-files src tests tools bench cmake CMakeLists.txt play run-tests .ci | while read -r f; do
  case "$f" in
    *.cpp | *.h) mark="// $line" ;;
    *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | *.py) mark="# $line" ;;
    *) if head -c2 "$f" | grep -q '^#!'; then mark="# $line"; else continue; fi ;;
  esac
  grep -qF "$line" <(head -n 2 "$f") && continue
  if head -c2 "$f" | grep -q '^#!'; then
    { head -n 1 "$f"; echo "$mark"; tail -n +2 "$f"; } >"$f.spdx"
  else
    { echo "$mark"; cat "$f"; } >"$f.spdx"
  fi
  chmod --reference="$f" "$f.spdx"
  mv "$f.spdx" "$f"
done
