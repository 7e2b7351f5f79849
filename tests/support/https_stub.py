#!/usr/bin/env python3
"""A small HTTPS server for the web-service tests, on 127.0.0.1 only.

    https_stub.py OUTDIR CERT KEY [--client-ca FILE] [--tls-max 1.1] [--schemas DIR]

Answers every POST with the text of OUTDIR/reply.xml (read at each request, so a test may change
it between calls) and the status in OUTDIR/status.txt (200 when missing); OUTDIR/reply-N.xml and
OUTDIR/status-N.txt, when present, answer request N alone; OUTDIR/reply-path-H.xml and
OUTDIR/status-path-H.txt (H: the request path's UTF-8 bytes in hexadecimal) answer every
request to that path that has no reply of its own number. Prints the port on its
first line. Each request body goes to OUTDIR/req-N.xml and a line "POST <path> <SOAPAction> | <Content-Type>" to
OUTDIR/log.txt.

--client-ca FILE: the TLS handshake demands a client certificate that chains to the
authorities of FILE; its subject goes to OUTDIR/cert-N.txt.
--tls-max 1.1: offers no TLS version above 1.1 (a client that wants 1.2 gets nothing).
--schemas DIR: each request's message (the first element inside nfeDadosMsg, or the batch
that nfeDadosMsgZip carries as Base64 of its gzip compression, inflated; or the whole body
when it has neither) is validated with xmllint against DIR/<root>_v<versao>.xsd, or the
file OUTDIR/schemas.txt names for that root ("root=file.xsd" lines); OUTDIR/schema-N.txt gets
"ok" or the errors.
A status of 0 answers nothing: the request is kept and the connection closed without a reply.
OUTDIR/delay.txt (or delay-N.txt): seconds to wait before answering. OUTDIR/time-N.txt gets
the request's arrival and answer times (seconds, time.monotonic), written just before the reply goes out.
"""
import base64
import gzip
import http.server
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

outdir, cert, key = sys.argv[1:4]
options = {}
rest = sys.argv[4:]
while len(rest) >= 2:
    options[rest[0]] = rest[1]
    rest = rest[2:]
lock = threading.Lock()
count = [0]


def read(name, default=b""):
    try:
        with open(os.path.join(outdir, name), "rb") as f:
            return f.read()
    except OSError:
        return default


def local(tag):
    return tag.rsplit("}", 1)[-1]


def check_schema(n, body):
    try:
        root = ET.fromstring(body)
        msg = root
        for el in root.iter():
            if local(el.tag) == "nfeDadosMsg":
                children = list(el)
                msg = children[0] if children else None
                break
            if local(el.tag) == "nfeDadosMsgZip":
                msg = ET.fromstring(gzip.decompress(base64.b64decode((el.text or "").strip())))
                break
        if msg is None:
            result = "sem mensagem"
        else:
            name = local(msg.tag)
            xsd = "%s_v%s.xsd" % (name, msg.get("versao", ""))
            for line in read("schemas.txt").decode("utf-8").splitlines():
                if line.startswith(name + "="):
                    xsd = line.split("=", 1)[1].strip()
            with tempfile.NamedTemporaryFile("wb", suffix=".xml", delete=False) as f:
                f.write(ET.tostring(msg, encoding="utf-8"))
                path = f.name
            p = subprocess.run(["xmllint", "--noout", "--nonet", "--schema",
                                os.path.join(options["--schemas"], xsd), path],
                               capture_output=True, text=True)
            os.unlink(path)
            result = "ok" if p.returncode == 0 else (xsd + ": " + p.stderr.strip())
    except Exception as e:  # a body that is no XML
        result = "erro: %s" % e
    with open(os.path.join(outdir, "schema-%d.txt" % n), "w", encoding="utf-8") as f:
        f.write(result)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        arrival = time.monotonic()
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
            peer = self.connection.getpeercert() if hasattr(self.connection, "getpeercert") else None
            if peer:
                subject = ", ".join("%s=%s" % kv for rdn in peer.get("subject", ()) for kv in rdn)
                with open(os.path.join(outdir, "cert-%d.txt" % n), "w", encoding="utf-8") as f:
                    f.write(subject)
        if "--schemas" in options:
            check_schema(n, body)
        delay = read("delay-%d.txt" % n, None)
        if delay is None:
            delay = read("delay.txt", b"0")
        try:
            time.sleep(float(delay.strip() or b"0"))
        except ValueError:
            pass
        reply = read("reply-%d.xml" % n, None)
        path_key = self.path.encode("utf-8").hex()
        if reply is not None:
            status = int(read("status-%d.txt" % n, b"200").strip() or b"200")
        elif read("reply-path-%s.xml" % path_key, None) is not None:
            reply = read("reply-path-%s.xml" % path_key)
            status = int(read("status-path-%s.txt" % path_key, b"200").strip() or b"200")
        else:
            reply = read("reply.xml")
            status = int(read("status.txt", b"200").strip() or b"200")
        # The times are written before the first byte goes out: once the client has its answer,
        # whatever it sends next arrives later, and the file is already there to read.
        with open(os.path.join(outdir, "time-%d.txt" % n), "w") as f:
            f.write("%f %f" % (arrival, time.monotonic()))
        if status == 0:
            self.close_connection = True
            return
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
if "--client-ca" in options:
    ctx.verify_mode = ssl.CERT_REQUIRED
    ctx.load_verify_locations(options["--client-ca"])
if options.get("--tls-max") == "1.1":
    ctx.set_ciphers("DEFAULT:@SECLEVEL=0")
    ctx.minimum_version = ssl.TLSVersion.TLSv1
    ctx.maximum_version = ssl.TLSVersion.TLSv1_1
server.socket = ctx.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
