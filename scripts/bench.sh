#!/usr/bin/env bash
# Builds the benchmarks into their own folder and runs every one of them, one after another,
# then prints one table: program, measure, ratio, target, peak memory and whether the row
# passed. Exits 1 when a program fails (non-zero exit, or no ratio printed) or a ratio is
# above its target. Not part of CI: a whole run takes several minutes and its figures depend
# on the machine and its load.
#
#   ./scripts/bench.sh                          build and run every bench_* program
#   ./scripts/bench.sh bench_balanco bench_cfe  only these
#
# KORVA_BENCH_BUILD_DIR: the build folder (build-bench beside the sources; the test build is
# not touched). KORVA_BENCH_TIMEOUT: seconds a program may run (1800). KORVA_BENCH_NO_BUILD=1
# runs what is built. The build takes KORVA_JOBS and KORVA_DEBUG_INFO as scripts/build.sh does.
#
# Each benchmark prints, beside its own words, one line per ratio that this script reads:
# "bench-ratio<TAB>measure<TAB>ratio<TAB>target" (bench/BenchRazao.h; target "-" where the
# benchmark sets none, which passes). Peak memory is the program's maximum resident set size.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVA_BENCH_BUILD_DIR:-$top/build-bench}
limite=${KORVA_BENCH_TIMEOUT:-1800}

todos=()
for def in "$top"/bench/bench_*.cmake; do
  todos+=("$(basename "$def" .cmake)")
done
if [ $# -gt 0 ]; then programas=("$@"); else programas=("${todos[@]}"); fi

if [ "${KORVA_BENCH_NO_BUILD:-0}" != 1 ]; then
  KORVA_BUILD_DIR="$build" KORVA_BENCH=ON KORVA_DEBUG_INFO="${KORVA_DEBUG_INFO:-OFF}" \
    KORVA_BUILD_TARGETS="${programas[*]}" "$top/scripts/build.sh" || { echo "bench.sh: the build failed" >&2; exit 2; }
fi

# The benchmarks of windows and forms make their widgets without a screen, as the tests do.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Where the benchmarks that start the tests' local servers find them.
export KORVA_SOURCE_DIR=${KORVA_SOURCE_DIR:-$top}

logs="$build/bench-logs"
mkdir -p "$logs"
trabalho=$(mktemp -d)
trap 'rm -rf "$trabalho"' EXIT

# Runs the command with its output to $1, its peak resident set (kB) to $2; returns its status.
roda_medindo() {
  local saida=$1 pico=$2
  shift 2
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -v -o "$trabalho/time" timeout "$limite" "$@" >"$saida" 2>&1
    local rc=$?
    awk -F': ' '/Maximum resident set size/ {print $2}' "$trabalho/time" >"$pico"
    return $rc
  fi
  # No GNU time: the children's getrusage, through Python.
  python3 - "$pico" "$limite" "$@" >"$saida" 2>&1 <<'EOF'
import resource, subprocess, sys
pico, limite, cmd = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
try:
    rc = subprocess.run(cmd, timeout=limite).returncode
except subprocess.TimeoutExpired:
    rc = 124
open(pico, "w").write("%d\n" % resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
sys.exit(rc if rc >= 0 else 128 - rc)
EOF
}

linhas="$trabalho/linhas"
: >"$linhas"
falhas=0
for p in "${programas[@]}"; do
  bin="$build/bin/$p"
  log="$logs/$p.log"
  if [ ! -x "$bin" ]; then
    printf '%s\t(not built)\t-\t-\t-\tFAILED\n' "$p" >>"$linhas"
    falhas=$((falhas + 1))
    continue
  fi
  echo "bench.sh: $p ..." >&2
  inicio=$(date +%s)
  # From a folder of its own, so that what a benchmark leaves in its working folder goes.
  mkdir -p "$trabalho/cwd-$p"
  (cd "$trabalho/cwd-$p" && roda_medindo "$log" "$trabalho/pico" "$bin")
  rc=$?
  segundos=$(( $(date +%s) - inicio ))
  pico_kb=$(cat "$trabalho/pico" 2>/dev/null)
  pico_mb=$(awk -v k="${pico_kb:-0}" 'BEGIN { if (k > 0) printf "%.0f", k / 1024; else print "-" }')
  echo "bench.sh: $p exit $rc, ${segundos} s, peak ${pico_mb} MB (log: $log)" >&2
  awk -F'\t' -v p="$p" -v rc="$rc" -v mb="$pico_mb" '
    $1 == "bench-ratio" {
      n++
      ok = ($4 == "-" || $3 + 0 <= $4 + 0)
      estado = (rc != 0) ? "FAILED (exit " rc ")" : (ok ? "ok" : "ABOVE TARGET")
      alvo = ($4 == "-") ? "-" : "<= " ($4 + 0)
      printf "%s\t%s\t%s\t%s\t%s\t%s\n", p, $2, $3, alvo, mb, estado
    }
    END {
      if (n == 0) printf "%s\t(no ratio printed)\t-\t-\t%s\tFAILED (exit %s)\n", p, mb, rc
    }' "$log" >>"$linhas"
  if [ "$rc" -ne 0 ] || ! grep -q '^bench-ratio' "$log"; then falhas=$((falhas + 1)); fi
done

# The table, as Markdown.
printf '\n| Program | Measure | Ratio | Target | Peak memory (MB) | Result |\n'
printf '|---|---|---|---|---|---|\n'
awk -F'\t' '{ printf "| `%s` | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6 }' "$linhas"
acima=$(awk -F'\t' '$6 == "ABOVE TARGET"' "$linhas" | wc -l)
echo
echo "$(wc -l <"$linhas") rows; $acima above target; $falhas programs failed; logs in $logs"
[ "$falhas" -eq 0 ] && [ "$acima" -eq 0 ]
