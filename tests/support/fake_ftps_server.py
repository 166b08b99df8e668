"""A fake FTP server with explicit TLS for tests.

Usage: fake_ftps_server.py CERT KEY ROOT USER PASSWORD

Serves ROOT to one user on 127.0.0.1, on a free port that it prints first
(one line), then serves until it is ended. TLS is required on the control
and the data connection (AUTH TLS, PBSZ 0, PROT P).
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class DataHandler(TLS_DTPHandler):
    # A data connection that turns readable before the transfer command is
    # closed by the library. A client that starts the TLS handshake of the
    # data connection before it sends the command (libcurl does) would lose
    # it; while the handshake is pending the connection counts as readable.
    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def main():
    cert, key, root, user, password = sys.argv[1:6]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    handler = TLS_FTPHandler
    handler.certfile = cert
    handler.keyfile = key
    handler.tls_control_required = True
    handler.tls_data_required = True
    handler.authorizer = authorizer
    handler.dtp_handler = DataHandler
    handler.banner = "fake reconciliation server ready"
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
