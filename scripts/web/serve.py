"""Serves a web release on 127.0.0.1 as a real web server would:
    python3 scripts/web/serve.py FOLDER PORT [--idle S] [--head S] [--send S] [--threads N]
Used by scripts/web.sh PORT; PORT 0 takes a free port. Prints the address on
its first line.

Only the files FOLDER/release.txt lists are served (one a line, written by
scripts/web.sh; "/" is index.html), never the rest of the build folder.
Every file but a picture or an archive goes gzip-compressed to a browser that
accepts gzip (compressed once and kept while the file is unchanged). Every
answer carries an ETag and a Last-Modified date, so a browser's check costs
a 304; a single byte range gets a 206. Files are sent in blocks, never read
whole.

A connection that sends nothing for --idle seconds is closed, as is a request
whose head is not whole --head seconds after its first byte, and a reader
that takes no block of the answer for --send seconds. At most --threads
connections are served at once; one more is answered 503 at once."""
import argparse
import email.utils
import gzip
import http.server
import io
import os
import sys
import threading
import time
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".png": "image/png",
         ".webmanifest": "application/manifest+json", ".zip": "application/zip"}
COMPRESSED = {".png", ".zip"}  # already compressed
BLOCK = 64 * 1024
BUSY = (b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 1\r\n"
        b"Connection: close\r\n\r\n")


def parse_args(argv):
    parser = argparse.ArgumentParser(prog="serve.py", description="Serves a web release on 127.0.0.1.")
    parser.add_argument("folder")
    parser.add_argument("port", type=int)
    parser.add_argument("--idle", type=float, default=15.0, help="seconds a connection may wait silent")
    parser.add_argument("--head", type=float, default=10.0, help="seconds a request's head may take")
    parser.add_argument("--send", type=float, default=20.0, help="seconds a reader may take for a block")
    parser.add_argument("--threads", type=int, default=32, help="connections served at once")
    return parser.parse_args(argv)


def release_files(folder):
    """The URL paths of the files FOLDER/release.txt lists ('/index.html')."""
    listing = os.path.join(folder, "release.txt")
    try:
        with open(listing, encoding="utf-8") as names:
            return {"/" + name.strip() for name in names if name.strip()}
    except OSError as error:
        sys.exit(f"serve.py: cannot read {listing}: {error.strerror} (scripts/web.sh build writes it)")


def accepts_gzip(header):
    """Whether an Accept-Encoding value takes gzip: named with a weight above
    0, or not named and '*' is, with a weight above 0."""
    weights = {}
    for part in header.split(","):
        coding, *params = part.split(";")
        weight = 1.0
        for param in params:
            key, _, value = param.partition("=")
            if key.strip().lower() == "q":
                try:
                    weight = float(value)
                except ValueError:
                    weight = 0.0
        if coding.strip():
            weights[coding.strip().lower()] = weight
    if "gzip" in weights:
        return weights["gzip"] > 0
    return weights.get("*", 0) > 0


def byte_range(header, length):
    """The (first, last) bytes a Range value asks of LENGTH bytes; None for
    the whole (no Range, another unit, several ranges or a malformed one,
    which are ignored); 'unsatisfiable' for a range past the end."""
    unit, _, wanted = (header or "").partition("=")
    if unit.strip().lower() != "bytes" or "," in wanted:
        return None
    first, dash, last = wanted.strip().partition("-")
    if not dash or not (first + last).isdigit():
        return None
    if not first:
        if int(last) == 0:
            return "unsatisfiable"
        return max(0, length - int(last)), length - 1
    if last and int(last) < int(first):
        return None
    if int(first) >= length:
        return "unsatisfiable"
    return int(first), min(int(last), length - 1) if last else length - 1


class Packed:
    """gzip copies of the files, made once a file and kept while it is unchanged."""

    def __init__(self):
        self.copies = {}  # path -> ((mtime_ns, size), gzip bytes)
        self.lock = threading.Lock()

    def get(self, path, stat):
        key = (stat.st_mtime_ns, stat.st_size)
        with self.lock:
            held = self.copies.get(path)
        if held and held[0] == key:
            return held[1]
        out = io.BytesIO()
        with open(path, "rb") as source, gzip.GzipFile(fileobj=out, mode="wb", compresslevel=9, mtime=0) as packer:
            while block := source.read(BLOCK):
                packer.write(block)
        with self.lock:
            self.copies[path] = (key, out.getvalue())
        return out.getvalue()


class Representation:
    """What one answer sends: a file as it is, or its gzip copy."""

    def __init__(self, path, stat, packed):
        self.path, self.packed = path, packed
        self.length = len(packed) if packed is not None else stat.st_size
        suffix = "-gz" if packed is not None else ""
        self.etag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{suffix}"'
        self.modified = int(stat.st_mtime)
        self.last_modified = email.utils.formatdate(stat.st_mtime, usegmt=True)

    def write(self, out, first, last):
        if self.packed is not None:
            view = memoryview(self.packed)
            for at in range(first, last + 1, BLOCK):
                out.write(view[at:min(at + BLOCK, last + 1)])
            return
        with open(self.path, "rb") as source:
            source.seek(first)
            left = last + 1 - first
            while left > 0 and (block := source.read(min(BLOCK, left))):
                out.write(block)
                left -= len(block)


class HeadReader(io.RawIOBase):
    """The socket's bytes for the request parser. Waiting for a request may
    take IDLE seconds (then the connection ends as if closed); once its first
    byte has come, its head must be whole within HEAD seconds."""

    def __init__(self, sock, idle, head):
        super().__init__()
        self.sock, self.idle, self.head = sock, idle, head
        self.deadline = None

    def readable(self):
        return True

    def next_request(self):
        self.deadline = None

    def readinto(self, buffer):
        if self.deadline is None:
            self.sock.settimeout(self.idle)
            try:
                count = self.sock.recv_into(buffer)
            except TimeoutError:
                return 0
            self.deadline = time.monotonic() + self.head
            return count
        late = TimeoutError(f"the request's head was not whole after {self.head:g} s")
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise late
        self.sock.settimeout(left)
        try:
            return self.sock.recv_into(buffer)
        except TimeoutError:
            raise late from None


class Handler(http.server.BaseHTTPRequestHandler):
    # Connections kept open between requests, as a real server keeps them.
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        limits = self.server.limits
        self.head_reader = HeadReader(self.connection, limits.idle, limits.head)
        self.rfile = io.BufferedReader(self.head_reader)

    def handle_one_request(self):
        self.head_reader.next_request()
        super().handle_one_request()

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def file_path(self):
        """The served file the request names, or None."""
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if name.endswith("/"):
            name += "index.html"
        if name not in self.server.files:
            return None
        return os.path.join(self.server.folder, name.lstrip("/"))

    def representation(self, path):
        try:
            stat = os.stat(path)
        except OSError:
            return None
        if not os.path.isfile(path):
            return None
        extension = os.path.splitext(path)[1]
        packed = None
        if extension not in COMPRESSED and accepts_gzip(self.headers.get("Accept-Encoding", "")):
            packed = self.server.packed.get(path, stat)
        return Representation(path, stat, packed)

    def not_modified(self, body):
        """Whether the browser's copy is current: its ETag matches, or with no
        ETag to compare, it is no older than the file."""
        tags = self.headers.get("If-None-Match")
        if tags is not None:
            listed = {tag.strip().removeprefix("W/") for tag in tags.split(",")}
            return "*" in listed or body.etag in listed
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return body.modified <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False

    def wanted_range(self, body):
        if self.command != "GET":
            return None
        condition = self.headers.get("If-Range")
        if condition is not None and condition.strip() not in (body.etag, body.last_modified):
            return None
        return byte_range(self.headers.get("Range"), body.length)

    def send_common(self, body, extension):
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", body.etag)
        self.send_header("Last-Modified", body.last_modified)
        self.send_header("Accept-Ranges", "bytes")

    def answer(self, with_body):
        # A reader that takes nothing holds this thread no longer than this.
        self.connection.settimeout(self.server.limits.send)
        path = self.file_path()
        body = path and self.representation(path)
        if not body:
            self.send_error(404)
            return
        extension = os.path.splitext(path)[1]
        if self.not_modified(body):
            self.send_response(304)
            self.send_common(body, extension)
            self.end_headers()
            return
        span = self.wanted_range(body)
        if span == "unsatisfiable":
            self.send_response(416)
            self.send_header("Content-Range", f"bytes */{body.length}")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        first, last = span or (0, body.length - 1)
        self.send_response(206 if span else 200)
        self.send_common(body, extension)
        if span:
            self.send_header("Content-Range", f"bytes {first}-{last}/{body.length}")
        self.send_header("Content-Length", str(last + 1 - first))
        if body.packed is not None:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if with_body:
            try:
                body.write(self.wfile, first, last)
            except TimeoutError:
                raise TimeoutError(f"the reader took no block for {self.server.limits.send:g} s") from None


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # A burst of connections waits to be taken (and answered 503 when no
    # thread is free) rather than being refused by the system.
    request_queue_size = 128

    def __init__(self, limits, files):
        self.limits, self.files = limits, files
        self.folder = limits.folder
        self.packed = Packed()
        self.slots = threading.BoundedSemaphore(limits.threads)
        super().__init__(("127.0.0.1", limits.port), Handler)

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            request.settimeout(1)
            try:
                request.sendall(BUSY)
                # What the client sent, taken so that closing sends the 503
                # and no reset.
                request.setblocking(False)
                request.recv(65536)
            except OSError:
                pass
            self.shutdown_request(request)
            return
        super().process_request(request, client_address)

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        # A reader gone or too slow: one line, not a traceback.
        error = sys.exc_info()[1]
        sys.stderr.write(f"serve.py: {client_address[0]}:{client_address[1]}: {error}\n")


def main(argv):
    limits = parse_args(argv)
    files = release_files(limits.folder)
    try:
        server = Server(limits, files)
    except OSError as error:
        sys.exit(f"serve.py: cannot listen on 127.0.0.1:{limits.port}: {error.strerror}")
    print(f"Serving the game at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main(sys.argv[1:])
