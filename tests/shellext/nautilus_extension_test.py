"""Drives the GNOME Files extension as Nautilus would, with a recording launcher."""
import importlib.util
import os
import sys
import tempfile
import time

template, stub = sys.argv[1], sys.argv[2]
sys.path.insert(0, stub)
work = tempfile.mkdtemp()
record = os.path.join(work, "record")
launcher = os.path.join(work, "orvalis-analyze")
with open(launcher, "w") as f:
    f.write('#!/bin/sh\nprintf "%%s\\n" "$#" "$@" > "%s.tmp" && mv "%s.tmp" "%s"\n' % (record, record, record))
os.chmod(launcher, 0o755)
extension = os.path.join(work, "orvalis-nautilus.py")
with open(template) as src, open(extension, "w") as dst:
    dst.write(src.read().replace("@ORVALIS_ANALYZE_PATH@", launcher))
spec = importlib.util.spec_from_file_location("orvalis_nautilus", extension)
module = importlib.util.module_from_spec(spec)
spec.loader.exec_module(module)


class Location:
    def __init__(self, path):
        self.path = path

    def get_path(self):
        return self.path


class File:
    def __init__(self, path):
        self.location = Location(path)

    def get_location(self):
        return self.location


provider = module.OrvalisMenuProvider()
failures = []
if provider.get_file_items([]) != []:
    failures.append("an entry for no selection")
if provider.get_file_items([File("/a"), File("/b")]) != []:
    failures.append("an entry for two items")
odd = "/tmp/a folder/it's \"quoted\" $HOME"
for args in (([File(odd)],), (None, [File(odd)])):  # Nautilus 43 and earlier
    items = provider.get_file_items(*args)
    if len(items) != 1:
        failures.append("no single entry for one item")
        continue
    if items[0].label != "Analyze Directory with Orvalis..." or items[0].tip != "Launch Orvalis":
        failures.append("label or tip: %r %r" % (items[0].label, items[0].tip))
    if os.path.exists(record):
        os.unlink(record)
    items[0].activate()
    for _ in range(500):
        if os.path.exists(record):
            break
        time.sleep(0.01)
    got = open(record).read() if os.path.exists(record) else "(never launched)"
    if got != "1\n%s\n" % odd:
        failures.append("launcher got %r" % got)
print("\n".join(failures) or "nautilus extension: ok")
sys.exit(1 if failures else 0)
