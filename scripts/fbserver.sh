# Sourced by the test script: starts Debian's Firebird server on loopback for the
# client-mode tests and gives SYSDBA a known password.
FBSERVER_PASSWORD=masterkey
FBSERVER_STARTED=""

fbserver_listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

fbserver_sql() {  # fbserver_sql PASSWORD SQL -- runs SQL through the server on a scratch database
  local db="/tmp/zelvanor-fbserver-scratch.fdb"
  if [ ! -f "$db" ]; then
    echo "CREATE DATABASE 'localhost:$db' USER 'SYSDBA' PASSWORD '$1';" | isql-fb -q >/dev/null 2>&1 || return 1
  fi
  echo "$2" | isql-fb -q -user SYSDBA -password "$1" "localhost:$db" >/dev/null 2>&1
}

fbserver_start() {
  if ! fbserver_listening; then
    /usr/sbin/firebird >/tmp/zelvanor-fbserver.log 2>&1 &
    FBSERVER_STARTED=$!
    for _ in $(seq 1 100); do fbserver_listening && break; sleep 0.1; done
  fi
  fbserver_listening || { echo "The Firebird server did not start"; return 1; }
  fbserver_sql "$FBSERVER_PASSWORD" "SELECT 1 FROM RDB\$DATABASE;" && return 0
  local installed
  installed=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password 2>/dev/null)
  rm -f /tmp/zelvanor-fbserver-scratch.fdb
  fbserver_sql "$installed" "ALTER USER SYSDBA PASSWORD '$FBSERVER_PASSWORD';" \
    || { echo "Could not set the SYSDBA password of the Firebird server"; return 1; }
}

fbserver_stop() {
  [ -n "$FBSERVER_STARTED" ] && kill "$FBSERVER_STARTED" 2>/dev/null
  return 0
}
