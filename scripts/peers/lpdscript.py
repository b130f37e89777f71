#!/usr/bin/python3
"""A scripted LPD server for the cases a real one will not show on demand.

The queue named in a request chooses what the server does:
  nak-job              refuses the receive-job command (and says why in a line)
  close-early          acknowledges the job, then closes the connection
  nak-control          refuses the receive-control-file subcommand
  nak-control-end      refuses the control file once it has come
  nak-data             refuses the receive-data-file subcommand
  nak-data-end         refuses the data file once it has come
  long-line            answers a listing with 600 bytes and no line feed
  crlf                 answers with lines that end in CR LF
  huge                 answers with more than 32,768 bytes
  empty                answers with nothing at all
  last-no-lf           answers with a last line that has no line feed
  silent               accepts the connection and the command, then says
                       nothing until the client closes
  stall-line           answers a listing with a line that has no line feed,
                       then says nothing until the client closes
  anything else        accepts every job and answers a listing with one line

Every connection's bytes are kept in DIR/<queue>.bin and its source port in
DIR/<queue>.port, written before each answer, so that a client that has
its answer can read them.  The server listens on 127.0.0.1 on a port of its
own choosing, which it writes to DIR/port; it ends when its parent does.

Usage: lpdscript.py DIR
"""
import os
import socket
import sys
import threading

HUGE_LINES = 1000       # of 60 bytes each: 60,000 bytes


def queue_file_name(queue):
    safe = "".join(c if c.isalnum() or c in "-_" else "_" for c in queue)
    return safe or "_"


class Connection:
    def __init__(self, sock, directory):
        self.sock = sock
        self.directory = directory
        self.received = bytearray()
        self.queue = None
        self.port = sock.getpeername()[1]

    def read_exact(self, count):
        data = bytearray()
        while len(data) < count:
            block = self.sock.recv(min(65536, count - len(data)))
            if not block:
                return None
            data += block
        self.received += data
        return bytes(data)

    def read_line(self):
        line = bytearray()
        while True:
            byte = self.sock.recv(1)
            if not byte:
                return None
            self.received += byte
            if byte == b"\n":
                return bytes(line)
            line += byte

    def keep(self):
        """Writes what came so far, before the client can see an answer."""
        if self.queue is None:
            return
        base = os.path.join(self.directory, queue_file_name(self.queue))
        with open(base + ".bin.tmp", "wb") as f:
            f.write(self.received)
        os.replace(base + ".bin.tmp", base + ".bin")
        with open(base + ".port.tmp", "w") as f:
            f.write("%d\n" % self.port)
        os.replace(base + ".port.tmp", base + ".port")

    def answer(self, data):
        self.keep()
        self.sock.sendall(data)

    def stall(self):
        """Says nothing more; waits for the client to close."""
        self.keep()
        while self.sock.recv(4096):
            pass

    def serve(self):
        line = self.read_line()
        if not line:
            return
        command, operands = line[0], line[1:].decode("latin-1")
        self.queue = operands.split(" ")[0]
        if self.queue == "silent":
            self.stall()
        elif command == 0x02:
            self.receive_job()
        elif command in (0x03, 0x04, 0x05) and self.queue == "stall-line":
            self.answer(b"a line without an end")
            self.stall()
        elif command in (0x03, 0x04, 0x05):
            self.answer(self.listing(command))
        else:
            self.keep()

    def receive_job(self):
        queue = self.queue
        if queue == "nak-job":
            self.answer(b"\x01queue nak-job is not accepting jobs\n")
            return
        self.answer(b"\x00")
        if queue == "close-early":
            return
        while True:
            line = self.read_line()
            if line is None:
                self.keep()
                return
            kind = line[:1]
            try:
                count = int(line[1:].split(b" ")[0])
            except ValueError:
                self.answer(b"\x01")
                continue
            part = "control" if kind == b"\x02" else "data"
            if queue == "nak-" + part:
                self.answer(b"\x01")
                continue
            self.answer(b"\x00")
            if self.read_exact(count + 1) is None:
                self.keep()
                return
            self.answer(b"\x01" if queue == "nak-%s-end" % part else b"\x00")

    def listing(self, command):
        queue = self.queue
        if queue == "long-line":
            return b"x" * 600
        if queue == "crlf":
            return b"first line\r\nsecond line\r\n"
        if queue == "huge":
            return b"".join(b"line %04d " % i + b"." * 49 + b"\n" for i in range(HUGE_LINES))
        if queue == "empty":
            return b""
        if queue == "last-no-lf":
            return b"first\nlast without a line feed"
        if command == 0x05:
            return b"%s: removal requested\n" % queue.encode("latin-1")
        return b"%s: %s listing\n" % (queue.encode("latin-1"), b"long" if command == 0x04 else b"short")


def handle(sock, directory):
    with sock:
        try:
            Connection(sock, directory).serve()
        except OSError:
            pass


def main():
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    with open(os.path.join(directory, "port.tmp"), "w") as f:
        f.write("%d\n" % server.getsockname()[1])
    os.replace(os.path.join(directory, "port.tmp"), os.path.join(directory, "port"))
    while True:
        sock, _ = server.accept()
        threading.Thread(target=handle, args=(sock, directory), daemon=True).start()


if __name__ == "__main__":
    main()
