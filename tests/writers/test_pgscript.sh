#!/usr/bin/env bash
# The PostgreSQL script of the table of every type loaded with psql -f into a
# server of its own: a data folder in a temporary directory, a Unix socket
# there and no TCP, stopped at the end whatever happens; the columns' types
# and the rows read back with psql. Run as root, the server runs as nobody.
# Usage: test_pgscript.sh EXPORT_FIXTURE
set -euo pipefail
fixture=$1
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "SKIP: no PostgreSQL server installed (Debian's postgresql)"
    exit 77
fi
tmp=$(mktemp -d)
as=()
if [ "$(id -u)" -eq 0 ]; then
    # initdb refuses to run as root.
    if ! id nobody >/dev/null 2>&1; then
        echo "SKIP: running as root and there is no user nobody to run the server as"
        exit 77
    fi
    chown nobody "$tmp"
    as=(runuser -u nobody --)
fi
stop() {
    if [ -f "$tmp/data/postmaster.pid" ]; then
        "${as[@]}" "$bin/pg_ctl" -D "$tmp/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$tmp"
}
trap stop EXIT

"${as[@]}" "$bin/initdb" -D "$tmp/data" -U postgres --auth=trust -E UTF8 --locale=C \
    >"$tmp/initdb.log" 2>&1 || { cat "$tmp/initdb.log"; exit 1; }
"${as[@]}" "$bin/pg_ctl" -D "$tmp/data" -l "$tmp/server.log" -w \
    -o "-c listen_addresses='' -k $tmp -c fsync=off" start >/dev/null ||
    { cat "$tmp/server.log"; exit 1; }

mkdir "$tmp/out"
"$fixture" "$tmp/out"
psql=(psql -X -q -v ON_ERROR_STOP=1 -h "$tmp" -U postgres -d postgres)
"${psql[@]}" -f "$tmp/out/every.sql"

fail=0
check() { # what, got, want
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1"
        diff <(echo "$3") <(echo "$2") || true
        fail=1
    fi
}

types=$("${psql[@]}" -A -t -c "SELECT attname || ' ' || format_type(atttypid, atttypmod)
    FROM pg_attribute WHERE attrelid = 'every'::regclass AND attnum > 0 ORDER BY attnum")
check "column types" "$types" "NAME character varying(10)
QTY numeric(8,2)
CNT integer
BIG bigint
RATIO double precision
BORN date
OK boolean
NOTE text
COUNT integer
PRICE numeric(19,4)
RATE double precision
STAMP timestamp without time zone
MAYBE integer
BIN bytea"

# Each row as JSON, so that tabs, line breaks and NULLs show as they are.
rows=$("${psql[@]}" -A -t -c "SELECT row_to_json(e) FROM every e ORDER BY ctid")
check "rows" "$rows" '{"NAME":"  007 Прив","QTY":12.50,"CNT":42,"BIG":123456789012,"RATIO":-3.25,"BORN":"2024-01-31","OK":true,"NOTE":"line one\r\nline two","COUNT":-7,"PRICE":1234.5678,"RATE":1.5,"STAMP":"2024-01-31T12:34:56","MAYBE":5,"BIN":"\\x0001abff"}
{"NAME":"a\"b\\c\td","QTY":null,"CNT":null,"BIG":null,"RATIO":1.5,"BORN":null,"OK":null,"NOTE":"","COUNT":0,"PRICE":-0.0001,"RATE":-0.25,"STAMP":null,"MAYBE":null,"BIN":"\\x0a095c00"}
{"NAME":"","QTY":-0.05,"CNT":0,"BIG":-1,"RATIO":1500,"BORN":null,"OK":false,"NOTE":"Ёлка","COUNT":-2147483648,"PRICE":0.0000,"RATE":1234567.89,"STAMP":"2024-01-31T00:00:00","MAYBE":0,"BIN":"\\xffffffff"}'

# A script loaded twice fails whole the second time: its table is there.
if "${psql[@]}" -f "$tmp/out/every.sql" >/dev/null 2>&1; then
    echo "FAIL: the script loaded over a table of its name"
    fail=1
fi
count=$("${psql[@]}" -A -t -c "SELECT count(*) FROM every")
check "rows after the second load" "$count" "3"
[ $fail -eq 0 ] && echo "PostgreSQL script loaded and read back"
exit $fail
