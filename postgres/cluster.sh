# shellcheck shell=bash
# A throw-away PostgreSQL cluster for the tests and the benchmark, sourced by
# them: `start_cluster BINDIR` starts one in a new temporary folder, on a Unix
# socket there and no TCP port, and sets PGHOST and PGPORT; it is stopped and
# removed when the script exits, however it exits. The server refuses to run
# as root, so as root it runs as the postgres user.

cluster_dir=
as_server() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  if [ -n "$cluster_dir" ]; then
    as_server "$pg_bindir/pg_ctl" -D "$cluster_dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    # What a coverage build's extension counted in each session, for the
    # coverage report.
    if [ -d "$cluster_dir/profiles" ]; then
      cp "$cluster_dir"/profiles/*.profraw "${LLVM_PROFILE_FILE%/*}/" 2>/dev/null || true
    fi
    rm -rf "$cluster_dir"
  fi
}

start_cluster() {
  pg_bindir=$1
  cluster_dir=$(mktemp -d "${TMPDIR:-/tmp}/checkdigit-pg.XXXXXX")
  trap stop_cluster EXIT
  if [ "$(id -u)" = 0 ]; then
    chown postgres "$cluster_dir"
  fi
  # SQL_ASCII keeps every byte of a text as it is, as the program sees them.
  as_server "$pg_bindir/initdb" -D "$cluster_dir/data" -U postgres -A trust \
    -E SQL_ASCII --locale=C >"$cluster_dir/initdb.log" 2>&1 ||
    { cat "$cluster_dir/initdb.log" >&2; return 1; }
  # With no TCP listener the port only names the socket, so any is free.
  export PGHOST=$cluster_dir PGPORT=5432 PGUSER=postgres
  # A coverage build's extension writes its counts where the server may
  # write; each session's, at its end.
  local profile=()
  if [ -n "${LLVM_PROFILE_FILE:-}" ]; then
    mkdir "$cluster_dir/profiles" && chmod a+rwx "$cluster_dir/profiles"
    profile=("LLVM_PROFILE_FILE=$cluster_dir/profiles/%p-%m.profraw")
  fi
  as_server env "${profile[@]}" "$pg_bindir/pg_ctl" -D "$cluster_dir/data" -l "$cluster_dir/server.log" -w \
    -o "-c listen_addresses='' -k $cluster_dir -p $PGPORT -c max_worker_processes=8" \
    start >/dev/null ||
    { cat "$cluster_dir/server.log" >&2; return 1; }
}
