#!/usr/bin/env python3
"""Checks how hook_tables.py ranks a filler against its table: floors first, and inside a floor
only the layers of one layered folder."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hook_tables  # noqa: E402


class StandsAboveTest(unittest.TestCase):
    def test_ranks(self):
        cases = [
            # (filler, table's header, stands above)
            ("runner/main/startup.cpp", "runner/value/memory/runtime_hooks.h", True),
            ("runner/value/memory/runtime_hooks.cpp", "runner/main/frame_steps.h", False),
            ("runner/value/objects/script_calls.cpp", "runner/value/heap/heap_hooks.h", True),
            ("runner/value/heap/gc_collect.cpp", "runner/value/objects/object_hooks.h", False),
            ("runner/value/heap/vx_object.cpp", "runner/value/heap/heap_hooks.h", False),
            ("runner/audio/library/al_source.cpp", "runner/audio/mixer/sound_mixer.h", True),
            # Layers of two folders on one floor do not rank against each other, nor against a
            # folder without layers.
            ("runner/debug/debugger/debugger_link.cpp", "runner/interp/vm_breakpoints.h", False),
            ("runner/audio/builtins/audio_builtins_register.cpp", "runner/graphics/batch_hooks.h", False),
            ("runner/draw/particles/builtins/effect_builtins.cpp", "runner/draw/draw_hooks.h", False),
        ]
        for filler, header, above in cases:
            with self.subTest(filler=filler, header=header):
                self.assertEqual(hook_tables.stands_above(filler, header), above)


if __name__ == "__main__":
    unittest.main()
