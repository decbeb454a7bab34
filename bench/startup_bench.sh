#!/bin/bash
# Time from starting the program to its splash window and to its login dialog
# (over the main window) on a display of its own, with the news window's browser
# engine left to the news window (the program as built) and with the engine's
# libraries loaded at start as a program linked to them loads them (preloaded).
# The two sides alternate; medians of the rounds are printed with the goal.
#
#   bench/startup_bench.sh <build folder> [rounds] [display number]
set -u
build=${1:?build folder}
rounds=${2:-9}
display=:${3:-22}
program="$build/app/zelvanor"
export ZELVANOR_SHARE="$build/share"
engine=$(ldconfig -p | awk '/libQt6WebEngineWidgets.so.6 /{print $NF; exit}')

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=$display
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.05; done

now_ms() { date +%s%3N; }

# One start: prints "<ms to splash> <ms to login dialog>".
one_start() {
    local preload=$1 home splash="" login="" start pid
    home=$(mktemp -d)
    start=$(now_ms)
    ZELVANOR_HOME=$home LD_PRELOAD=$preload "$program" >/dev/null 2>&1 &
    pid=$!
    while [ -z "$login" ]; do
        [ -z "$splash" ] && xdotool search --onlyvisible --name '^SplashF$' >/dev/null 2>&1 && splash=$(($(now_ms) - start))
        # The login dialog carries the main window's caption: two such windows.
        [ "$(xdotool search --onlyvisible --name '^KORVEDAN Zelvanor$' 2>/dev/null | wc -l)" -ge 2 ] &&
            login=$(($(now_ms) - start))
        if [ $(($(now_ms) - start)) -gt 30000 ]; then login=-1; fi
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -rf "$home"
    echo "${splash:-$login} $login"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

one_start "" >/dev/null # warms the file cache for both sides
: >/tmp/startup_bench.$$.a
: >/tmp/startup_bench.$$.b
for ((i = 0; i < rounds; i++)); do
    one_start "" >>/tmp/startup_bench.$$.a
    one_start "$engine" >>/tmp/startup_bench.$$.b
done
for side in a b; do
    f=/tmp/startup_bench.$$.$side
    label=$([ $side = a ] && echo "as built (engine on first news window)" || echo "engine loaded at start")
    s=$(cut -d' ' -f1 "$f" | median)
    l=$(cut -d' ' -f2 "$f" | median)
    echo "$label: splash ${s} ms, login dialog ${l} ms (medians of $rounds)"
    # The goal weighs the program as built.
    [ $side = a ] && { goal_s=$s; goal_l=$l; }
done
verdict() { awk -v v="$1" -v g="$2" 'BEGIN {print (v >= 0 && v <= g ? "holds" : "falls short")}'; }
echo "goal: login dialog <= 600 ms: $(verdict "$goal_l" 600); splash <= 300 ms: $(verdict "$goal_s" 300)"
rm -f /tmp/startup_bench.$$.a /tmp/startup_bench.$$.b
