#!/bin/sh
# Builds the browser version (preset web; the first run also builds the libraries it links into
# their cache) and serves it on http://127.0.0.1:8080/ until stopped.
#
#   scripts/web.sh [--port N]   serve on another port
#   scripts/web.sh --out DIR    write the page's files (index.html, .js, .wasm, .data) to DIR
set -eu
cd "$(dirname "$0")/.."
port=8080
out=
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      case "$2" in ''|*[!0-9]*) echo "web.sh: --port takes a number from 1 to 65535, not \"$2\"" >&2; exit 2 ;; esac
      [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || { echo "web.sh: --port takes a number from 1 to 65535, not $2" >&2; exit 2; }
      port=$2; shift 2 ;;
    --out)
      [ $# -ge 2 ] && [ -n "$2" ] || { echo "web.sh: --out needs a folder" >&2; exit 2; }
      out=$2; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option \"$1\" (see --help)" >&2; exit 2 ;;
  esac
done

scripts/web_libs.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web --target crumble_page -j "$(nproc)"

# The page's files, the html as index.html.
copy() {  # folder
  mkdir -p "$1"
  cp build/web/crumble_page.js build/web/crumble_page.wasm build/web/crumble_page.data "$1/"
  cp build/web/crumble_page.html "$1/index.html"
}
if [ -n "$out" ]; then
  copy "$out"
  echo "the page is in $out (serve .wasm as application/wasm)"
  exit 0
fi
site=build/web/site
copy "$site"
echo "crumble in the browser: http://127.0.0.1:$port/  (Ctrl+C stops it)"
exec python3 -c '
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")  # a rebuilt page is loaded again
        super().end_headers()
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), functools.partial(Handler, directory=sys.argv[2])).serve_forever()
' "$port" "$site"
