"""Serves a folder on 127.0.0.1 as a real web server would: every file but a
picture gzip-compressed for a browser that accepts it (compressed once and
kept while the file is unchanged), with its type, its length and no caching
beyond a check with the server.
    python3 scripts/web/serve.py FOLDER PORT
Used by scripts/web.sh PORT."""
import gzip
import http.server
import os
import sys

folder, port = sys.argv[1], int(sys.argv[2])
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".png": "image/png",
         ".webmanifest": "application/manifest+json", ".zip": "application/zip"}
COMPRESSED = {".png", ".zip"}  # already compressed
packed = {}  # path -> (mtime, size, gzip bytes)


class Handler(http.server.BaseHTTPRequestHandler):
    # Connections kept open between requests, as a real server keeps them.
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.send_file(True)

    def do_HEAD(self):
        self.send_file(False)

    def send_file(self, with_body):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        path = os.path.realpath(os.path.join(folder, name.lstrip("/")))
        if not path.startswith(os.path.realpath(folder) + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        extension = os.path.splitext(path)[1]
        with open(path, "rb") as source:
            body = source.read()
        encoding = None
        if extension not in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            stat = os.stat(path)
            key = (stat.st_mtime_ns, stat.st_size)
            if packed.get(path, (None,))[0] != key:
                packed[path] = (key, gzip.compress(body, 9, mtime=0))
            body, encoding = packed[path][1], "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        if with_body:
            self.wfile.write(body)


try:
    http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler).serve_forever()
except KeyboardInterrupt:
    pass
