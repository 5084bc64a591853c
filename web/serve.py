#!/usr/bin/env python3
"""Serves a build-web folder on 127.0.0.1, compressed as a web host would: python3 serve.py DIR PORT."""
import functools
import gzip
import http.server
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path.split("?")[0])
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not any(path.endswith(e) for e in TYPES):
            return super().send_head()
        try:
            body = gzip.compress(open(path, "rb").read(), 6)
        except OSError:
            self.send_error(404)
            return None
        self.send_response(200)
        self.send_header("Content-Type", next(t for e, t in TYPES.items() if path.endswith(e)))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        import io
        return io.BytesIO(body)

    def log_message(self, *args):
        pass


root, port = sys.argv[1], int(sys.argv[2])
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=root))
print(f"serving {root} on http://127.0.0.1:{port}/", flush=True)
server.serve_forever()
