"""A registry's static layout served over HTTP on loopback, as the tests of
the release install from it: GET and HEAD of the files under ROOT, and PUT,
as Maven's deploy uploads, of new ones. It listens on a free port of
127.0.0.1 and writes the port into PORT_FILE once it listens.

    python3 registry_server.py ROOT PORT_FILE
"""

import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # HTTP/1.1, so that a PUT that asks to be told to go on (Expect:
    # 100-continue, as Maven's transport asks) is told at once.
    protocol_version = "HTTP/1.1"

    def do_PUT(self):  # noqa: N802 (the name http.server calls)
        path = self.translate_path(self.path)
        root = os.path.realpath(self.directory)
        if not os.path.realpath(path).startswith(root + os.sep):
            self.send_error(403)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        length = int(self.headers["Content-Length"])
        with open(path, "wb") as upload:
            while length:
                chunk = self.rfile.read(min(length, 1 << 16))
                if not chunk:
                    break
                upload.write(chunk)
                length -= len(chunk)
        self.send_response(201)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the name http.server passes)
        pass


def main():
    root, port_file = sys.argv[1:]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    with open(port_file + ".new", "w", encoding="ascii") as written:
        written.write(f"{server.server_address[1]}\n")
    os.replace(port_file + ".new", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
