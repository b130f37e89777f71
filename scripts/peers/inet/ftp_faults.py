"""An FTP peer that fails on purpose, one way for each login name or file:

    user stall         no answer to USER, for ever
    user drop          the control connection closed after USER
    RETR short.bin     SIZE says 10000; 5,000 bytes, the data connection
                       closed, then "426 Connection closed; transfer aborted."
    RETR stall.bin     10 bytes on the data connection, then silence
    RETR drop.bin      "150 ..." and then the control connection closed
    RETR refused.bin   "550 refused.bin: permission denied by the server."
    RETR ten.bin       10,000 bytes and "226 Transfer complete." (SIZE 10000)

Every other login is accepted; any other file is "550 <name>: No such
file or directory.".  Data connections are active (PORT) or passive (PASV).

Usage: ftp_faults.py <folder>; the port it chose is written to
<folder>/ftpfaults.port once it listens.
"""
import os
import socket
import sys
import threading


def pattern(size):
    unit = bytes(range(32, 127)) + b"\n"
    return (unit * (size // len(unit) + 1))[:size]


def silence(sock):
    """Says nothing until the peer goes (at most five minutes)."""
    sock.settimeout(300)
    try:
        while sock.recv(4096):
            pass
    except OSError:
        pass


class Session:
    def __init__(self, control):
        self.control = control
        self.reader = control.makefile("rb")
        self.port = None        # (host, port) of PORT
        self.passive = None     # a listening socket of PASV

    def reply(self, text):
        self.control.sendall(text.encode() + b"\r\n")

    def data(self):
        if self.passive is not None:
            self.passive.settimeout(30)
            conn, _ = self.passive.accept()
            self.passive.close()
            self.passive = None
            return conn
        return socket.create_connection(self.port, timeout=30)

    def retrieve(self, name):
        if name == "refused.bin":
            return self.reply("550 refused.bin: permission denied by the server.")
        if name not in ("short.bin", "stall.bin", "drop.bin", "ten.bin"):
            return self.reply("550 %s: No such file or directory." % name)
        self.reply("150 Opening BINARY mode data connection for %s." % name)
        if name == "drop.bin":
            self.control.close()
            raise EOFError
        conn = self.data()
        if name == "stall.bin":
            conn.sendall(pattern(10))
            silence(conn)
            conn.close()
            return
        conn.sendall(pattern(5000 if name == "short.bin" else 10000))
        conn.shutdown(socket.SHUT_WR)
        conn.close()
        if name == "short.bin":
            self.reply("426 Connection closed; transfer aborted.")
        else:
            self.reply("226 Transfer complete.")

    def run(self):
        self.reply("220 korvex fault server ready")
        while True:
            line = self.reader.readline()
            if not line:
                return
            verb, _, arg = line.decode("latin-1").strip().partition(" ")
            verb = verb.upper()
            if verb == "USER":
                if arg == "stall":
                    return silence(self.control)
                if arg == "drop":
                    return
                self.reply("331 Password required for %s." % arg)
            elif verb == "PASS":
                self.reply("230 Logged in.")
            elif verb == "TYPE":
                self.reply("200 Type set to %s." % arg)
            elif verb == "PORT":
                n = [int(x) for x in arg.split(",")]
                self.port = ("%d.%d.%d.%d" % tuple(n[:4]), n[4] * 256 + n[5])
                self.reply("200 PORT command successful.")
            elif verb == "PASV":
                self.passive = socket.socket()
                self.passive.bind(("127.0.0.1", 0))
                self.passive.listen(1)
                p = self.passive.getsockname()[1]
                self.reply("227 Entering Passive Mode (127,0,0,1,%d,%d)." % (p // 256, p % 256))
            elif verb == "SIZE":
                if arg in ("short.bin", "ten.bin"):
                    self.reply("213 10000")
                else:
                    self.reply("550 %s: No such file or directory." % arg)
            elif verb == "RETR":
                self.retrieve(arg)
            elif verb == "QUIT":
                self.reply("221 Goodbye.")
                return
            elif verb == "PWD":
                self.reply('257 "/" is the current directory.')
            else:
                self.reply("200 %s ignored." % verb)


def serve(control):
    try:
        Session(control).run()
    except (OSError, EOFError):
        pass
    finally:
        control.close()


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(16)
folder = sys.argv[1]
with open(os.path.join(folder, "ftpfaults.port.tmp"), "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(os.path.join(folder, "ftpfaults.port.tmp"), os.path.join(folder, "ftpfaults.port"))
while True:
    conn, _ = listener.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
