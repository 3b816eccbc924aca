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
    printf '#include "core/database/DBO.h"\n#include "kit/Kept.h"\n' > "$tmp/src/stock/Kc.cpp"
    echo '#include "masterdata/MasterData.h"' > "$tmp/src/masterdata/Goods.h"
}

# plant FILE TEXT: puts TEXT as the 3rd line of FILE; the check must then name FILE:3.
planted=()
plant() {
    sed -i "2a $2" "$tmp/src/$1"
    planted+=("$1:3: |$2")
}

copy
if ! out="$(bash "$repo/scripts/check-layers" "$tmp/src" 2>&1)"; then
    echo "FAIL: clean tree refused:"; echo "$out"; failures=$((failures + 1))
fi

# One bad include per file, all checked in one run.
plant platform/Prompt.cpp '#include "core/database/DBO.h"'
plant core/database/DBO.cpp '#include "kit/Kept.h"'
plant core/database/DBOBulk.cpp '#include "core/state/CommLog.h"'  # a folder above
plant core/posting/CommStock.cpp '#include "core/Comm.h"'         # the gathering header
plant kit/Kept.cpp '#include "masterdata/MasterData.h"'
plant startup/StartUp.cpp '#include "mainwin/MainForm.h"'
plant terminal/PosMainForm.cpp '#include "masterdata/MasterData.h"'
plant apps/tillwick/main.cpp '#include "mainwin/MainForm.h"'
plant stock/Kc.cpp '#include "masterdata/MasterData.h"'     # not in its OPENS
plant sales/Xsd.cpp '#include "masterdata/Goods.h"'         # not the face
plant mainwin/MainForm.cpp '#include "masterdata/Goods.h"'  # not the face
plant mainwin/Guide.cpp '#include "admin/Admin.h"'           # not the face FACE names
plant masterdata/MasterData.cpp '#include "tests/support/HomeFixture.h"'
if out="$(bash "$repo/scripts/check-layers" "$tmp/src" 2>&1)"; then
    echo "FAIL: the check passed with bad includes"; failures=$((failures + 1))
fi
# ... and nothing else: the face sales opens stays allowed.
if [ "$(grep -c 'may not include' <<<"$out")" -ne ${#planted[@]} ]; then
    echo "FAIL: expected ${#planted[@]} offending lines:"; echo "$out"; failures=$((failures + 1))
fi
for p in "${planted[@]}"; do
    if ! grep -qF "${p%%|*}" <<<"$out"; then
        echo "FAIL: ${p%%|*} not named for ${p#*|}"; failures=$((failures + 1))
    fi
done
# A face that is not in OPENS, in a file whose other includes are fine.
copy
sed -i '2a #include "stock/Stock.h"' "$tmp/src/sales/Xsd.cpp"
if bash "$repo/scripts/check-layers" "$tmp/src" >/dev/null 2>&1; then
    echo "FAIL: a face outside OPENS passed"; failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "layer check: all cases behave"
