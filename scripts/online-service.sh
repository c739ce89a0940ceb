#!/usr/bin/env bash
# Starts the sample online service on 127.0.0.1 and points the program at it.
# usage: scripts/online-service.sh [BUILD_DIR] [PORT]
#   Writes the service with ovonline into BUILD_DIR/sample-online (update list,
#   article update, Month In Brief, Spotlight On, online articles and flag
#   increment files), serves it with nginx under /ov98-tokens/ (POST to
#   nph-identify answers the update list, GET nph-get_object/NAME an object),
#   and writes [Online] Site and Host into the program's ov01k7ms.ini. Runs in
#   the foreground until Ctrl+C.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
build=${1:-build/release}
port=${2:-8998}
ovonline="$build/authoring/onlineservice/ovonline"
ovdisc="$build/authoring/ovdisc/ovdisc"
nginx=/usr/sbin/nginx
for tool in "$ovonline" "$ovdisc" "$nginx"; do
  if [[ ! -x "$tool" ]]; then
    echo "online-service: $tool is missing (build first; nginx-light from scripts/deps.d)" >&2
    exit 1
  fi
done
service="$build/sample-online"
rm -rf "$service.new"
mkdir -p "$service.new"
"$ovonline" --corpus authoring/corpus --out "$service.new"
rm -rf "$service"
mv "$service.new" "$service"
service=$(cd "$service" && pwd)
mkdir -p "$service/logs" "$service/tmp"
cat > "$service/nginx.conf" <<CONF
daemon off;
master_process off;
pid $service/nginx.pid;
error_log $service/logs/error.log;
events { worker_connections 64; }
http {
  access_log $service/logs/access.log;
  client_body_temp_path $service/tmp/body;
  proxy_temp_path $service/tmp/proxy;
  fastcgi_temp_path $service/tmp/fastcgi;
  uwsgi_temp_path $service/tmp/uwsgi;
  scgi_temp_path $service/tmp/scgi;
  server {
    listen 127.0.0.1:$port;
    root $service;
    # The identify script: a POST of the client's fields gets the update list.
    location = /ov98-tokens/nph-identify { error_page 405 =200 \$uri; }
    location /ov98-tokens/ { }
    location / { return 404; }
  }
}
CONF
program=$("$ovdisc" --print-program-folder)
if [[ -n "$program" ]]; then
  mkdir -p "$program"
  python3 - "$program/ov01k7ms.ini" "http://127.0.0.1:$port/ov98-tokens/" <<'PY'
import sys
path, site = sys.argv[1], sys.argv[2]
try:
    lines = open(path, encoding="latin-1").read().splitlines()
except FileNotFoundError:
    lines = []
want = {"site": "Site=" + site, "host": "Host=127.0.0.1"}
out, section, done = [], None, set()
for line in lines:
    s = line.strip()
    if s.startswith("[") and s.endswith("]"):
        if section == "online":
            out += [v for k, v in want.items() if k not in done]
            done = set(want)
        section = s[1:-1].lower()
    elif section == "online" and s.split("=", 1)[0].strip().lower() in want:
        key = s.split("=", 1)[0].strip().lower()
        out.append(want[key])
        done.add(key)
        continue
    out.append(line)
if section == "online":
    out += [v for k, v in want.items() if k not in done]
elif not done:
    out += ["[Online]"] + list(want.values())
tmp = path + ".~part"
open(tmp, "w", encoding="latin-1", newline="\r\n").write("\n".join(out) + "\n")
import os
os.replace(tmp, path)
PY
  echo "online-service: $program/ov01k7ms.ini points at http://127.0.0.1:$port/ov98-tokens/"
fi
echo "online-service: serving $service on 127.0.0.1:$port (Ctrl+C ends it)"
exec "$nginx" -p "$service" -c "$service/nginx.conf" -e "$service/logs/error.log"
