#!/usr/bin/python3
"""An SMTP server for the tests (aiosmtpd) on 127.0.0.1 at a free port, written to --port-file
once it listens. Every mail received goes to --mail-dir as N.eml (as sent), N.body (the text part)
and N.txt, lines "key=value" of the envelope and headers, attachments saved as N-<name>. --tls-dir makes a throwaway certificate and offers
STARTTLS; --user/--password require AUTH (over TLS when --tls-dir is given); recipients whose
address begins with "reject" are refused with 550."""
import argparse
import asyncio
import email
import email.policy
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from throwaway_certificate import make_certificate  # noqa: E402


class Handler:
    def __init__(self, directory):
        self.directory = directory
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("reject"):
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.directory, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = []
        for part in message.iter_attachments():
            name = part.get_filename()
            path = base + "-" + os.path.basename(name)
            with open(path, "wb") as f:
                f.write(part.get_payload(decode=True))
            attachments.append({"name": name, "type": part.get_content_type(), "file": path})
        with open(base + ".body", "w") as f:
            f.write(body.get_content() if body else "")
        lines = ["mail_from=" + envelope.mail_from]
        lines += ["rcpt=" + r for r in envelope.rcpt_tos]
        lines += ["subject=" + str(message["Subject"]), "from=" + str(message["From"]), "to=" + str(message["To"]),
                  "tls=%d" % (session.ssl is not None), "auth=%d" % bool(session.authenticated)]
        lines += ["attachment=%s|%s|%s" % (a["name"], a["type"], a["file"]) for a in attachments]
        with open(base + ".txt.part", "w") as f:
            f.write("\n".join(lines) + "\n")
        os.rename(base + ".txt.part", base + ".txt")
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--mail-dir", required=True)
    parser.add_argument("--tls-dir")
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    args = parser.parse_args()

    context = None
    if args.tls_dir:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(make_certificate(args.tls_dir))

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user and \
            auth_data.password.decode() == args.password
        return AuthResult(success=ok, handled=False)

    handler = Handler(args.mail_dir)

    def factory():
        return SMTP(handler, hostname="localhost", tls_context=context, require_starttls=False,
                    auth_required=bool(args.user), auth_require_tls=bool(args.tls_dir),
                    authenticator=authenticate if args.user else None)

    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(factory, sock=sock))
    with open(args.port_file + ".part", "w") as f:
        f.write(str(sock.getsockname()[1]))
    os.rename(args.port_file + ".part", args.port_file)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    main()
