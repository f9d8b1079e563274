#!/usr/bin/python3
"""Serves the web build's site: each file as its precompressed brotli or gzip copy when the browser
takes it, with its type and caching headers (content-named files are kept a year; the page, the
service worker and the manifest are checked on every load).

    serve.py [--lan] [--port PORT] SITE_DIR      (port 0 picks a free one)

Prints one line with the address once it listens ("serving http://HOST:PORT/"); when the port is
taken it says so in one line and exits with 1.
"""
import argparse
import errno
import re
import socket
import sys
from functools import partial
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import unquote, urlsplit

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}
HASHED = re.compile(r"\.[0-9a-f]{10}\.")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class SiteHandler(BaseHTTPRequestHandler):
    server_version = "spotfight"
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, root: Path, quiet: bool, **kwargs):
        self.root = root
        self.quiet = quiet
        super().__init__(*args, **kwargs)

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), format % args))

    def resolve(self):
        path = unquote(urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        file = (self.root / path.lstrip("/")).resolve()
        if self.root not in file.parents or not file.is_file() or file.suffix in (".gz", ".br"):
            return None
        return file

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def respond(self, body: bool):
        file = self.resolve()
        if file is None:
            self.send_error(404, "not found")
            return
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = file, None
        for name, suffix in ENCODINGS:
            packed = file.with_name(file.name + suffix)
            if name in accepted and packed.is_file():
                sent, encoding = packed, name
                break
        data = sent.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(file.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if HASHED.search(file.name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if body:
            self.wfile.write(data)


class SiteServer(ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that goes away mid-answer (a reload, a closed tab) is not the server's fault.
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


def lan_address() -> str:
    # The address this machine's traffic to the local network leaves from (nothing is sent).
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("10.255.255.255", 1))
            return probe.getsockname()[0]
        except OSError:
            return socket.gethostbyname(socket.gethostname())


def main() -> None:
    parser = argparse.ArgumentParser(description="Serves the web build's site.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="listen on the local network, not only this machine")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    args = parser.parse_args()
    root = Path(args.site).resolve()
    if not (root / "index.html").is_file():
        sys.exit(f"error: no site in {root} (build it with ./spotfight.sh web-build)")
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    try:
        server = SiteServer((host, args.port), partial(SiteHandler, root=root, quiet=args.quiet))
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"error: port {args.port} is already in use; give another: ./spotfight.sh web {args.port + 1}")
        sys.exit(f"error: cannot listen on {host}:{args.port}: {error.strerror}")
    port = server.server_address[1]
    print(f"serving http://127.0.0.1:{port}/ (Ctrl-C stops the server)", flush=True)
    if args.lan:
        print(f"on a phone on the same network open http://{lan_address()}:{port}/ "
              "(offline play and installing need https or this machine's own browser)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
