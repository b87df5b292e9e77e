#!/usr/bin/env python3
"""The layer check on small trees: what it must refuse, and a clean shape it must accept."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_ui_layers  # noqa: E402

# Two folders: top/ui over low/ui, with one nested folder top/ui/part inside the top library.
CLEAN_FILES = {
    "low/ui/Low.h": '#pragma once\n#include "engine/Core.h"\n',
    "low/ui/Low.cpp": '#include "low/ui/Low.h"\n',
    "top/ui/Top.cpp": '#include "low/ui/Low.h"\n#include "top/ui/part/Part.h"\n',
    "top/ui/part/Part.h": '#pragma once\n#include "low/ui/Low.h"\n',
    "top/ui/part/Part.cpp": '#include "top/ui/part/Part.h"\n',
}
CLEAN_LAYERS = {
    "low_ui": ("low/ui", ["engine"], ["Low.cpp"]),
    "top_ui": ("top/ui", ["low_ui", "Qt6::Widgets"], ["Top.cpp", "part/Part.cpp"]),
}


def changed(mapping, **updates):
    result = dict(mapping)
    result.update(updates)
    return result


CASES = [
    # (what, files, layers, expected text of the one error, or None for none)
    ("a clean shape", CLEAN_FILES, CLEAN_LAYERS, None),
    ("an include of the folder above",
     changed(CLEAN_FILES, **{"low/ui/Low.cpp": '#include "low/ui/Low.h"\n#include "top/ui/Top.h"\n'}),
     CLEAN_LAYERS, "low/ui/Low.cpp:2 includes top/ui/Top.h, but low_ui does not link top_ui"),
    ("an include of a nested folder of the library above",
     changed(CLEAN_FILES, **{"low/ui/Low.h": '#pragma once\n  # include "top/ui/part/Part.h"\n'}),
     CLEAN_LAYERS, "low/ui/Low.h:2 includes top/ui/part/Part.h"),
    ("a cycle of links",
     CLEAN_FILES, changed(CLEAN_LAYERS, low_ui=("low/ui", ["top_ui"], ["Low.cpp"])),
     "link in a cycle: low_ui -> top_ui -> low_ui"),
    ("a library compiling another folder's sources",
     CLEAN_FILES, changed(CLEAN_LAYERS, top_ui=("top/ui", ["low_ui"], ["Top.cpp", "../../low/ui/Low.cpp"])),
     "top_ui compiles low/ui/Low.cpp"),
    ("a ui folder without a library",
     changed(CLEAN_FILES, **{"side/ui/Side.cpp": "int side;\n"}), CLEAN_LAYERS,
     "side/ui has sources but no library"),
]


class CheckUiLayersTest(unittest.TestCase):
    def test_cases(self):
        for what, files, layers, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for path, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                        out.write(text)
                layers_file = os.path.join(root, "layers.txt")
                with open(layers_file, "w", encoding="utf-8") as out:
                    for name, (folder, links, sources) in layers.items():
                        out.write(f"{name}\t{folder}\t{','.join(links)}\t{','.join(sources)}\n")
                errors = check_ui_layers.check(root, check_ui_layers.read_layers(layers_file))
                if expected is None:
                    self.assertEqual(errors, [])
                else:
                    self.assertEqual(len(errors), 1, errors)
                    self.assertIn(expected, errors[0])


if __name__ == "__main__":
    unittest.main()
