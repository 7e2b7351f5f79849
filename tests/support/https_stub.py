#!/usr/bin/env python3
"""A small HTTPS server for the web-service tests, on 127.0.0.1 only.

    https_stub.py OUTDIR CERT KEY

Answers every POST with the text of OUTDIR/reply.xml (read at each request, so a test may change
it between calls) and the status in OUTDIR/status.txt (200 when missing); OUTDIR/reply-N.xml and
OUTDIR/status-N.txt, when present, answer request N alone. Prints the port on its
first line. Each request body goes to OUTDIR/req-N.xml and a line "POST <path> <SOAPAction> | <Content-Type>" to
OUTDIR/log.txt.
"""
import http.server
import os
import ssl
import sys
import threading

outdir, cert, key = sys.argv[1:4]
lock = threading.Lock()
count = [0]


def read(name, default=b""):
    try:
        with open(os.path.join(outdir, name), "rb") as f:
            return f.read()
    except OSError:
        return default


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with lock:
            count[0] += 1
            n = count[0]
            with open(os.path.join(outdir, "req-%d.xml" % count[0]), "wb") as f:
                f.write(body)
            with open(os.path.join(outdir, "log.txt"), "a", encoding="utf-8") as f:
                f.write("POST %s %s | %s\n" % (self.path, self.headers.get("SOAPAction", ""),
                                                 self.headers.get("Content-Type", "")))
        reply = read("reply-%d.xml" % n, None)
        if reply is None:
            reply = read("reply.xml")
            status = int(read("status.txt", b"200").strip() or b"200")
        else:
            status = int(read("status-%d.txt" % n, b"200").strip() or b"200")
        self.send_response(status)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that refused the certificate


server = Server(("127.0.0.1", 0), Handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
server.socket = ctx.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
