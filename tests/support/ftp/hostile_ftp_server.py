#!/usr/bin/python3
"""A hostile FTP server for the tests: it speaks enough FTP for a client to log in and list, and
sends what broken or malicious servers send. /pub lists "." and "..", names holding "/" or a
NUL, a 10^18-byte file, a date that does not exist, a line that is no listing, a link to
itself, and the directories: "deeper" (which holds "deeper" again, without end), "endless" (a
listing that never ends), "stall" (a listing that never comes) and "locked" (which cannot be
entered). Writes its port to --port-file once it listens."""
import argparse
import os
import socket
import socketserver
import sys
import time

LINE = "-rw-r--r--   1 owner    group    {size:>8} {date} {name}\r\n"


def pub_listing():
    lines = [
        "total 42\r\n",
        "drwxr-xr-x   2 owner    group        4096 Jan 01  2020 .\r\n",
        "drwxr-xr-x   2 owner    group        4096 Jan 01  2020 ..\r\n",
        LINE.format(size=100, date="Jan 01  2020", name="good.txt"),
        LINE.format(size=50, date="Jan 01  2020", name="../../etc/passwd"),
        LINE.format(size=60, date="Jan 01  2020", name="a/b"),
        "drwxr-xr-x   2 owner    group        4096 Jan 01  2020 ../up\r\n",
        LINE.format(size=10 ** 18, date="Jan 01  2020", name="huge.iso"),
        LINE.format(size=7, date="Feb 31  2020", name="baddate.txt"),
        LINE.format(size=9, date="Jan 01  2020", name="nul\0name"),
        "this is not a listing line\r\n",
        "lrwxrwxrwx   1 owner    group           1 Jan 01  2020 loop -> .\r\n",
        "drwxr-xr-x   2 owner    group        4096 Jan 01  2020 deeper\r\n",
        "drwxr-xr-x   2 owner    group        4096 Jan 01  2020 endless\r\n",
        "drwxr-xr-x   2 owner    group        4096 Jan 01  2020 stall\r\n",
        "drwxr-xr-x   2 owner    group        4096 Jan 01  2020 locked\r\n",
    ]
    return "".join(lines)


def deeper_listing():
    return ("drwxr-xr-x   2 owner    group        4096 Jan 01  2020 deeper\r\n" +
            LINE.format(size=1, date="Jan 01  2020", name="leaf"))


def known(path):
    parts = [p for p in path.split("/") if p]
    if not parts or parts[0] != "pub":
        return None
    rest = parts[1:]
    if not rest:
        return "pub"
    if all(p == "deeper" for p in rest):
        return "deeper"
    if len(rest) == 1 and rest[0] in ("endless", "stall"):
        return rest[0]
    return None


class Session(socketserver.StreamRequestHandler):
    def reply(self, text):
        self.wfile.write((text + "\r\n").encode("latin-1"))
        self.wfile.flush()

    def handle(self):
        self.cwd = "/"
        self.listener = None
        self.reply("220 hostile test server")
        while True:
            line = self.rfile.readline()
            if not line:
                return
            command, _, argument = line.decode("latin-1").strip().partition(" ")
            command = command.upper()
            if command == "USER":
                self.reply("331 password please")
            elif command == "PASS":
                self.reply("230 logged in")
            elif command == "PWD":
                self.reply('257 "%s"' % self.cwd)
            elif command == "FEAT":
                self.reply("211-Features:\r\n EPSV\r\n PASV\r\n211 End")
            elif command == "TYPE":
                self.reply("200 type set")
            elif command == "CWD":
                path = argument if argument.startswith("/") else os.path.join(self.cwd, argument)
                if path == "/" or known(path):
                    self.cwd = path
                    self.reply("250 ok")
                else:
                    self.reply("550 no such directory")
            elif command in ("EPSV", "PASV"):
                self.listener = socket.socket()
                self.listener.bind(("127.0.0.1", 0))
                self.listener.listen(1)
                port = self.listener.getsockname()[1]
                if command == "EPSV":
                    self.reply("229 Entering Extended Passive Mode (|||%d|)" % port)
                else:
                    self.reply("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port // 256, port % 256))
            elif command == "LIST":
                self.list()
            elif command == "QUIT":
                self.reply("221 bye")
                return
            else:
                self.reply("502 not here")

    def list(self):
        if not self.listener:
            self.reply("425 no data connection")
            return
        data, _ = self.listener.accept()
        self.listener.close()
        self.listener = None
        what = known(self.cwd)
        self.reply("150 here it comes")
        try:
            if what == "pub":
                data.sendall(pub_listing().encode("latin-1"))
            elif what == "deeper":
                data.sendall(deeper_listing().encode("latin-1"))
            elif what == "endless":
                n = 0
                while True:
                    data.sendall(LINE.format(size=1, date="Jan 01  2020", name="f%d" % n).encode())
                    n += 1
            elif what == "stall":
                data.recv(1)  # nothing is sent; returns once the client gives up
        except OSError:
            pass
        finally:
            data.close()
        self.reply("226 done")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Session)
    temp = args.port_file + ".tmp"
    with open(temp, "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(temp, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
