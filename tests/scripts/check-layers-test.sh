#!/usr/bin/env bash
# The layer check on a copy of the source folders: clean it passes; each planted bad include fails it
# with the offending file and line; a face named in OPENS is allowed.
set -euo pipefail
repo="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

copy() {
    rm -rf "$tmp/src" && mkdir -p "$tmp/src"
    for d in "$repo"/*/; do
        name="$(basename "$d")"
        case "$name" in build* | tests | resources | bench) continue ;; esac
        cp -r "$d" "$tmp/src/$name"
    done
    # Two feature folders: sales opens masterdata's windows, stock opens none.
    mkdir -p "$tmp/src/sales" "$tmp/src/stock"
    echo 'velmora_feature(sales SOURCES Xsd.cpp Sales.h
          OPENS masterdata)' > "$tmp/src/sales/CMakeLists.txt"
    printf '#include "sales/Sales.h"\n#include "kit/Kept.h"\n#include "masterdata/MasterData.h"\n' \
        > "$tmp/src/sales/Xsd.cpp"
    echo 'velmora_feature(stock SOURCES Kc.cpp)' > "$tmp/src/stock/CMakeLists.txt"
    printf '#include "core/DBO.h"\n#include "kit/Kept.h"\n' > "$tmp/src/stock/Kc.cpp"
    echo '#include "masterdata/MasterData.h"' > "$tmp/src/masterdata/Goods.h"
}

# expect_fail FILE TEXT: plants TEXT as the 3rd line of FILE and expects the check to name it.
# The file gets its own text back afterwards, so the cases do not add up.
expect_fail() {
    local f="$tmp/src/$1"
    cp "$f" "$tmp/kept"
    sed -i "2a $2" "$f"
    local out
    if out="$(bash "$repo/scripts/check-layers" "$tmp/src" 2>&1)"; then
        echo "FAIL: check passed with $2 in $1"; failures=$((failures + 1))
    elif ! grep -qF "$1:3: " <<<"$out"; then
        echo "FAIL: $1:3 not named for $2:"; echo "$out"; failures=$((failures + 1))
    fi
    cp "$tmp/kept" "$f"
}

copy
if ! out="$(bash "$repo/scripts/check-layers" "$tmp/src" 2>&1)"; then
    echo "FAIL: clean tree refused:"; echo "$out"; failures=$((failures + 1))
fi

expect_fail platform/Prompt.cpp '#include "core/DBO.h"'
expect_fail core/DBO.cpp '#include "kit/Kept.h"'
expect_fail kit/Kept.cpp '#include "masterdata/MasterData.h"'
expect_fail startup/StartUp.cpp '#include "mainwin/MainForm.h"'
expect_fail terminal/PosMainForm.cpp '#include "masterdata/MasterData.h"'
expect_fail apps/tillwick/main.cpp '#include "mainwin/MainForm.h"'
expect_fail stock/Kc.cpp '#include "masterdata/MasterData.h"'    # not in its OPENS
expect_fail sales/Xsd.cpp '#include "masterdata/Goods.h"'        # not the face
expect_fail sales/Xsd.cpp '#include "stock/Stock.h"'             # not in its OPENS
expect_fail mainwin/MainForm.cpp '#include "masterdata/Goods.h"' # not the face
expect_fail masterdata/MasterData.cpp '#include "tests/support/HomeFixture.h"'

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "layer check: all cases behave"
