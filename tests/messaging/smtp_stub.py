#!/usr/bin/env python3
"""A small SMTP server for the e-mail tests, on 127.0.0.1 only.

    smtp_stub.py OUTDIR [--tls CERT KEY] [--starttls CERT KEY] [--user U:P] [--reject ADDR]

--tls: implicit TLS from the first byte; --starttls: plain, offers STARTTLS.
--user: the one login accepted (AUTH PLAIN and LOGIN), required before MAIL when given.
--reject: RCPT of this address gets "550".
Prints the port on its first line. Every event goes to OUTDIR/log.txt, one per line
("AUTH user pass", "MAIL <a>", "RCPT <a>", "TLS"); each message to OUTDIR/msg-N.eml.
"""
import base64
import os
import socket
import socketserver
import ssl
import sys
import threading

args = sys.argv[1:]
outdir = args.pop(0)
tls = starttls = None
user = None
reject = set()
while args:
    a = args.pop(0)
    if a == "--tls":
        tls = (args.pop(0), args.pop(0))
    elif a == "--starttls":
        starttls = (args.pop(0), args.pop(0))
    elif a == "--user":
        user = args.pop(0)
    elif a == "--reject":
        reject.add(args.pop(0).lower())

lock = threading.Lock()
count = [0]


def log(line):
    with lock:
        with open(os.path.join(outdir, "log.txt"), "a", encoding="utf-8") as f:
            f.write(line + "\n")


def context(pair):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(pair[0], pair[1])
    return ctx


class Handler(socketserver.StreamRequestHandler):
    def setup(self):
        if tls:
            try:
                self.request = context(tls).wrap_socket(self.request, server_side=True)
            except (ssl.SSLError, OSError):
                self.request = None
                return
            log("TLS")
        super().setup()

    def send(self, text):
        self.wfile.write((text + "\r\n").encode("latin-1"))
        self.wfile.flush()

    def line(self):
        raw = self.rfile.readline()
        if not raw:
            raise EOFError
        return raw.decode("latin-1").rstrip("\r\n")

    def handle(self):
        if self.request is None:
            return
        secure = bool(tls)
        authed = user is None
        rcpts = []
        try:
            self.send("220 stub ESMTP")
            while True:
                cmd = self.line()
                verb = cmd.split(" ")[0].upper()
                if verb in ("EHLO", "HELO"):
                    ext = ["250-stub"]
                    if starttls and not secure:
                        ext.append("250-STARTTLS")
                    ext.append("250-AUTH PLAIN LOGIN")
                    ext.append("250 8BITMIME")
                    for e in ext:
                        self.send(e)
                elif verb == "STARTTLS" and starttls and not secure:
                    self.send("220 go ahead")
                    self.wfile.flush()
                    try:
                        self.request = context(starttls).wrap_socket(self.request, server_side=True)
                    except (ssl.SSLError, OSError):
                        return
                    self.rfile = self.request.makefile("rb")
                    self.wfile = self.request.makefile("wb")
                    secure = True
                    log("TLS")
                elif verb == "AUTH":
                    parts = cmd.split(" ")
                    mech = parts[1].upper() if len(parts) > 1 else ""
                    if mech == "PLAIN":
                        if len(parts) > 2:
                            data = parts[2]
                        else:
                            self.send("334 ")
                            data = self.line()
                        _, u, p = base64.b64decode(data).decode("utf-8").split("\0")
                    elif mech == "LOGIN":
                        if len(parts) > 2:
                            u = base64.b64decode(parts[2]).decode("utf-8")
                        else:
                            self.send("334 VXNlcm5hbWU6")
                            u = base64.b64decode(self.line()).decode("utf-8")
                        self.send("334 UGFzc3dvcmQ6")
                        p = base64.b64decode(self.line()).decode("utf-8")
                    else:
                        self.send("504 unknown mechanism")
                        continue
                    log("AUTH %s %s" % (u, p))
                    if user is not None and "%s:%s" % (u, p) == user:
                        authed = True
                        self.send("235 ok")
                    else:
                        self.send("535 authentication failed")
                elif verb == "MAIL":
                    if not authed:
                        self.send("530 authentication required")
                        continue
                    rcpts = []
                    log("MAIL " + cmd[5:].strip())
                    self.send("250 ok")
                elif verb == "RCPT":
                    addr = cmd[cmd.find("<") + 1:cmd.find(">")]
                    log("RCPT " + addr)
                    if addr.lower() in reject:
                        self.send("550 no such user")
                    else:
                        rcpts.append(addr)
                        self.send("250 ok")
                elif verb == "DATA":
                    if not rcpts:
                        self.send("554 no valid recipients")
                        continue
                    self.send("354 end with .")
                    body = []
                    while True:
                        raw = self.rfile.readline()
                        if not raw or raw in (b".\r\n", b".\n"):
                            break
                        if raw.startswith(b".."):
                            raw = raw[1:]
                        body.append(raw)
                    with lock:
                        count[0] += 1
                        n = count[0]
                    with open(os.path.join(outdir, "msg-%d.eml" % n), "wb") as f:
                        f.write(b"".join(body))
                    log("MSG %d %s" % (n, ",".join(rcpts)))
                    self.send("250 queued")
                elif verb == "NOOP":
                    self.send("250 ok")
                elif verb == "RSET":
                    rcpts = []
                    self.send("250 ok")
                elif verb == "QUIT":
                    self.send("221 bye")
                    return
                else:
                    self.send("502 not implemented")
        except (EOFError, OSError, ssl.SSLError, ValueError):
            return


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


srv = Server(("127.0.0.1", 0), Handler)
print(srv.server_address[1], flush=True)
srv.serve_forever()
