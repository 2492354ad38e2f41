"""Writing or checking a generator's committed output (standard library only).

Every generator in tools/ takes `--check`: it then makes its files in memory, compares them with
the committed ones byte for byte, writes nothing, and exits 1 naming each file that differs or is
missing. The test suite runs every generator that way, so a generated file edited by hand (or a
generator changed without its output) fails it.

    out = generated.Output("tools/gen_things.py")
    out.put(path, data)        # bytes
    out.put_text(path, text)   # UTF-8, "\\n" line ends
    sys.exit(out.finish())
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Output:
    def __init__(self, script, argv=None):
        self.script = script
        self.check = "--check" in (sys.argv[1:] if argv is None else argv)
        self.stale = []
        self.count = 0

    def put(self, path, data):
        """Writes the file, or in check mode notes it when it is not exactly `data`."""
        self.count += 1
        if self.check:
            try:
                with open(path, "rb") as existing:
                    if existing.read() == data:
                        return
            except FileNotFoundError:
                pass
            self.stale.append(os.path.relpath(path, ROOT))
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def put_text(self, path, text):
        self.put(path, text.encode("utf-8"))

    def finish(self):
        """The exit code: 1 when a checked file differs."""
        if self.stale:
            sys.stderr.write("not what %s writes (run it to rewrite them): %s\n" % (self.script, ", ".join(self.stale)))
            return 1
        if self.check:
            print("%s: %d files as generated" % (self.script, self.count))
        return 0


def args(argv=None):
    """The command line without `--check`."""
    return [a for a in (sys.argv[1:] if argv is None else argv) if a != "--check"]
