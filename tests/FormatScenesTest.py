#!/usr/bin/env python3
"""tools/format-scenes: it changes white space only, lays a laid-out file out the same again,
refuses what is not JSON without touching the file, and its check mode writes nothing."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.join(HERE, "..", "tools", "format-scenes")
SCENES = os.path.join(HERE, "..", "data", "scenes")

loader = importlib.machinery.SourceFileLoader("format_scenes", TOOL)
spec = importlib.util.spec_from_loader("format_scenes", loader)
fs = importlib.util.module_from_spec(spec)
loader.exec_module(fs)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def run(*args):
    return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)


class FormatScenes(unittest.TestCase):
    def test_every_shipped_scene_keeps_its_tokens_and_is_stable(self):
        for path in fs.scene_files(SCENES):
            with self.subTest(path=os.path.relpath(path, SCENES)):
                text = read(path)
                laid = fs.format_text(text)
                self.assertEqual(fs.tokens(laid), fs.tokens(text))
                self.assertEqual(fs.format_text(laid), laid)

    def test_tokens_keep_their_written_text(self):
        # Numbers, escapes, repeated keys and empty containers as written, in a scene object
        # whose component is too long for one line.
        text = ('{"name":"A","rect":{"size":[1.50,-0,1e-7,2E+3]},"components":[{"type":"Label","text":"caf\\u00e9 \\/ \\"x\\"",'
                '"text":"again","empty":{},"none":[],"long":"' + "x" * 150 + '"}],"children":[{"include":"game/B.json"}]}')
        laid = fs.format_text(text)
        self.assertEqual(fs.tokens(laid), fs.tokens(text))
        self.assertIn("[1.50, -0, 1e-7, 2E+3]", laid)
        self.assertIn('"caf\\u00e9 \\/ \\"x\\""', laid)
        self.assertEqual(laid.count('"text"'), 2)
        self.assertTrue(laid.startswith('{ "name": "A",\n  "rect": '), laid)
        self.assertIn('  "children": [\n    { "include": "game/B.json" }\n  ] }', laid)
        self.assertEqual(fs.format_text(laid), laid)

    def test_what_is_not_json_is_refused(self):
        for bad in ['{"a": 1,}', '{"a" 1}', '[1 2]', '{"a": 01}', '{"a": "tab\there"}', '{"a": 1} 2', '{"a": [1}', '{"a": nul}']:
            with self.subTest(text=bad):
                with self.assertRaises(fs.FormatError):
                    fs.format_text(bad)

    def test_the_command_checks_rewrites_and_refuses(self):
        with tempfile.TemporaryDirectory() as folder:
            messy, bad = os.path.join(folder, "Messy.json"), os.path.join(folder, "Bad.json")
            with open(messy, "w") as f:
                f.write('{"name": "A",\n\n "components": [ {"type":"Image"} ] }')
            with open(bad, "w") as f:
                f.write('{"name": "A",}')
            original = read(messy)

            checked = run("--check", messy)
            self.assertEqual(checked.returncode, 1, checked)
            self.assertIn("would change", checked.stdout)
            self.assertEqual(read(messy), original, "the check writes nothing")

            self.assertEqual(run(messy).returncode, 0)
            self.assertEqual(read(messy), '{ "name": "A",\n  "components": [\n    { "type": "Image" }\n  ] }\n')
            self.assertEqual(run("--check", messy).returncode, 0)

            refused = run(bad)
            self.assertEqual(refused.returncode, 2, refused)
            self.assertIn("Bad.json", refused.stderr)
            self.assertEqual(read(bad), '{"name": "A",}', "a refused file is left as it was")


if __name__ == "__main__":
    unittest.main()
