#!/usr/bin/env python3
"""A small HTTP CONNECT proxy for the tests, on 127.0.0.1 only.

    proxy_stub.py OUTDIR

Prints its port on its first line. Each tunnel request goes to OUTDIR/log.txt as a line
"<request line> | <Proxy-Authorization value>"; the tunnel is then opened to the address asked
(127.0.0.1 only) and the bytes are passed both ways.
"""
import os
import socket
import sys
import threading

outdir = sys.argv[1]
lock = threading.Lock()


def pipe(a, b):
    try:
        while True:
            data = a.recv(65536)
            if not data:
                break
            b.sendall(data)
    except OSError:
        pass
    finally:
        for s in (a, b):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def handle(conn):
    head = b""
    while b"\r\n\r\n" not in head and len(head) < 65536:
        chunk = conn.recv(4096)
        if not chunk:
            conn.close()
            return
        head += chunk
    lines = head.split(b"\r\n")
    request = lines[0].decode("latin-1")
    auth = ""
    for line in lines[1:]:
        if line.lower().startswith(b"proxy-authorization:"):
            auth = line.split(b":", 1)[1].strip().decode("latin-1")
    with lock:
        with open(os.path.join(outdir, "log.txt"), "a", encoding="utf-8") as f:
            f.write("%s | %s\n" % (request, auth))
    parts = request.split()
    if len(parts) < 2 or parts[0] != "CONNECT" or not parts[1].startswith("127.0.0.1:"):
        conn.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
        conn.close()
        return
    target = socket.create_connection(("127.0.0.1", int(parts[1].split(":")[1])))
    conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
    threading.Thread(target=pipe, args=(conn, target), daemon=True).start()
    pipe(target, conn)


server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(16)
print(server.getsockname()[1], flush=True)
while True:
    c, _ = server.accept()
    threading.Thread(target=handle, args=(c,), daemon=True).start()
