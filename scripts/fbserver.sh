#!/usr/bin/env bash
# A Firebird server of its own for one test run, on 127.0.0.1, with a test user.
#
#   fbserver.sh start         -> starts it and prints the environment lines the tests read
#   fbserver.sh stop [STATE]  -> ends that server (by its pid) and removes its folder
#
# Each instance lives in its own state folder (KORVA_FBSERVER_STATE, else a new one made
# with mktemp, printed by start): its configuration (FIREBIRD), lock folder (FIREBIRD_LOCK),
# temporary folder (FIREBIRD_TMP), its own security database (with the test user, who may create
# databases, and a second user who may not) and the databases the tests create. It listens on
# its own port (KORVA_FBSERVER_PORT, else a free one) and requires wire encryption
# (KORVA_FBSERVER_WIRECRYPT sets another level, for a test of the refusal). The system's
# Firebird installation is used only for its programs, plugins and messages: its security
# database, configuration and lock folder are never written, and no process other than the
# one this script started is ever signalled. Two runs on one machine do not disturb each other.
set -euo pipefail

fblib=${KORVA_FBSERVER_LIB:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
server_bin=${KORVA_FBSERVER_BIN:-/usr/sbin/firebird}
isql=${KORVA_FBSERVER_ISQL:-isql-fb}
user=KORVA_T
# A second user that is not the server's administrator and owns nothing: the stations' account,
# which reaches a database only through the rights its owner grants (the program's role).
station_user=KORVA_E
marker=.korva-fbserver

die() { echo "fbserver.sh: $*" >&2; exit 1; }

# True when process $1 holds a socket listening on 127.0.0.1:$2 (read from /proc, so that a
# port someone else answers on is never taken for ours).
listens_on() {
  local pid=$1 port=$2 hexport inodes fd
  hexport=$(printf '%04X' "$port")
  inodes=$(awk -v p=":$hexport" '$4 == "0A" && substr($2, length($2) - 4) == p { print $10 }' /proc/net/tcp 2>/dev/null)
  [ -n "$inodes" ] || return 1
  for fd in /proc/"$pid"/fd/*; do
    local target
    target=$(readlink "$fd" 2>/dev/null) || continue
    for inode in $inodes; do [ "$target" = "socket:[$inode]" ] && return 0; done
  done
  return 1
}

# True when port $1 has a listener on any local address.
port_busy() {
  local hexport
  hexport=$(printf '%04X' "$1")
  awk -v p=":$hexport" '$4 == "0A" && substr($2, length($2) - 4) == p { found = 1 } END { exit !found }' \
    /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

pick_port() {
  local port i
  for i in $(seq 1 200); do
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
    port_busy "$port" || { echo "$port"; return 0; }
  done
  die "no free port found"
}

# True when $1 is the pid of the server started in state folder $2 (guards against a
# recycled pid: same program, started with this folder's configuration).
is_our_server() {
  local pid=$1 state=$2
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 1
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$server_bin")" ] || return 1
  tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$state/conf"
}

print_env() {
  local state=$1
  echo "KORVA_FBSERVER_STATE=$state"
  echo "KORVA_TEST_FBSERVER=127.0.0.1/$(cat "$state/port")"
  echo "KORVA_TEST_FBUSER=$user"
  echo "KORVA_TEST_FBPASSWORD_FILE=$state/password"
  echo "KORVA_TEST_FBSTATION_USER=$station_user"
  echo "KORVA_TEST_FBSTATION_PASSWORD_FILE=$state/station-password"
  echo "KORVA_TEST_FBDIR=$state/db"
}

# Writes the instance's configuration for port $2 into state folder $1.
write_conf() {
  local state=$1 port=$2
  cat > "$state/conf/firebird.conf" <<EOF
# Test instance made by scripts/fbserver.sh; removed when it stops.
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $state/system/security3.fdb
AuthServer = Srp
UserManager = Srp
WireCrypt = ${KORVA_FBSERVER_WIRECRYPT:-Required}
DatabaseAccess = Restrict $state/db
TempDirectories = $state/tmp
UdfAccess = None
ExternalFileAccess = None
GuardianOption = 0
EOF
  cat > "$state/conf/databases.conf" <<EOF
security.db = $state/system/security3.fdb
{
	RemoteAccess = false
}
EOF
}

start() {
  local state=${KORVA_FBSERVER_STATE:-}
  if [ -z "$state" ]; then
    state=$(mktemp -d "${TMPDIR:-/tmp}/korva-fbserver.XXXXXX")
  else
    mkdir -p "$state"
    state=$(cd "$state" && pwd -P)
    if [ -f "$state/$marker" ] && [ -f "$state/pid" ] && is_our_server "$(cat "$state/pid")" "$state"; then
      print_env "$state"; return 0
    fi
    [ -z "$(ls -A "$state")" ] || [ -f "$state/$marker" ] || die "$state is not empty and not a test-server folder"
  fi
  touch "$state/$marker"
  # A failed start leaves nothing behind.
  start_state=$state
  trap 'if [ -n "${start_state:-}" ]; then stop "$start_state" >/dev/null 2>&1 || true; fi' EXIT

  rm -rf "$state/conf" "$state/lock" "$state/tmp" "$state/db" "$state/system"
  mkdir -p "$state/conf" "$state/lock" "$state/tmp" "$state/db" "$state/system"
  local f
  for f in plugins.conf firebird.msg fbtrace.conf plugins UDF lib; do
    [ -e "$fblib/$f" ] && ln -s "$fblib/$f" "$state/conf/$f"
  done
  # The character-set module is copied: reached through a link, the server loads it but
  # offers none of its character sets (WIN1252 "is not installed").
  cp -r "$fblib/intl" "$state/conf/intl"

  export FIREBIRD=$state/conf FIREBIRD_LOCK=$state/lock FIREBIRD_TMP=$state/tmp
  unset ISC_USER ISC_PASSWORD

  local pass station_pass
  pass=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  station_pass=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
  (umask 077; echo "$pass" > "$state/password"; echo "$station_pass" > "$state/station-password")

  # The instance's own security database, made while its server is stopped: an embedded
  # connection creates it and the test user, who may create the databases of the tests.
  write_conf "$state" 3050
  printf "CREATE DATABASE '%s' USER 'SYSDBA';\nCREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nGRANT CREATE DATABASE TO USER %s;\nCREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" \
    "$state/system/security3.fdb" "$user" "$pass" "$user" "$station_user" "$station_pass" \
    | "$isql" -q -user SYSDBA >"$state/isql.log" 2>&1 || { cat "$state/isql.log" >&2; die "cannot create the security database"; }

  # As root the server runs as the unprivileged firebird user, which owns the instance's folders.
  local run_as=()
  if [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then
    chown -R firebird:firebird "$state/conf" "$state/lock" "$state/tmp" "$state/db" "$state/system"
    chmod 711 "$state"
    run_as=(setpriv --reuid=firebird --regid=firebird --init-groups)
  fi

  local attempt port pid i up
  for attempt in 1 2 3 4 5; do
    port=${KORVA_FBSERVER_PORT:-$(pick_port)}
    if [ -n "${KORVA_FBSERVER_PORT:-}" ] && port_busy "$port"; then die "port $port is already in use"; fi
    write_conf "$state" "$port"
    echo "$port" > "$state/port"
    "${run_as[@]}" "$server_bin" </dev/null >"$state/server.log" 2>&1 &
    pid=$!
    echo "$pid" > "$state/pid"
    up=0
    for i in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      if listens_on "$pid" "$port"; then up=1; break; fi
      sleep 0.1
    done
    [ "$up" -eq 1 ] && break
    # Another process took the port first, or the server failed: end ours and try again.
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    rm -f "$state/pid"
    [ -z "${KORVA_FBSERVER_PORT:-}" ] || break
  done
  [ "$up" -eq 1 ] || { cat "$state/server.log" >&2; die "the server did not start"; }
  start_state=
  trap - EXIT
  print_env "$state"
}

stop() {
  local state=${1:-${KORVA_FBSERVER_STATE:-}}
  [ -n "$state" ] || die "stop needs the state folder (argument or KORVA_FBSERVER_STATE)"
  [ -d "$state" ] || return 0
  state=$(cd "$state" && pwd -P)
  [ -f "$state/$marker" ] || die "$state is not a test-server folder"
  if [ -f "$state/pid" ]; then
    local pid i
    pid=$(cat "$state/pid")
    if is_our_server "$pid" "$state"; then
      kill -TERM "$pid" 2>/dev/null || true
      for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      # Its databases are thrown away: a server slow to shut down is simply ended.
      kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
      for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
  rm -rf "$state"
}

case "${1:-}" in
start) start ;;
stop) stop "${2:-}" ;;
*) echo "usage: $0 start | stop [state-folder]" >&2; exit 2 ;;
esac
