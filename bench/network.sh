# shellcheck shell=bash
# The benchmark's network part, sourced by bench/run.sh (whose variables and helpers it uses):
# copies into PostgreSQL directly and through bench_delay_proxy, which holds every chunk of bytes
# $delay ms in each direction; the command line with --jobs 1, 2 and 4; and the program's faithful
# copy of one typed table against pgloader and against SQLite's CSV output piped into psql's
# \copy, the tools a user would otherwise pick.

proxy_port=

# The delay proxy in front of the stand's PostgreSQL, for as long as run.sh runs (its cleanup
# ends it). Its log gets a line for every connection that ends.
start_proxy() {
  "$bin/bench_delay_proxy" --to "$PGPORT" --delay-ms "$delay" > "$work/proxy.port" 2> "$work/proxy.log" &
  proxy_pid=$!
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    [ -s "$work/proxy.port" ] && break
    sleep 0.05
  done
  proxy_port=$(head -1 "$work/proxy.port")
  [ -n "$proxy_port" ] || { echo "the delay proxy did not start:" >&2; cat "$work/proxy.log" >&2; exit 1; }
}

port_of() {   # <direct|proxy>
  if [ "$1" = proxy ]; then echo "$proxy_port"; else echo "$PGPORT"; fi
}

# What went through the proxy since its log had <lines> lines: "answers=N late_us=F", N the
# chunks the server sent its clients (each answer a client waits for ends a round trip; the
# clients' own chunks count large requests several times) and F how late the proxy passed
# chunks on, on average (it too waits for a core).
proxy_traffic() {   # <lines>
  sleep 0.2   # a connection is logged once both of its ends have closed
  tail -n +"$(($1 + 1))" "$work/proxy.log" | awk '
    /^link / { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
               answers += v["down_chunks"]; all = v["up_chunks"] + v["down_chunks"]; n += all; late += all * v["late_us_mean"] }
    END { printf "answers=%d late_us=%.0f\n", answers, n ? late / n : 0 }'
}

proxy_log_lines() { wc -l < "$work/proxy.log"; }

rate() { awk -v r="$(echo "$1" | field rows)" -v s="$(echo "$1" | field seconds)" 'BEGIN { print r / s }'; }

# One copy by the command given, reaching PostgreSQL directly or through the proxy: its rate goes
# to <rates>, and through the proxy the server's answers during it to <traffic>. Prints the
# command's "rows= seconds=" line.
measured_copy() {   # <direct|proxy> <rates> <traffic> <command>...
  local via=$1 rates=$2 traffic=$3 lines result
  shift 3
  lines=$(proxy_log_lines)
  result=$(pg_port=$(port_of "$via") "$@") || return 1
  rate "$result" >> "$rates"
  if [ "$via" = proxy ]; then proxy_traffic "$lines" >> "$traffic"; fi
  echo "$result"
}

# The command line's copy of the four tables with --jobs 1, 2 and 4, directly and through the
# proxy, interleaved; the rows written are checked against the rows there are.
compare_network_jobs() {
  local via jobs result ratio2 ratio4
  echo "| path | tables | rows each | --jobs 1 rows/s | --jobs 2 rows/s | --jobs 4 rows/s | jobs 2 / jobs 1 | jobs 4 / jobs 1 |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|"
  for via in direct proxy; do
    for jobs in 1 2 4; do : > "$work/net-$via-$jobs"; : > "$work/traffic-$jobs"; done
  done
  for ((run = 1; run <= runs; run++)); do
    for via in direct proxy; do
      for jobs in 1 2 4; do
        result=$(measured_copy "$via" "$work/net-$via-$jobs" "$work/traffic-$jobs" \
          cli_copy "$jobs" "${jobsTables[@]}") || return 1
        if [ "$(echo "$result" | field rows)" != $((rows * ${#jobsTables[@]})) ]; then
          echo "the command line's copy with --jobs $jobs ($via) wrote $(echo "$result" | field rows) rows" >&2
          return 1
        fi
      done
    done
  done
  for via in direct proxy; do
    ratio2=$(paste "$work/net-$via-2" "$work/net-$via-1" | awk '{ print $1 / $2 }' | median)
    ratio4=$(paste "$work/net-$via-4" "$work/net-$via-1" | awk '{ print $1 / $2 }' | median)
    printf '| %s | %s | %s | %.0f | %.0f | %.0f | %.3f | %.3f |\n' "$(path_name "$via")" "${#jobsTables[@]}" "$rows" \
      "$(median < "$work/net-$via-1")" "$(median < "$work/net-$via-2")" "$(median < "$work/net-$via-4")" "$ratio2" "$ratio4"
  done
  echo
  for jobs in 1 2 4; do
    printf 'Through the proxy, --jobs %s: the server answered %s times a run (%s per 1,000 rows); chunks passed on %s us late on average.\n' \
      "$jobs" "$(field answers < "$work/traffic-$jobs" | median)" \
      "$(field answers < "$work/traffic-$jobs" | median | awk -v r=$((rows * ${#jobsTables[@]})) '{ printf "%.1f", $1 / r * 1000 }')" \
      "$(field late_us < "$work/traffic-$jobs" | median)"
  done
  for jobsTable in "${jobsTables[@]}"; do "$bin/bench_floor" drop "$oracle" "$jobsTable"; done
}

path_name() {   # <direct|proxy>
  if [ "$1" = proxy ]; then echo "proxy, $delay ms each way"; else echo "direct"; fi
}

# The typed table the contenders copy: the program's faithful copy makes these columns of the
# SQLite table's, and psql's \copy gets them made the same.
typed_columns="id integer, amount numeric(12,2), label varchar(100), day date, at timestamp(6), note text"

pg_count() {   # <table>: its rows in PostgreSQL
  psql -tA -h "$PGHOST_SOCKET" -p "$PGPORT" -U scott -d scott -c "SELECT count(*) FROM $1"
}

# One copy of the typed table $typed from the SQLite source into PostgreSQL on $pg_port by one
# contender, the table dropped first, timed from start to exit. Prints "rows= seconds=", the
# rows counted in PostgreSQL afterwards: a contender that fails, or drops rows without failing,
# is never reported fast.
contender_copy() {   # <program|pgloader|psql-copy>
  local who=$1 start end result count
  "$bin/bench_floor" drop "$oracle" "$typed"
  start=$(date +%s.%N)
  case $who in
    program)
      result=$(cli_mode=--faithful cli_copy 1 "$typed") || return 1
      end=$(awk -v s="$start" -v d="$(echo "$result" | field seconds)" 'BEGIN { printf "%.6f", s + d }') ;;
    pgloader)
      cat > "$work/pgloader.load" <<LOAD
LOAD DATABASE
  FROM sqlite://$TW_STAND/bench.db
  INTO pgsql://scott:tiger@127.0.0.1:$pg_port/scott
  WITH include drop, create tables, create no indexes, reset no sequences
  INCLUDING ONLY TABLE NAMES LIKE '$typed';
LOAD
      if ! pgloader --root-dir "$work/pgloader" "$work/pgloader.load" > "$work/pgloader.out" 2>&1; then
        echo "pgloader failed:" >&2
        tail -20 "$work/pgloader.out" >&2
        return 1
      fi
      end=$(date +%s.%N) ;;
    psql-copy)
      if ! sqlite3 -csv -noheader "$TW_STAND/bench.db" "SELECT * FROM $typed" |
          PGPASSWORD=tiger psql -X -q -v ON_ERROR_STOP=1 "host=127.0.0.1 port=$pg_port user=scott dbname=scott" \
            -c "CREATE TABLE $typed($typed_columns)" -c "\\copy $typed FROM pstdin WITH (FORMAT csv)" \
            > "$work/psql.out" 2>&1; then
        echo "SQLite's CSV output into psql's \\copy failed:" >&2
        cat "$work/psql.out" >&2
        return 1
      fi
      end=$(date +%s.%N) ;;
  esac
  count=$(pg_count "$typed")
  if [ "$count" != "$typed_rows" ]; then
    echo "$who copied $count of $typed_rows rows" >&2
    return 1
  fi
  awk -v r="$count" -v s="$start" -v e="$end" 'BEGIN { printf "rows=%d seconds=%.6f\n", r, e - s }'
}

contenders=(program pgloader psql-copy)

# The three contenders on the typed table, directly and through the proxy, interleaved.
compare_contenders() {
  local via who
  echo "| path | rows | program rows/s | pgloader rows/s | psql \\copy rows/s | program / pgloader | program / psql \\copy |"
  echo "|---|---:|---:|---:|---:|---:|---:|"
  for via in direct proxy; do
    for who in "${contenders[@]}"; do : > "$work/cont-$via-$who"; : > "$work/traffic-$who"; done
  done
  for ((run = 1; run <= runs; run++)); do
    for via in direct proxy; do
      for who in "${contenders[@]}"; do
        measured_copy "$via" "$work/cont-$via-$who" "$work/traffic-$who" contender_copy "$who" > /dev/null || return 1
      done
    done
  done
  for via in direct proxy; do
    printf '| %s | %s | %.0f | %.0f | %.0f | %.3f | %.3f |\n' "$(path_name "$via")" "$typed_rows" \
      "$(median < "$work/cont-$via-program")" "$(median < "$work/cont-$via-pgloader")" "$(median < "$work/cont-$via-psql-copy")" \
      "$(paste "$work/cont-$via-program" "$work/cont-$via-pgloader" | awk '{ print $1 / $2 }' | median)" \
      "$(paste "$work/cont-$via-program" "$work/cont-$via-psql-copy" | awk '{ print $1 / $2 }' | median)"
  done
  echo
  for who in "${contenders[@]}"; do
    printf 'Through the proxy, %s: the server answered %s times a copy; chunks passed on %s us late on average.\n' \
      "$who" "$(field answers < "$work/traffic-$who" | median)" "$(field late_us < "$work/traffic-$who" | median)"
  done
  "$bin/bench_floor" drop "$oracle" "$typed"
}
