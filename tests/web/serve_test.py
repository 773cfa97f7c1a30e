"""scripts/web/serve.py on 127.0.0.1: what it serves and how, and that
stalled readers, half-sent requests and more connections than it has
threads for are dropped in bounded count and time.
    python3 tests/web/serve_test.py scripts/web/serve.py"""
import gzip
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
BIG = 24 * 1024 * 1024  # more than the socket buffers hold
# A guard against a hang only: every wait below ends on a state.
GUARD = 30


def make_release(folder):
    files = {"index.html": b"<!doctype html><p>the page</p>\n" * 40, "page.js": b"'use strict';\n" * 100,
             "icons/a b.png": b"\x89PNG not really" * 10, "CMakeCache.txt": b"secret", "logs/build.log": b"log",
             "apt/sources.list": b"deb x"}
    for name, data in files.items():
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    with open(os.path.join(folder, "big.data"), "wb") as out:
        out.truncate(BIG)
    with open(os.path.join(folder, "release.txt"), "w") as out:
        out.write("index.html\npage.js\nicons/a b.png\nbig.data\n")
    return files


class Served:
    """serve.py on a free port over a fixture release, for one test."""

    def __init__(self, *options):
        self.folder = tempfile.mkdtemp(prefix="quorvix-serve-")
        self.files = make_release(self.folder)
        self.process = subprocess.Popen([sys.executable, SERVE, self.folder, "0", *options],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "http://127.0.0.1:" not in line:
            raise AssertionError(f"serve.py did not start: {line}{self.process.stderr.read()}")
        self.port = int(line.split("http://127.0.0.1:")[1].split("/")[0])

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        self.process.stderr.close()
        shutil.rmtree(self.folder)

    def get(self, path, headers=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=GUARD)
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def connect(self, small_buffer=False):
        sock = socket.socket()
        if small_buffer:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sock.settimeout(GUARD)
        sock.connect(("127.0.0.1", self.port))
        return sock

    def threads(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            return next(int(line.split()[1]) for line in status if line.startswith("Threads:"))


def read_until_closed(sock):
    """All the server sends until it closes; fails the test on a hang."""
    data = b""
    try:
        while chunk := sock.recv(65536):
            data += chunk
    except ConnectionResetError:
        pass
    return data


class ServeTest(unittest.TestCase):
    def test_only_the_release_is_served_by_its_decoded_names(self):
        with Served() as server:
            for path, status in [("/", 200), ("/index.html", 200), ("/index.html?v=1#x", 200),
                                 ("/icons/a%20b.png", 200), ("/%69ndex.html", 200), ("/icons%2Fa%20b.png", 200),
                                 ("/CMakeCache.txt", 404), ("/logs/build.log", 404), ("/apt/sources.list", 404),
                                 ("/release.txt", 404), ("/icons/", 404), ("/../index.html", 404),
                                 ("/%2e%2e/%2e%2e/etc/passwd", 404), ("/icons/a%20b.png.bak", 404)]:
                response, _ = server.get(path)
                self.assertEqual(response.status, status, path)

    def test_gzip_only_where_accepted_and_never_for_pictures(self):
        with Served() as server:
            cases = [("gzip", True), ("GZIP", True), ("br, gzip;q=0.5", True), ("*", True), ("gzip;q=0", False),
                     ("gzip; q=0.000", False), ("gzip;q=0, *", False), ("*;q=0", False), ("identity", False),
                     ("", False), ("deflate, br", False), ("gzip;q=bad", False)]
            for accept, packed in cases:
                response, body = server.get("/page.js", {"Accept-Encoding": accept})
                self.assertEqual(response.getheader("Content-Encoding") == "gzip", packed, accept)
                self.assertEqual(gzip.decompress(body) if packed else body, server.files["page.js"], accept)
            response, body = server.get("/icons/a%20b.png", {"Accept-Encoding": "gzip"})
            self.assertIsNone(response.getheader("Content-Encoding"))
            self.assertEqual(body, server.files["icons/a b.png"])

    def test_a_current_copy_costs_a_304_with_its_validators(self):
        with Served() as server:
            first, _ = server.get("/index.html")
            tag, date = first.getheader("ETag"), first.getheader("Last-Modified")
            self.assertTrue(tag and date)
            packed, _ = server.get("/index.html", {"Accept-Encoding": "gzip"})
            self.assertNotEqual(packed.getheader("ETag"), tag, "the gzip copy is another representation")
            for headers in [{"If-None-Match": tag}, {"If-None-Match": f'"x", W/{tag}'}, {"If-Modified-Since": date},
                            {"If-None-Match": "*"}]:
                response, body = server.get("/index.html", headers)
                self.assertEqual((response.status, body), (304, b""), headers)
                self.assertEqual((response.getheader("ETag"), response.getheader("Last-Modified")), (tag, date))
            for headers in [{"If-None-Match": '"other"', "If-Modified-Since": date},
                            {"If-Modified-Since": "Thu, 01 Jan 1970 00:00:00 GMT"}, {"If-Modified-Since": "never"}]:
                response, _ = server.get("/index.html", headers)
                self.assertEqual(response.status, 200, headers)
            path = os.path.join(server.folder, "index.html")
            with open(path, "ab") as out:
                out.write(b"changed")
            os.utime(path, (time.time() + 5, time.time() + 5))
            response, body = server.get("/index.html", {"If-None-Match": tag})
            self.assertEqual(response.status, 200)
            self.assertTrue(body.endswith(b"changed"))
            self.assertNotEqual(response.getheader("ETag"), tag)

    def test_a_single_range_gets_206_and_others_the_whole_file(self):
        with Served() as server:
            whole = server.files["page.js"]
            size = len(whole)
            tag = server.get("/page.js")[0].getheader("ETag")
            cases = [("bytes=0-9", {}, 206, whole[0:10], f"bytes 0-9/{size}"),
                     ("bytes=-5", {}, 206, whole[-5:], f"bytes {size - 5}-{size - 1}/{size}"),
                     ("bytes=1390-", {}, 206, whole[1390:], f"bytes 1390-{size - 1}/{size}"),
                     ("bytes=10-999999", {}, 206, whole[10:], f"bytes 10-{size - 1}/{size}"),
                     ("bytes=0-0,5-6", {}, 200, whole, None), ("bytes=x-", {}, 200, whole, None),
                     ("bytes=9-3", {}, 200, whole, None), ("items=0-1", {}, 200, whole, None),
                     ("bytes=0-9", {"If-Range": '"stale"'}, 200, whole, None),
                     ("bytes=0-9", {"If-Range": tag}, 206, whole[0:10], f"bytes 0-9/{size}"),
                     ("bytes=999999-", {}, 416, b"", f"bytes */{size}"), ("bytes=-0", {}, 416, b"", f"bytes */{size}")]
            for asked, extra, status, expected, content_range in cases:
                response, body = server.get("/page.js", {"Range": asked, **extra})
                self.assertEqual((response.status, body, response.getheader("Content-Range")),
                                 (status, expected, content_range), asked)
            response, body = server.get("/page.js", {"Range": "bytes=0-9"}, method="HEAD")
            self.assertEqual((response.status, body), (200, b""))

    def test_a_stalled_reader_is_dropped_and_the_file_streamed(self):
        with Served("--send", "1") as server:
            stalled = server.connect(small_buffer=True)
            stalled.sendall(b"GET /big.data HTTP/1.1\r\nHost: x\r\n\r\n")
            # The server's blocks fill the buffers; it gives up on a reader that
            # takes none for a second and closes, well short of the whole file.
            self.assertEqual(server.get("/index.html")[0].status, 200, "another reader is served meanwhile")
            self.wait_for_threads(server, 1)
            got = read_until_closed(stalled)
            stalled.close()
            self.assertLess(len(got), BIG)
            response, body = server.get("/big.data")
            self.assertEqual((response.status, len(body)), (200, BIG))

    def wait_for_threads(self, server, count):
        """Waits until the server runs COUNT threads (the main one and COUNT - 1 connections)."""
        deadline = time.monotonic() + GUARD
        while server.threads() != count:
            self.assertLess(time.monotonic(), deadline, f"the server still runs {server.threads()} threads")
            time.sleep(0.05)

    def test_half_sent_and_silent_requests_are_closed(self):
        with Served("--idle", "1", "--head", "1") as server:
            silent = server.connect()
            half = server.connect()
            half.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n")
            trickle = server.connect()
            # One byte at a time, each well within the idle time: the head's
            # own deadline still ends it.
            sent = 0
            for byte in b"GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: slow\r\n":
                try:
                    trickle.sendall(bytes([byte]))
                except (BrokenPipeError, ConnectionResetError):
                    break
                sent += 1
                time.sleep(0.1)
            self.assertLess(sent, 60, "the server kept reading a head for over 6 s")
            for sock in (silent, half, trickle):
                self.assertEqual(read_until_closed(sock), b"")
                sock.close()
            kept = server.connect()
            kept.sendall(b"GET /page.js HTTP/1.1\r\nHost: x\r\n\r\n")
            answer = read_until_closed(kept)
            kept.close()
            self.assertTrue(answer.startswith(b"HTTP/1.1 200"), answer[:40])
            self.assertTrue(answer.endswith(server.files["page.js"]), "a kept-alive connection ends when idle")

    def test_more_connections_than_threads_get_503_and_the_count_stays_bounded(self):
        with Served("--threads", "4", "--head", "3", "--idle", "3") as server:
            socks = []
            for _ in range(40):
                sock = server.connect()
                sock.sendall(b"GET /index.html HTTP/1.1\r\n")
                socks.append(sock)
                # The main thread, four held, and at most one just ending.
                self.assertLessEqual(server.threads(), 6)
            answers = [read_until_closed(sock) for sock in socks]
            for sock in socks:
                sock.close()
            self.assertTrue(all(answer in (b"", serve_busy()) for answer in answers), set(answers))
            self.assertGreaterEqual(answers.count(serve_busy()), 1)
            self.wait_for_threads(server, 1)
            self.assertEqual(server.get("/index.html")[0].status, 200)

    def test_a_missing_list_or_a_taken_port_is_one_line(self):
        folder = tempfile.mkdtemp(prefix="quorvix-serve-")
        try:
            result = subprocess.run([sys.executable, SERVE, folder, "0"], capture_output=True, text=True,
                                    timeout=GUARD)
            self.assertEqual(result.returncode, 1)
            self.assertRegex(result.stderr, r"^serve.py: cannot read .*release.txt: No such file or directory "
                                            r"\(scripts/web.sh build writes it\)\n$")
            make_release(folder)
            with Served() as server:
                result = subprocess.run([sys.executable, SERVE, folder, str(server.port)], capture_output=True,
                                        text=True, timeout=GUARD)
            self.assertEqual(result.returncode, 1)
            self.assertRegex(result.stderr, r"^serve.py: cannot listen on 127.0.0.1:\d+: Address already in use\n$")
        finally:
            shutil.rmtree(folder)


def serve_busy():
    return (b"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nRetry-After: 1\r\n"
            b"Connection: close\r\n\r\n")


if __name__ == "__main__":
    if not SERVE:
        sys.exit("usage: serve_test.py SERVE_PY")
    unittest.main(verbosity=2)
