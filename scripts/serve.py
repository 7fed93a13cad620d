#!/usr/bin/env python3
"""Serves the built page (build/web/page) the way a phone should get it.

    python3 scripts/serve.py [--port N] [--bind ADDRESS] [FOLDER]

- A file's brotli (.br) or gzip (.gz) copy, written beside it by the build, is sent when the
  browser accepts that encoding, with Content-Encoding and Vary: Accept-Encoding.
- Names carrying a content hash (name.<12 hex>.ext) never change: cached for a year, immutable.
  Everything else (index.html, sw.js, the manifest) is revalidated on every load (no-cache, with
  an ETag), so a new build is seen at once and the service worker decides what runs.
- Only regular files inside FOLDER are served: the request path is resolved (symbolic links
  included) and refused when it lands outside; dot files, the precompressed copies themselves
  and anything but GET and HEAD are refused too.
- Binds 127.0.0.1 unless told; --port 0 takes a free port. The first line printed is
  "serving http://ADDRESS:PORT/", then one line per response: method, path, status,
  encoding and body bytes sent (the tests add up a visit's bytes from these).
"""
import argparse
import email.utils
import hashlib
import http.server
import os
import re
import sys
import threading
import urllib.parse

HASHED = re.compile(r"\.[0-9a-f]{12}\.[A-Za-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8", ".json": "application/json",
    ".webmanifest": "application/manifest+json", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".png": "image/png", ".svg": "image/svg+xml",
    ".ico": "image/x-icon", ".css": "text/css; charset=utf-8", ".txt": "text/plain; charset=utf-8",
}
# Responses are written from several threads; one line at a time.
LOG_LOCK = threading.Lock()
# Preferred first when the browser takes both.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings an Accept-Encoding header allows (q > 0), lower case."""
    allowed = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        name = fields[0].lower()
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name)
    return allowed


def resolve(root, url_path):
    """The real file under root that url_path names, or None when it is not one to serve."""
    path = urllib.parse.unquote(url_path.split("?", 1)[0].split("#", 1)[0])
    if path.endswith("/"):
        path += "index.html"
    parts = [p for p in path.split("/") if p]
    if not parts or any(p.startswith(".") or "\\" in p or "\0" in p for p in parts):
        return None
    if parts[-1].endswith((".br", ".gz")):
        return None
    full = os.path.realpath(os.path.join(root, *parts))
    if os.path.commonpath([root, full]) != root or not os.path.isfile(full):
        return None
    return full


class PageHandler(http.server.BaseHTTPRequestHandler):
    server_version = "hoophop-serve"
    sys_version = ""
    root = ""

    def do_GET(self):
        self.respond(body=True)

    def do_HEAD(self):
        self.respond(body=False)

    def refuse(self, status):
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.note(status, "-", 0)

    def respond(self, body):
        full = resolve(self.root, self.path)
        if full is None:
            self.refuse(404)
            return
        coding, send = "identity", full
        wanted = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in wanted and os.path.isfile(full + suffix):
                coding, send = name, full + suffix
                break
        stat = os.stat(send)
        # The tag names the bytes sent: the same file in another coding is another entity.
        tag = '"%s"' % hashlib.sha1(f"{send}:{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:20]
        cache = ("public, max-age=31536000, immutable" if HASHED.search(full) else "no-cache")
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            self.send_validators(tag, cache)
            self.end_headers()
            self.note(304, coding, 0)
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(stat.st_size))
        if coding != "identity":
            self.send_header("Content-Encoding", coding)
        self.send_validators(tag, cache)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        sent = 0
        if body:
            with open(send, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)
                    sent += len(chunk)
        self.note(200, coding, sent)

    def send_validators(self, tag, cache):
        """The headers a 304 repeats from its 200: the tag, the caching and what the body varies on."""
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", cache)
        self.send_header("Vary", "Accept-Encoding")

    def note(self, status, coding, sent):
        path = urllib.parse.urlsplit(self.path).path
        with LOG_LOCK:
            sys.stdout.write(f"{self.command} {path} {status} {coding} {sent}\n")
            sys.stdout.flush()

    def log_message(self, format, *args):  # the one line per response above says it all
        pass


def main():
    parser = argparse.ArgumentParser(description="Serves the built page with its precompressed copies.")
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                  "..", "build", "web", "page"))
    parser.add_argument("--port", type=int, default=int(os.environ.get("PORT", "8615")))
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    root = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"serve: no index.html in {root}: build the page first (bash scripts/web.sh --build)")
    PageHandler.root = root
    httpd = http.server.ThreadingHTTPServer((args.bind, args.port), PageHandler)
    host, port = httpd.server_address[:2]
    print(f"serving http://{host}:{port}/", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
