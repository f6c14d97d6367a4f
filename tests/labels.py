#!/usr/bin/env python3
"""labels.py CTEST BUILD-DIR: every test of the tree carries one room and at least one kind,
the labels the stages and a developer select by (cmake/BempoOptions.cmake, bempo_label_test)."""
import json
import subprocess
import sys

ROOMS = {"core", "window", "qt", "web", "win32", "packaging", "release"}
KINDS = {"unit", "display", "wine", "browser", "fuzz", "slow"}

ctest, build = sys.argv[1:3]
listing = json.loads(subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                                    check=True, capture_output=True, text=True).stdout)
faults = []
for test in listing["tests"]:
    labels = set()
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            labels.update(prop["value"])
    rooms, kinds, other = labels & ROOMS, labels & KINDS, labels - ROOMS - KINDS
    if len(rooms) != 1 or not kinds or other:
        faults.append(f"{test['name']}: labels {sorted(labels)}")
print(f"{len(listing['tests'])} tests, {len(faults)} without one room and a kind")
for fault in faults:
    print("FAIL:", fault)
sys.exit(1 if faults else 0)
