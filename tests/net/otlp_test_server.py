# A stand-in OpenTelemetry collector for the uploader's tests. It answers requests by a plan
# given on the command line (refuse = 503, hang = answer after the client has given up,
# accept = 200; after the plan every request is accepted), checks each body is OTLP/HTTP JSON
# logs, and prints its port and process id, then one line per request: "<answer> <event names, comma separated>".
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

plan = [p for p in sys.argv[1].split(",") if p] if len(sys.argv) > 1 else []
lock = threading.Lock()


def shape_error(body):
    if not isinstance(body, dict) or len(body.get("resourceLogs", [])) != 1:
        return "one resourceLogs entry"
    rl = body["resourceLogs"][0]
    keys = {a["key"]: a["value"].get("stringValue") for a in rl["resource"]["attributes"]}
    for k in ("service.name", "service.version", "service.instance.id"):
        if not keys.get(k) and k != "service.version":
            return "resource attribute " + k
    records = rl["scopeLogs"][0]["logRecords"]
    for r in records:
        if not str(r["timeUnixNano"]).isdigit():
            return "timeUnixNano"
        attrs = {a["key"]: a["value"] for a in r["attributes"]}
        if attrs["event.name"]["stringValue"] != r["body"]["stringValue"]:
            return "event.name"
        if not str(attrs["event.sequence"]["intValue"]).isdigit():
            return "event.sequence"
    return None


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        with lock:
            action = plan.pop(0) if plan else "accept"
        data = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        try:
            body = json.loads(data)
            err = shape_error(body)
        except Exception as e:  # noqa: BLE001 - any fault in the body is a bad shape
            body, err = None, repr(e)
        if self.path != "/v1/logs" or self.headers.get("Content-Type") != "application/json":
            err = "path or content type"
        names = []
        if err is None:
            names = [r["body"]["stringValue"] for r in body["resourceLogs"][0]["scopeLogs"][0]["logRecords"]]
        if err is not None:
            action = "bad"
        print(action + " " + ",".join(names) + (" " + err if err else ""), flush=True)
        if action == "hang":
            time.sleep(2)
        code = {"accept": 200, "refuse": 503, "hang": 200, "bad": 400}[action]
        self.send_response(code)
        self.send_header("Content-Length", "2")
        self.end_headers()
        try:
            self.wfile.write(b"{}")
        except OSError:
            pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], os.getpid(), flush=True)
server.serve_forever()
