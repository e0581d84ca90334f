#!/usr/bin/env bash
# Times, as whole processes, `tessvane --render` of the default surface against gnuplot
# drawing the same surface (pm3d, 31 x 31 samples, a 500 x 500 pngcairo PNG), and prints
# the median of each and the median ratio, of wall time and of CPU time (user + system: the
# figure a loaded machine disturbs least). Installs gnuplot-nox when it is missing.
#   usage: bench/compare_gnuplot.sh [PATH/TO/tessvane] [RUNS]   (defaults: build/src/app/tessvane, 15)
set -euo pipefail

app=${1:-build/src/app/tessvane}
runs=${2:-15}
target_ratio=4

if [ ! -x "$app" ]; then
  echo "no tessvane at $app; build it first, e.g.:" >&2
  echo "  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build --target tessvane" >&2
  exit 2
fi
if ! command -v gnuplot >/dev/null 2>&1; then
  echo "Installing gnuplot-nox" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends gnuplot-nox >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tessvane-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The default surface and limits: -4*exp(-x^2-y^2) on [-2,2] x [-2,2], 30 x 30 cells.
cat >"$work/surface.gp" <<EOF
set terminal pngcairo size 500,500
set output '$work/gnuplot.png'
set isosamples 31,31
set samples 31,31
unset key
splot [-2:2][-2:2] -4*exp(-x**2-y**2) with pm3d
EOF

# measure COMMAND...: one run; prints its wall time and its CPU time (user + system), in ms.
measure() {
  local TIMEFORMAT='%3R %3U %3S' line
  line=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk '{ printf "%.1f %.1f\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$line"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours_cmd=("$app" --render "$work/tessvane.png")
theirs_cmd=(gnuplot "$work/surface.gp")
# One warm-up each (page cache, font cache), checked for success.
"${ours_cmd[@]}" >/dev/null || { echo "tessvane --render failed" >&2; exit 1; }
"${theirs_cmd[@]}" >/dev/null || { echo "gnuplot failed" >&2; exit 1; }
# Alternate the two so a change of load on the machine falls on both alike.
: >"$work/tessvane.ms"
: >"$work/gnuplot.ms"
for ((i = 0; i < runs; ++i)); do
  measure "${ours_cmd[@]}" >>"$work/tessvane.ms"
  measure "${theirs_cmd[@]}" >>"$work/gnuplot.ms"
done

column() { cut -d' ' -f"$1" "$2"; }
ratios() { paste -d' ' <(column "$1" "$work/gnuplot.ms") <(column "$1" "$work/tessvane.ms") | awk '{ print $1 / $2 }'; }

printf 'runs each: %d, alternating; %s; load average %s\n' "$runs" "$(gnuplot --version)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %12s %12s\n' "" "wall (ms)" "CPU (ms)"
printf '%-22s %12.1f %12.1f\n' "tessvane --render" "$(column 1 "$work/tessvane.ms" | median)" "$(column 2 "$work/tessvane.ms" | median)"
printf '%-22s %12.1f %12.1f\n' "gnuplot pm3d" "$(column 1 "$work/gnuplot.ms" | median)" "$(column 2 "$work/gnuplot.ms" | median)"
printf '%-22s %12.2f %12.2f   (gnuplot / tessvane, run by run; target >= %d)\n' "median ratio" \
  "$(ratios 1 | median)" "$(ratios 2 | median)" "$target_ratio"
if awk -v r="$(ratios 1 | median)" -v t="$target_ratio" 'BEGIN { exit !(r >= t) }'; then
  echo "wall-time target met"
else
  echo "wall-time target NOT met"
fi
