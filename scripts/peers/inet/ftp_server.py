"""The FTP peer of the fetch tests (pyftpdlib): anonymous logins and the
user korv with the password ftppass, both reading <folder>/ftp.

Usage: ftp_server.py <folder>; the port it chose is written to
<folder>/ftp.port once it listens.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

FOLDER = sys.argv[1]
HOME = os.path.join(FOLDER, "ftp")

authorizer = DummyAuthorizer()
authorizer.add_user("korv", "ftppass", HOME, perm="elr")
authorizer.add_anonymous(HOME)


class Handler(FTPHandler):
    pass


Handler.authorizer = authorizer
Handler.banner = "korvex test server ready"
Handler.passive_ports = None
Handler.permit_privileged_ports = True
# A refused login is answered at once, not after three seconds.
Handler.auth_failed_timeout = 0

server = FTPServer(("127.0.0.1", 0), Handler)
with open(os.path.join(FOLDER, "ftp.port.tmp"), "w") as f:
    f.write(str(server.address[1]))
os.rename(os.path.join(FOLDER, "ftp.port.tmp"), os.path.join(FOLDER, "ftp.port"))
server.serve_forever(handle_exit=False)
