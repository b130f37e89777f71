"""The HTTP peer of the fetch tests: a few fixed answers and files.

    /text.txt          two LF-ended lines
    /nul.bin           two 4,096-byte blocks, each with a NUL byte inside
    /headers           the request's header lines, as the server saw them
    /auth/secret.txt   needs basic authorisation as korv:s3cret (else 401)
    /missing           404 with a short text body
    /slow/<bytes>      a body sent in 4 KiB pieces 20 ms apart
    /pattern/<bytes>   the same body at once
    /files/<name>      a file of the peer's files folder (benchmarks)
    /redirect/<host>/<path>  302 to http://<host>:<this port>/<path>
    /loop/<n>          302 to /loop/<n+1>, for ever
    /stall/header      part of a status line and header, then silence
    /stall/body        a Content-Length of 100, 10 bytes of it, then silence
    /short/<n>/<m>     a Content-Length of n, m bytes of the body, then closed

Usage: http_server.py <folder>; the port it chose is written to
<folder>/http.port once it listens.
"""
import base64
import os
import shutil
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FOLDER = sys.argv[1]
CREDENTIALS = "Basic " + base64.b64encode(b"korv:s3cret").decode()


def pattern(size):
    """The bytes of a generated body: a repeating, position-revealing run."""
    unit = bytes(range(32, 127)) + b"\n"
    return (unit * (size // len(unit) + 1))[:size]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def stall(self):
        """Says nothing more until the client goes (at most five minutes)."""
        self.close_connection = True
        self.connection.settimeout(300)
        try:
            while self.connection.recv(4096):
                pass
        except OSError:
            pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/text.txt":
            self.answer(200, b"line one\nline two\n", "text/plain")
        elif path == "/nul.bin":
            first = b"first block" + b"\0" + b"hidden" + b"x" * (4096 - 18)
            self.answer(200, first + b"second block\0hidden too")
        elif path == "/headers":
            self.answer(200, str(self.headers).encode(), "text/plain")
        elif path == "/auth/secret.txt":
            if self.headers.get("Authorization", "").lower() == CREDENTIALS.lower():
                self.answer(200, b"welcome korv\n", "text/plain")
            else:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="korvex"')
                body = b"credentials needed\n"
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
        elif path.startswith("/slow/"):
            size = int(path[len("/slow/"):])
            body = pattern(size)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            try:
                for at in range(0, size, 4096):
                    self.wfile.write(body[at:at + 4096])
                    self.wfile.flush()
                    time.sleep(0.02)
            except OSError:
                pass  # the client went away: a cancelled fetch
        elif path.startswith("/pattern/"):
            self.answer(200, pattern(int(path[len("/pattern/"):])))
        elif path.startswith("/redirect/"):
            host, _, rest = path[len("/redirect/"):].partition("/")
            self.send_response(302)
            self.send_header("Location", "http://%s:%d/%s" % (host, self.server.server_address[1], rest))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path.startswith("/loop/"):
            hop = int(path[len("/loop/"):])
            self.send_response(302)
            self.send_header("Location", "/loop/%d" % (hop + 1))
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/stall/header":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Le")
            self.wfile.flush()
            self.stall()
        elif path == "/stall/body":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + pattern(10))
            self.wfile.flush()
            self.stall()
        elif path.startswith("/short/"):
            size, sent = (int(n) for n in path[len("/short/"):].split("/"))
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.write(pattern(sent))
            self.wfile.flush()
            self.close_connection = True
        elif path.startswith("/files/") and "/" not in path[len("/files/"):]:
            name = os.path.join(FOLDER, "files", path[len("/files/"):])
            if not os.path.isfile(name):
                self.answer(404, b"no such file\n", "text/plain")
                return
            self.send_response(200)
            self.send_header("Content-Length", str(os.path.getsize(name)))
            self.end_headers()
            try:
                with open(name, "rb") as f:
                    shutil.copyfileobj(f, self.wfile, 1 << 20)
            except OSError:
                pass
        else:
            self.answer(404, b"no such page\n", "text/plain")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
with open(os.path.join(FOLDER, "http.port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.rename(os.path.join(FOLDER, "http.port.tmp"), os.path.join(FOLDER, "http.port"))
server.serve_forever()
