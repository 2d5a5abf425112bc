#!/usr/bin/env python3
"""Serves a folder of the web build on 127.0.0.1 only: scripts/web-serve.py DIR [PORT].

Port 0 picks a free port. The address is printed as the first line ("serving http://...") so a
caller can read it. Only files under DIR are served (the standard handler refuses paths that
climb out of it); nothing is cached, so a rebuilt page is the one loaded."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        if "-v" in sys.argv:
            super().log_message(fmt, *args)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: web-serve.py DIR [PORT] [-v]")
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] != "-v" else 8080
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as httpd:
        print(f"serving http://127.0.0.1:{httpd.server_address[1]}/ from {folder}", flush=True)
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
