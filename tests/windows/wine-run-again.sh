#!/usr/bin/env bash
# wine-run --again-if-wine-crashes against a stand-in for the Wine loader: a run whose Wine process
# died of SIGSEGV is made once more and says so, a program's own failure is not run again, and a
# second crash is reported as it is.
#
#   wine-run-again.sh PREFIX ARCH
set -euo pipefail
prefix=$1
arch=$2
wine_run=$(dirname -- "$(realpath -- "$0")")/../../scripts/windows/wine-run
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# The stand-in counts its runs in $work/runs and then does what line N of $work/plan says for its
# Nth run: "crash" dies of SIGSEGV as Wine's own code does, a number exits with that status.
cat >"$work/loader" <<'LOADER'
#!/usr/bin/env bash
echo run >>"$FAKE_WINE_DIR/runs"
action=$(sed -n "$(wc -l <"$FAKE_WINE_DIR/runs")p" "$FAKE_WINE_DIR/plan")
if [[ "$action" == crash ]]; then
  ulimit -c 0
  kill -SEGV $$
fi
exit "$action"
LOADER
chmod +x "$work/loader"

failures=0
# plan (one action per run)  expected status  expected runs  expected message
while IFS='|' read -r plan status runs message; do
  printf '%s\n' $plan >"$work/plan"
  rm -f -- "$work/runs" "$work/err"
  got=0
  FAKE_WINE_DIR=$work KOBANTO_WINE_LOADER=$work/loader \
    "$wine_run" --arch "$arch" --prefix "$prefix" --again-if-wine-crashes test.exe 2>"$work/err" ||
    got=$?
  got_runs=$(wc -l <"$work/runs")
  got_message=$(grep -c 'wine-run: Wine itself crashed (SIGSEGV in its own code) running test.exe; running it once more' "$work/err" || true)
  if [[ "$got $got_runs $got_message" != "$status $runs $message" ]]; then
    echo "plan '$plan': status $got, $got_runs runs, $got_message messages;" \
      "expected status $status, $runs runs, $message messages" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
0|0|1|0
5|5|1|0
crash 0|0|2|1
crash 3|3|2|1
crash crash|139|2|1
CASES
exit $((failures > 0))
