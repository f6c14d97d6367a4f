# What the window benches (bench/desktop.sh, bench/windows.sh) share: their options, one
# measured run through the window probe, the series of runs, and the table of medians.
#   source scripts/lib/bench.sh
#
# bench_options NAMES -- ARG...: sets the variable of each "--name value" whose name is in
# NAMES (space-separated, e.g. "game runs settle idle"); -h/--help prints the calling script's
# head comment (from its second line up to "set -euo"), anything else that and exit 2.
bench_options() {
  local names=" $1 " name
  shift 2
  while [ $# -gt 0 ]; do
    name=${1#--}
    case "$1" in
      -h|--help) bench_usage 0 ;;
    esac
    if [ "$name" != "$1" ] && [[ "$names" == *" $name "* ]] && [ $# -ge 2 ]; then
      printf -v "$name" '%s' "$2"
      shift 2
    else
      echo "unknown argument: $1" >&2
      bench_usage 2
    fi
  done
}

bench_usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit "${1:-0}"
}

# bench_measure SIDE SETTLE IDLE COMMAND...: one run of COMMAND under the probe ($probe);
# a measured run (IDLE > 0) adds a line "SIDE key=value..." to $work/results. The sides
# named in bench_notice_sides should show the start-up notice: a run that saw none is
# flagged.
bench_notice_sides=""
bench_measure() {
  local side=$1 settle_s=$2 idle_s=$3 line
  shift 3
  if ! line=$("$probe" --settle "$settle_s" --idle "$idle_s" -- "$@" 2>>"$work/$side.log"); then
    echo "the $side run failed:" >&2
    tail -n 20 "$work/$side.log" >&2
    exit 1
  fi
  if [ "$idle_s" != 0 ]; then
    echo "$side $line" >>"$work/results"
    case " $bench_notice_sides :$line" in
      *" $side "*notice_ms=-1*) echo "  warning: no start-up notice seen" >&2 ;;
    esac
  fi
  printf '  %-8s %s\n' "$side" "$line"
}

# bench_series: one warm-up round (bench_round 1 0), then $runs measured rounds
# (bench_round $settle $idle); the caller defines bench_round, which runs each side once.
bench_series() {
  local i
  echo "display $DISPLAY (Xvfb 1024x768x24, openbox); $runs runs each, ${settle} s settle," \
    "${idle} s idle; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "warm-up"
  bench_round 1 0
  for i in $(seq "$runs"); do
    echo "run $i"
    bench_round "$settle" "$idle"
  done
  echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
}

# bench_table "KEY..." "SIDE..." "A/B...": a row per figure KEY with each side's median
# (min-max) over $work/results, then the ratio of the medians for each pair A/B.
bench_table() {
  awk -v idle="$idle" -v settle="$settle" -v keys_list="$1" -v sides_list="$2" \
    -v ratios_list="$3" '
    function median(list, n,   sorted, i, j, t) {
      for (i = 1; i <= n; i++) sorted[i] = list[i]
      for (i = 2; i <= n; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
          t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
      lo = sorted[1]; hi = sorted[n]
      return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    {
      side = $1
      n[side]++
      for (f = 2; f <= NF; f++) {
        split($f, kv, "=")
        value = kv[2]
        if (kv[1] == "hwm_kib") value /= 1024
        values[side, kv[1], n[side]] = value
      }
    }
    END {
      names["map_ms"] = "start to main window map, ms"
      names["map_cpu_ms"] = "CPU used by the map, ms"
      names["notice_ms"] = "start to notice map, ms"
      names["hwm_kib"] = "peak RSS " settle " s after map, MiB"
      names["cpu_ms"] = "CPU in " idle " s idle, ms (stat)"
      names["cpu_clock_ms"] = "CPU in " idle " s idle, ms (clock)"
      names["vcsw"] = "voluntary switches in " idle " s"
      nk = split(keys_list, keys, " ")
      ns = split(sides_list, sides, " ")
      nr = split(ratios_list, ratios, " ")
      head = sprintf("%-34s", "figure (median, min-max)")
      for (s = 1; s <= ns; s++) head = head sprintf(" %-22s", sides[s])
      for (r = 1; r <= nr; r++) head = head sprintf(" %-16s", ratios[r])
      print head
      for (k = 1; k <= nk; k++) {
        key = keys[k]
        line = sprintf("%-34s", names[key])
        for (s = 1; s <= ns; s++) {
          side = sides[s]
          for (i = 1; i <= n[side]; i++) list[i] = values[side, key, i]
          m[side] = median(list, n[side])
          line = line sprintf(" %-22s", sprintf("%.1f (%.1f-%.1f)", m[side], lo, hi))
        }
        for (r = 1; r <= nr; r++) {
          split(ratios[r], pair, "/")
          line = line sprintf(" %-16s", m[pair[2]] > 0 ? sprintf("%.2f", m[pair[1]] / m[pair[2]]) : "n/a")
        }
        print line
      }
      if (index(" " keys_list " ", " cpu_ms "))
        print "(stat counts whole clock ticks of 10 ms; clock is the process CPU clock)"
    }' "$work/results"
}
