#!/usr/bin/env bash
# Runs a throwaway PostgreSQL cluster for the tests.
#   pg-cluster.sh start DIR   create and start a cluster in DIR (absent or empty),
#                             print its connection URL as the only line on stdout
#   pg-cluster.sh url DIR     print the URL of the cluster running in DIR
#   pg-cluster.sh stop DIR    stop the cluster, if running, and remove DIR
set -euo pipefail

die() {
    echo "pg-cluster.sh: $*" >&2
    exit 1
}

[ $# -eq 2 ] || die "usage: pg-cluster.sh start|url|stop DIR"
cmd=$1
dir=$(realpath -m -- "$2")
# stop removes DIR recursively only when this file says the script created it.
marker=$dir/.pg-cluster

# Debian's own binaries, not whatever wrapper or build sits first in PATH.
initdb=$(printf '%s\n' /usr/lib/postgresql/*/bin/initdb | sort -V | tail -n 1)
[ -x "$initdb" ] || die "no /usr/lib/postgresql/*/bin/initdb; run scripts/setup.sh"
bin=$(dirname "$initdb")

# The server refuses to run as root, so root hands the cluster to an unprivileged user.
runAs=()
if [ "$(id -u)" -eq 0 ]; then
    if [ "$cmd" = start ]; then
        owner=postgres
        if ! id -u "$owner" >/dev/null 2>&1; then
            owner=quilltest
            # A parallel start may have created it in the meantime.
            useradd --system --no-create-home --shell /usr/sbin/nologin "$owner" 2>/dev/null ||
                id -u "$owner" >/dev/null
        fi
    elif [ -d "$dir/data" ]; then
        owner=$(stat -c %U "$dir/data")
    fi
    [ -z "${owner:-}" ] || runAs=(runuser -u "$owner" --)
fi

pgCtl() {
    "${runAs[@]}" "$bin/pg_ctl" -D "$dir/data" "$@"
}

case $cmd in
start)
    # The path goes unquoted into the configuration and the URL.
    [[ $dir =~ ^[A-Za-z0-9._/-]+$ ]] || die "DIR may hold only letters, digits and . _ / -: $dir"
    # A Unix socket path is limited to 107 bytes, socket name included.
    [ ${#dir} -le 80 ] || die "DIR is too long for a Unix socket path: $dir"
    if [ -e "$dir" ] && [ -n "$(ls -A "$dir")" ]; then
        die "$dir exists and is not empty"
    fi
    mkdir -p "$dir/socket"
    log=$dir/server.log
    # Made here so that the chown below lets the server append to it.
    touch "$marker" "$log"
    # Other users, the tests among them, reach the socket through DIR.
    chmod 755 "$dir" "$dir/socket"
    if [ ${#runAs[@]} -gt 0 ]; then
        chown -R "$owner:" "$dir"
        "${runAs[@]}" test -w "$dir/socket" ||
            die "user $owner cannot reach $dir; put it under a directory every user can enter, such as /tmp"
    fi

    # With no TCP listener the port only names the socket file inside DIR, but a
    # port nothing listens on keeps the URL unambiguous should TCP be turned on.
    while :; do
        port=$((20000 + RANDOM % 40000))
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
    done
    url="postgresql:///postgres?host=$dir/socket&port=$port&user=quill"

    fail() {
        echo "pg-cluster.sh: $*; the end of $log:" >&2
        tail -n 30 "$log" >&2 || true
        exit 1
    }
    # The superuser gets a fixed name so that the URL does not depend on who ran it;
    # the C locale keeps sorting the same on every machine.
    "${runAs[@]}" "$initdb" -D "$dir/data" -U quill --auth-local=trust --auth-host=reject \
        -E UTF8 --no-locale --no-sync --no-instructions >"$log" 2>&1 || fail "initdb failed"
    # Durability buys nothing for a cluster that is thrown away after the run.
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/socket'
port = $port
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 100
shared_buffers = 128MB
EOF
    # Waits until the server is up or has died, whichever comes first.
    pgCtl -l "$log" -w -t 60 start >/dev/null 2>&1 || fail "the server did not start"
    "$bin/pg_isready" -q -d "$url" || fail "the server does not accept connections"
    echo "$url" >"$dir/url"
    echo "$url"
    ;;
url)
    [ -f "$dir/url" ] || die "no cluster in $dir"
    url=$(cat "$dir/url")
    "$bin/pg_isready" -q -d "$url" || die "the cluster in $dir is not running"
    echo "$url"
    ;;
stop)
    [ -e "$dir" ] || exit 0
    [ -f "$marker" ] || die "$dir was not made by pg-cluster.sh start; not removing it"
    if [ -d "$dir/data" ] && pgCtl status >/dev/null 2>&1; then
        # pg_ctl takes a postmaster that died for running while it is a zombie
        # nobody has reaped yet, as under some containers' init, and fails to stop it.
        pid=$(head -n 1 "$dir/data/postmaster.pid" 2>/dev/null || true)
        if [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ]; then
            pgCtl -m immediate -w stop >/dev/null
        fi
    fi
    rm -rf -- "$dir"
    ;;
*)
    die "unknown command $cmd; use start, url or stop"
    ;;
esac
