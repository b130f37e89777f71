"""A user@host FTP proxy for the fetch tests.

A client logs in with "USER name@host" or "USER name@host:port"; the proxy
connects to that server (port 21 by default), logs in there as "name" and
from then on relays the control connection line by line both ways.  Data
connections are not relayed: on loopback the client and the server reach
each other directly.  Each login is written to <folder>/ftpproxy.log as
"USER <as sent>" and "PASS <as sent>" lines, so that tests can see what a
client sent.

Usage: ftp_proxy.py <folder>; the port it chose is written to
<folder>/ftpproxy.port once it listens.
"""
import os
import socket
import sys
import threading

FOLDER = sys.argv[1]
LOG = os.path.join(FOLDER, "ftpproxy.log")
lock = threading.Lock()


def log(line):
    with lock, open(LOG, "a") as f:
        f.write(line + "\n")


def reply_lines(f):
    """One whole FTP reply (multi-line replies included) as bytes."""
    first = f.readline()
    lines = [first]
    if len(first) >= 4 and first[3:4] == b"-":
        code = first[:3]
        while True:
            line = f.readline()
            if not line:
                break
            lines.append(line)
            if line[:3] == code and line[3:4] == b" ":
                break
    return b"".join(lines)


def serve(client):
    client_in = client.makefile("rb")
    client.sendall(b"220 korvex user@host proxy ready\r\n")
    line = client_in.readline().rstrip(b"\r\n").decode("latin-1")
    log(line)
    if not line.upper().startswith("USER ") or "@" not in line:
        client.sendall(b"530 Log in as USER name@host\r\n")
        client.close()
        return
    name, host = line[5:].rsplit("@", 1)
    port = 21
    if ":" in host:
        host, port = host.rsplit(":", 1)
        port = int(port)
    try:
        server = socket.create_connection((host, port), timeout=10)
        server.settimeout(None)
    except OSError as e:
        client.sendall(("421 Cannot reach %s: %s\r\n" % (host, e)).encode())
        client.close()
        return
    server_in = server.makefile("rb")
    reply_lines(server_in)  # the server's greeting
    server.sendall(("USER %s\r\n" % name).encode("latin-1"))
    client.sendall(reply_lines(server_in))
    password = client_in.readline()
    log(password.rstrip(b"\r\n").decode("latin-1"))
    server.sendall(password)
    # The rest goes straight through, starting with what is buffered.
    threading.Thread(target=pump_buffered, args=(client_in, client, server), daemon=True).start()
    pump_buffered(server_in, server, client)


def pump_buffered(reader, source, target):
    try:
        while True:
            data = reader.read1(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    for s in (source, target):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(16)
with open(os.path.join(FOLDER, "ftpproxy.port.tmp"), "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(os.path.join(FOLDER, "ftpproxy.port.tmp"), os.path.join(FOLDER, "ftpproxy.port"))
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
