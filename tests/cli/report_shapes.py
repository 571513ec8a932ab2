#!/usr/bin/env python3
"""Checks the shape of the test command's JSON and JUnit reports with real
parsers: every example program graded against its own test file and against
the test file of another example, so that passed and failed cases appear.

    report_shapes.py CLI EXAMPLES_DIR
"""
import json
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET

cli, examples = sys.argv[1], pathlib.Path(sys.argv[2])


def grade(test_file, programs, fmt):
    run = subprocess.run([cli, "test", "--jobs", "2", "--format", fmt, str(test_file)]
                         + [str(p) for p in programs], capture_output=True, check=False)
    return run.returncode, run.stdout.decode("utf-8")


def fail(message):
    print(message)
    sys.exit(1)


programs = sorted(examples.glob("*.txt"))
programs.append(examples / "fehlt.txt")
checked = 0
for test_file in sorted(examples.glob("*.test")):
    cases = sum(1 for line in test_file.read_text(encoding="utf-8").splitlines()
                if line.strip().startswith("[Fall:"))

    code, text = grade(test_file, programs, "json")
    report = json.loads(text)
    if code != 1:
        fail(f"{test_file.name}: exit code {code}, expected 1")
    if len(report["faelle"]) != cases or len(report["programme"]) != len(programs):
        fail(f"{test_file.name}: JSON has {len(report['faelle'])} cases and "
             f"{len(report['programme'])} programs")
    passed = 0
    for program in report["programme"]:
        results = program["faelle"]
        if [r["fall"] for r in results] != report["faelle"]:
            fail(f"{program['programm']}: cases out of order")
        if program["bestanden"] != sum(r["bestanden"] for r in results):
            fail(f"{program['programm']}: passed count does not add up")
        if any(not r["bestanden"] and not r["meldung"].startswith("Fall \u201E") for r in results):
            fail(f"{program['programm']}: a failure without its message")
        passed += program["bestanden"]
    if report["gesamt"]["faelle_bestanden"] != passed or passed == 0:
        fail(f"{test_file.name}: totals {report['gesamt']} against {passed} passed cases")

    code, text = grade(test_file, programs, "junit")
    root = ET.fromstring(text.encode("utf-8"))
    suites = root.findall("testsuite")
    if root.tag != "testsuites" or len(suites) != len(programs):
        fail(f"{test_file.name}: JUnit root {root.tag} with {len(suites)} suites")
    for suite in suites:
        testcases = suite.findall("testcase")
        failures = [t for t in testcases if t.find("failure") is not None]
        if len(testcases) != cases or int(suite.get("tests")) != cases:
            fail(f"{suite.get('name')}: {len(testcases)} test cases, expected {cases}")
        if int(suite.get("failures")) != len(failures):
            fail(f"{suite.get('name')}: failures attribute does not match")
    checked += 1

if checked == 0:
    fail("no test files found")
print(f"{checked} test files checked")
