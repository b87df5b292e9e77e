#!/usr/bin/python3
"""An FTP server for the tests: serves --root on 127.0.0.1 at a free port and writes the port
to --port-file once it listens. Anonymous unless --user is given; --tls-dir makes a throwaway
certificate there and requires explicit TLS; --list-only hides MLSD, so clients fall back to LIST."""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from throwaway_certificate import make_certificate  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--tls-dir")
    parser.add_argument("--list-only", action="store_true")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    if args.user:
        authorizer.add_user(args.user, args.password, args.root, perm="elr")
    else:
        authorizer.add_anonymous(args.root)

    if args.tls_dir:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DataHandler(TLS_DTPHandler):
            # Clients that start TLS on the data connection before sending the command (as
            # libcurl does) would find it closed: this server version drops a data connection
            # that is read from before a transfer, handshake included.
            def readable(self):
                if getattr(self, "_ssl_accepting", False):
                    return True
                return super().readable()

        handler = type("Handler", (TLS_FTPHandler,), {})
        handler.dtp_handler = DataHandler
        handler.certfile = make_certificate(args.tls_dir)
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = type("Handler", (FTPHandler,), {})
    handler.authorizer = authorizer
    if args.list_only:
        handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items() if k not in ("MLSD", "MLST")}

    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    temp = args.port_file + ".tmp"
    with open(temp, "w") as f:
        f.write(str(port))
    os.rename(temp, args.port_file)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()


if __name__ == "__main__":
    sys.exit(main())
