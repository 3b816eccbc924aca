#!/usr/bin/env bash
# The include check with --changed, on a small repository of its own whose one target is a unity build
# of two sources and a header: a missing include planted in a changed source or header fails it and
# names the file, on a branch (committed or not, under later commits) and as the newest commit of main
# (as CI sees it); good changes pass. The limit of one file keeps main's check to its newest commit.
set -euo pipefail
repo="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
src="$tmp/src"
build="$tmp/build"
export VELMORA_CHECK_CACHE="$tmp/cache" VELMORA_JOBS=2 VELMORA_CHECK_LIMIT=1

mkdir -p "$src/scripts" "$src/lib" "$build/lib/Unity"
cp "$repo/scripts/check-includes" "$src/scripts/"
# b.cpp leans on nothing of a.cpp while it includes <string> itself.
printf '#include <string>\nstd::string a() { return "a"; }\n' > "$src/lib/a.cpp"
printf '#include <string>\nstd::string b() { return "b"; }\n' > "$src/lib/b.cpp"
printf '#pragma once\n#include <vector>\ninline std::vector<int> c() { return {}; }\n' > "$src/lib/c.h"
printf '#include "%s"\n#include "%s"\n' "$src/lib/a.cpp" "$src/lib/b.cpp" > "$build/lib/Unity/unity_0_cxx.cxx"
cat > "$build/compile_commands.json" <<JSON
[{"directory": "$build/lib", "file": "$build/lib/Unity/unity_0_cxx.cxx",
  "command": "c++ -std=c++20 -I$src -o unity_0_cxx.cxx.o -c $build/lib/Unity/unity_0_cxx.cxx"}]
JSON
git -C "$src" init -q -b main
git -C "$src" -c user.name=t -c user.email=t@t add -A
git -C "$src" -c user.name=t -c user.email=t@t commit -qm base

# expect WHAT PASS|FAIL [FILE]: runs the check; FAIL must name FILE among the files that failed.
expect() {
    local out status=0
    out="$(python3 "$src/scripts/check-includes" --changed "$build" 2>&1)" || status=$?
    if [ "$2" = PASS ] && [ "$status" -ne 0 ]; then
        echo "FAIL: $1: refused:"; echo "$out"; failures=$((failures + 1))
    elif [ "$2" = FAIL ] && { [ "$status" -eq 0 ] || ! grep -q "^  lib/$3\$" <<<"$out"; }; then
        echo "FAIL: $1: lib/$3 not refused:"; echo "$out"; failures=$((failures + 1))
    fi
}
commit() { git -C "$src" -c user.name=t -c user.email=t@t commit -qam "$1"; }
dropInclude() { sed -i '/#include </d' "$src/lib/$1"; }

expect "main, nothing changed since" PASS
git -C "$src" checkout -q -b work
# b.cpp without <string> still compiles in the unity file after a.cpp, not on its own.
dropInclude b.cpp
expect "a change not committed yet" FAIL b.cpp
commit "b without its include"
printf 'std::string a2() { return a(); }\n' >> "$src/lib/a.cpp"
commit "a later good change"
expect "a branch's earlier commit" FAIL b.cpp
git -C "$src" reset -q --hard main
dropInclude c.h
expect "a header" FAIL c.h
git -C "$src" checkout -q -- lib/c.h
printf 'std::string a2() { return a(); }\n' >> "$src/lib/a.cpp"
printf 'inline int c2() { return int(c().size()); }\n' >> "$src/lib/c.h"
commit "good changes"
expect "a branch's good changes" PASS
# CI's clean clone of main: the newest commit is the work just landed.
git -C "$src" checkout -q main
git -C "$src" merge -q --ff-only work
dropInclude b.cpp
commit "landed without an include"
expect "main's newest commit" FAIL b.cpp

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "include check: all cases behave"
