#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1 for the tests, with a test user.
#   fbserver.sh start   -> prints the environment lines the tests read
#   fbserver.sh stop
set -euo pipefail
state=${KORVA_FBSERVER_STATE:-/tmp/korva-fbserver}
port=${KORVA_FBSERVER_PORT:-3050}
user=KORVA_T
case "${1:-}" in
start)
  mkdir -p "$state"; chmod 1777 "$state"
  if [ -f "$state/pid" ] && kill -0 "$(cat "$state/pid")" 2>/dev/null; then
    :
  else
    pkill -x fbguard 2>/dev/null || true; pkill -x firebird 2>/dev/null || true; sleep 0.5
    pass=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    echo "$pass" > "$state/password"; chmod 600 "$state/password"
    # With the server stopped, an embedded connection can write the security database.
    tmpdb="$state/useradmin.fdb"; rm -f "$tmpdb"
    printf "CREATE DATABASE '%s' USER 'SYSDBA';\nCREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$tmpdb" "$user" "$pass" \
      | isql-fb -q -user SYSDBA >/dev/null
    rm -f "$tmpdb"
    # The test user may create the databases of the tests.
    printf "GRANT CREATE DATABASE TO USER %s;\nCOMMIT;\n" "$user" \
      | isql-fb -q -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb >/dev/null
    chown -R firebird:firebird /var/lib/firebird 2>/dev/null || true
    /usr/sbin/fbguard -daemon -forever -pidfile "$state/pid"
    for i in $(seq 1 50); do
      (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
      sleep 0.2
    done
  fi
  echo "KORVA_TEST_FBSERVER=localhost/$port"
  echo "KORVA_TEST_FBUSER=$user"
  echo "KORVA_TEST_FBPASSWORD_FILE=$state/password"
  echo "KORVA_TEST_FBDIR=$state"
  ;;
stop)
  if [ -f "$state/pid" ]; then kill "$(cat "$state/pid")" 2>/dev/null || true; rm -f "$state/pid"; fi
  pkill -x firebird 2>/dev/null || true
  ;;
*) echo "usage: $0 start|stop" >&2; exit 2;;
esac
