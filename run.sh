#!/usr/bin/env bash
# Installs what Leafhall needs, builds it, creates the embedded demo
# database on first start, and runs the application server.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"

bin=$top/build/bin
home=${LEAF_HOME:-$top/.run}
server_dir=$home/server
mkdir -p "$server_dir"
chmod 700 "$home"

# The first operator's password: given in LEAF_FIRST_OPERATOR_PASSWORD, or
# made up once and kept (readable by this user only) beside the database.
password_file=$home/admin-password
if [ ! -f "$server_dir/Leafhall.db" ]; then
  if [ -z "${LEAF_FIRST_OPERATOR_PASSWORD:-}" ]; then
    LEAF_FIRST_OPERATOR_PASSWORD=$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
  fi
  (umask 077; printf '%s\n' "$LEAF_FIRST_OPERATOR_PASSWORD" >"$password_file")
  export LEAF_FIRST_OPERATOR_PASSWORD
  echo "Creating the demo database in $server_dir ..."
  "$bin/Leafsetup" --create --engine sqlite --database "$server_dir/Leafhall.db" --config-dir "$server_dir" --demo
fi

port=${LEAF_PORT:-211}
if [ "$(id -u)" -ne 0 ] && [ "$port" -lt 1024 ]; then port=2110; fi

headless=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then headless=(--headless); fi

# Where a display exists, the till and the office client open at their
# login windows with this server in their lists.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  mkdir -p "$home/till" "$home/office"
  (sleep 2; exec "$bin/Leaftill" --config-dir "$home/till" --server "127.0.0.1:$port") &
  (sleep 2; exec "$bin/Leafhall" --config-dir "$home/office" --server "127.0.0.1:$port") &
fi

cat <<INFO

Leafhall application server on port $port (database: $server_dir/Leafhall.db)
  Log in as:   Admin / $(cat "$password_file" 2>/dev/null || echo "(the password given when the database was created)")
  Till:        Leaftill opens where a display exists; cashier shouyin (shop 002 城东分店), same password
  Office:      Leafhall opens where a display exists; log in as Admin
  Try it:      LEAF_PW=\$(cat $password_file) $bin/leafctl --host 127.0.0.1:$port --user Admin --password-env LEAF_PW query "select ShopId, ShopName from ShopInfo"
  Stop:        Ctrl+C

INFO
exec "$bin/Leafserve" "${headless[@]}" --config-dir "$server_dir" --port "$port"
