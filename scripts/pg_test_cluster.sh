#!/bin/bash
# A private PostgreSQL 15 cluster for tests.
#
#   eval "$(scripts/pg_test_cluster.sh start DIR)"   # DIR e.g. $(mktemp -d /tmp/leafpg.XXXXXX)
#   scripts/pg_test_cluster.sh stop DIR
#
# start: initdb in DIR/data, listen on 127.0.0.1 only on a free port, unix
# socket in DIR, password (scram) login for the admin user; prints
#   export LEAF_TEST_PG_HOST=127.0.0.1 LEAF_TEST_PG_PORT=N LEAF_TEST_PG_USER=... LEAF_TEST_PG_PASSWORD=...
# The admin user is LEAF_TEST_PG_USER (default leafadmin); its password is
# LEAF_TEST_PG_PASSWORD when set, else a random one. Run as root the server
# runs as the postgres OS user, so DIR must be reachable by it (/tmp is).
# stop: shuts the cluster down and removes DIR.
set -euo pipefail

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}

die() { echo "pg_test_cluster: $*" >&2; exit 1; }

usage() { die "usage: $0 start DIR | stop DIR"; }

[ $# -eq 2 ] || usage
action=$1
dir=$2

# As root, the cluster belongs to the postgres OS user.
if [ "$(id -u)" = 0 ]; then
    id postgres >/dev/null 2>&1 || die "no postgres OS user (install postgresql-15)"
    as_pg() { runuser -u postgres -- "$@"; }
else
    as_pg() { "$@"; }
fi

port_is_free() {
    ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
    [ -x "$PG_BIN/initdb" ] || die "PostgreSQL 15 not found in $PG_BIN"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    [ -e "$dir/data" ] && die "$dir/data exists already"
    chmod 700 "$dir"
    if [ "$(id -u)" = 0 ]; then chown postgres: "$dir"; fi

    local user=${LEAF_TEST_PG_USER:-leafadmin}
    local password=${LEAF_TEST_PG_PASSWORD:-}
    if [ -z "$password" ]; then
        password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    fi
    local pwfile="$dir/pwfile"
    (umask 077; printf '%s\n' "$password" >"$pwfile")
    if [ "$(id -u)" = 0 ]; then chown postgres: "$pwfile"; fi
    if ! as_pg "$PG_BIN/initdb" -D "$dir/data" -U "$user" --pwfile="$pwfile" \
            --auth-local=scram-sha-256 --auth-host=scram-sha-256 \
            -E UTF8 --locale=C >"$dir/initdb.log" 2>&1; then
        rm -f "$pwfile"
        cat "$dir/initdb.log" >&2
        die "initdb failed"
    fi
    rm -f "$pwfile"

    local port tries=0
    while :; do
        port=$(( 20000 + RANDOM % 20000 ))
        tries=$((tries + 1))
        if port_is_free "$port" && as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
                -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir \
                    -c max_connections=300 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
                start >/dev/null 2>&1; then
            break
        fi
        [ $tries -lt 10 ] || { tail -20 "$dir/server.log" >&2 2>/dev/null; die "could not start the server"; }
    done
    echo "$port" >"$dir/port"
    printf 'export LEAF_TEST_PG_HOST=127.0.0.1 LEAF_TEST_PG_PORT=%s LEAF_TEST_PG_USER=%q LEAF_TEST_PG_PASSWORD=%q\n' \
        "$port" "$user" "$password"
}

stop() {
    [ -d "$dir" ] || exit 0
    # Only a folder this script made is removed.
    [ -f "$dir/data/PG_VERSION" ] || [ -f "$dir/port" ] || die "$dir is not a test cluster"
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case $action in
    start) start ;;
    stop) stop ;;
    *) usage ;;
esac
