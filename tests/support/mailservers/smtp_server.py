"""An SMTP server for tests, on aiosmtpd: listens on a free port of 127.0.0.1, prints
"READY <port>" once it accepts connections and runs until its standard input closes or it gets
SIGTERM. Every accepted message is written into --spool as <n>.eml (the bytes received, dot
transparency undone) and then <n>.json (the envelope: {"from": ..., "to": [...]}).

Run it with /usr/bin/python3, where Debian's python3-aiosmtpd lives.
"""

import argparse
import asyncio
import json
import logging
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Spool:
    """Keeps the accepted messages and refuses the recipients it is told to."""

    def __init__(self, folder, rejected):
        self.folder = folder
        self.rejected = {address.lower() for address in rejected}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.rejected:
            return f"550 5.1.1 <{address}>: Recipient address rejected: no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, f"{self.count:04d}")
        write_atomically(base + ".eml", envelope.original_content)
        envelope_json = {"from": envelope.mail_from, "to": list(envelope.rcpt_tos)}
        # The envelope comes last: a reader that sees it finds the message complete.
        write_atomically(base + ".json", json.dumps(envelope_json).encode("utf-8"))
        return f"250 2.0.0 Ok: queued as {self.count}"


def write_atomically(path, data):
    with open(path + ".part", "wb") as out:
        out.write(data)
    os.replace(path + ".part", path)


def make_authenticator(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == user.encode("utf-8")
              and auth_data.password == password.encode("utf-8"))
        # Not handled: aiosmtpd answers a failure with 535 itself.
        return AuthResult(success=ok, handled=False)
    return authenticate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--spool", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--starttls", action="store_true", help="offer STARTTLS")
    parser.add_argument("--require-tls", action="store_true", help="refuse everything before STARTTLS")
    parser.add_argument("--implicit-tls", action="store_true", help="TLS from the first byte")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--auth-over-plain", action="store_true",
                        help="offer AUTH on a connection that is not encrypted")
    parser.add_argument("--mechanisms", default="PLAIN,LOGIN")
    parser.add_argument("--reject", action="append", default=[], help="recipient to refuse with 550")
    args = parser.parse_args()

    # aiosmtpd logs every expected failure (a refused certificate, a dropped connection) with a
    # traceback; QB_SMTP_SERVER_LOG=1 shows them when a test needs looking into.
    logging.basicConfig(level=logging.DEBUG if os.environ.get("QB_SMTP_SERVER_LOG") else logging.CRITICAL)

    tls = None
    if args.starttls or args.implicit_tls:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)

    spool = Spool(args.spool, args.reject)
    auth = {}
    if args.user is not None:
        offered = {m.strip().upper() for m in args.mechanisms.split(",") if m.strip()}
        auth = dict(
            authenticator=make_authenticator(args.user, args.password or ""),
            auth_required=True,
            # aiosmtpd counts only STARTTLS as encryption; with TLS from the start it must be told.
            auth_require_tls=not (args.auth_over_plain or args.implicit_tls),
            auth_exclude_mechanism=[m for m in ("PLAIN", "LOGIN") if m not in offered],
        )

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return SMTP(spool,
                    hostname="mail.test",
                    tls_context=tls if args.starttls else None,
                    require_starttls=args.require_tls,
                    loop=loop,
                    **auth)

    server = loop.run_until_complete(
        loop.create_server(factory, host="127.0.0.1", port=0,
                           ssl=tls if args.implicit_tls else None))
    port = server.sockets[0].getsockname()[1]

    loop.add_signal_handler(signal.SIGTERM, loop.stop)

    def stdin_closed():
        if not os.read(sys.stdin.fileno(), 4096):
            loop.stop()
    loop.add_reader(sys.stdin.fileno(), stdin_closed)

    print(f"READY {port}", flush=True)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
