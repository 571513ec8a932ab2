#!/usr/bin/env python3
"""Reads each report format of the test command as the system it is meant
for would read it, with points and a hidden case in every one: TAP 14 by
its grammar, the Classroom and CodeRunner results with a JSON parser, the
ProFormA response and JUnit with an XML parser. A broken test file, or a
mnemonic set of the exercise that cannot be used, must be an internal
error, never a failed student.

    school_formats.py CLI
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

cli = str(pathlib.Path(sys.argv[1]).resolve())
work = pathlib.Path(tempfile.mkdtemp())

# The hidden case's expected line and inputs are unusual enough that any
# trace of them in a student-facing part is found.
TESTS = ("[Fall: offen]\nPunkte: 2\nEingabe: 17 0\nAusgabe: Die Summe ist:\nAusgabe: 17\n"
         "[Fall: verborgen # <&>]\nSichtbar: nein\nPunkte: 3\nEingabe: -777 5\n"
         "Ausgabe: Die Summe ist:\nAusgabe: -772\n")
SECRET = ("-772", "-777")
GOOD = "read 0\nread 1\nlade 0\nadd+ 1\nstor 2\nprint Die Summe ist:\nwrit 2\nend.\n"
WRONG = GOOD.replace("add+", "sub-")
(work / "summe.test").write_text(TESTS, encoding="utf-8")
(work / "kaputt.test").write_text("[Fall: a]\nPunkte: viele\nAusgabe: 1\n", encoding="utf-8")
# The mnemonic set the exercise brings is the teacher's too: missing, or
# written in with a stack no machine can have.
(work / "ohne_satz.test").write_text("Syntax: fehlt.ini\n[Fall: a]\nAusgabe: 1\n",
                                     encoding="utf-8")
(work / "kaputter_satz.test").write_text(
    "[Syntax]\n[GeneralSettings]\nStackSize=-1\n[Fall: a]\nAusgabe: 1\n", encoding="utf-8")
for name, text in {"gut.txt": GOOD, "falsch.txt": WRONG}.items():
    (work / name).write_text(text, encoding="utf-8")

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def grade(fmt, programs, test_file="summe.test", *options):
    run = subprocess.run([cli, "test", "--format", fmt, *options, test_file, *programs],
                         cwd=work, capture_output=True, check=False)
    return run.returncode, run.stdout.decode("utf-8")


def no_secret(fmt, text, where):
    for secret in SECRET:
        check(secret not in text, f"{fmt}: hidden case's {secret} in {where}")


# Points reached and the cases passed; the first case is worth 2, the hidden
# one 3. Subtracting 0 passes the first case too.
EXPECTED = {"gut.txt": (5, [True, True]), "falsch.txt": (2, [True, False])}
PROGRAMS = list(EXPECTED)


# TAP 14: version line, test points numbered from 1, a YAML block indented
# under a failure, the plan once, matching the number of test points.
TAP_POINT = re.compile(r"^(ok|not ok) (\d+)(?: - (.*))?$")


def parse_tap(text):
    lines = text.splitlines()
    if lines[0] != "TAP version 14":
        raise ValueError("no version line")
    points, plan, yaml = [], None, None
    for line in lines[1:]:
        if yaml is not None:
            if line == "  ...":
                points[-1]["yaml"] = yaml
                yaml = None
            elif line.startswith("  "):
                key, _, value = line[2:].partition(": ")
                yaml[key] = json.loads(value) if value.startswith('"') else value
            else:
                raise ValueError(f"unclosed YAML block before {line!r}")
        elif m := TAP_POINT.match(line):
            points.append({"ok": m[1] == "ok", "number": int(m[2]), "description": m[3]})
        elif line == "  ---" and points and not points[-1]["ok"]:
            yaml = {}
        elif m := re.match(r"^1\.\.(\d+)$", line):
            if plan is not None:
                raise ValueError("two plans")
            plan = int(m[1])
        elif line.startswith("Bail out!"):
            return {"bail": line, "points": points}
        elif not line.startswith("#"):
            raise ValueError(f"not TAP: {line!r}")
    if plan != len(points) or [p["number"] for p in points] != list(range(1, plan + 1)):
        raise ValueError(f"plan {plan} against {len(points)} test points")
    return {"points": points}


def tap(code, text):
    report = parse_tap(text)
    results = [p["ok"] for p in report["points"]]
    check(results == EXPECTED["gut.txt"][1] + EXPECTED["falsch.txt"][1], f"tap: {results}")
    check(all("yaml" in p for p in report["points"] if not p["ok"]), "tap: failure without YAML")
    check([p["yaml"]["max_points"] for p in report["points"] if not p["ok"]] == ["3"],
          "tap: max_points")
    check("# falsch.txt: 2 von 5 Punkten" in text.splitlines(), "tap: points per program")
    check(r"verborgen \# <&>" in text, "tap: '#' in a description not escaped")
    no_secret("tap", text, "the report")


# GitHub Classroom's grading reporter reads a runner's result (handed on
# base64-encoded by the step); it fails the job when the status is "fail" or
# "error", and reports "Points <sum of the tests' scores>/<max_score>" when
# max_score is not 0.
def classroom_read(text):
    report = json.loads(text)
    for test in report["tests"]:
        if not (isinstance(test["name"], str) and test["status"] in ("pass", "fail", "error")
                and isinstance(test["score"], (int, float)) and test["score"] >= 0
                and isinstance(test.get("message", ""), (str, type(None)))):
            raise ValueError(f"not a reporter's test: {test}")
    if report["status"] not in ("pass", "fail", "error"):
        raise ValueError(f"status {report['status']!r}")
    points = None
    if report["max_score"]:
        points = (sum(t["score"] for t in report["tests"]), report["max_score"])
    return report, points


def classroom(code, text):
    report, points = classroom_read(text)
    check(points == (7, 10) and report["status"] == "fail", f"classroom: {points} {report}")
    scores = [(t["status"], t["score"]) for t in report["tests"]]
    check(scores == [("pass", 2), ("pass", 3), ("pass", 2), ("fail", 0)], f"classroom {scores}")
    no_secret("classroom", text, "the report")


def junit(code, text):
    root = ET.fromstring(text.encode("utf-8"))
    for suite, name in zip(root.findall("testsuite"), PROGRAMS):
        props = {p.get("name"): p.get("value") for p in suite.iter("property")}
        check(props == {"punkte": str(EXPECTED[name][0]), "punkte_moeglich": "5"},
              f"junit {name}: {props}")
    no_secret("junit", text, "the report")


# What a combinator template grader may return, and nothing else.
CODERUNNER_KEYS = {"fraction", "prologuehtml", "testresults", "columnformats", "epiloguehtml",
                   "showoutputonly", "showdifferences", "graderstate"}


def coderunner_read(text):
    report = json.loads(text)
    if not set(report) <= CODERUNNER_KEYS:
        raise ValueError(f"keys a combinator grader does not return: {set(report) - CODERUNNER_KEYS}")
    fraction = report["fraction"]
    if not (isinstance(fraction, (int, float)) and 0 <= fraction <= 1):
        raise ValueError(f"fraction {fraction!r}")
    if "testresults" in report:
        header, *rows = report["testresults"]
        for row in rows:
            if len(row) != len(header):
                raise ValueError(f"row {row} against header {header}")
            for title in ("iscorrect", "ishidden"):
                if title in header and row[header.index(title)] not in (0, 1):
                    raise ValueError(f"{title} in {row}")
    return report


def coderunner_one(name, text):
    report = coderunner_read(text)
    points, passed = EXPECTED[name]
    check(abs(report["fraction"] - points / 5) < 1e-9, f"coderunner {name}: {report['fraction']}")
    header, *rows = report["testresults"]
    column = {title: i for i, title in enumerate(header)}
    check([r[column["iscorrect"]] for r in rows] == [int(p) for p in passed],
          f"coderunner {name}: iscorrect")
    check([r[column["ishidden"]] for r in rows] == [0, 1], f"coderunner {name}: ishidden")
    for row in rows:
        if not row[column["ishidden"]]:
            no_secret("coderunner", json.dumps(row, ensure_ascii=False), "a visible row")
    no_secret("coderunner", report["prologuehtml"] + report["epiloguehtml"], "prologue/epilogue")
    check(f"{points} von 5 Punkten" in report["epiloguehtml"], f"coderunner {name}: epilogue")


NS = {"p": "urn:proforma:v2.0"}


def proforma_one(name, text):
    root = ET.fromstring(text.encode("utf-8"))
    check(root.tag == "{urn:proforma:v2.0}response", f"proforma root {root.tag}")
    responses = root.findall("p:separate-test-feedback/p:tests-response/p:test-response", NS)
    points, passed = EXPECTED[name]
    scores = [float(r.find("p:test-result/p:result/p:score", NS).text) for r in responses]
    check(scores == [1.0 if p else 0.0 for p in passed], f"proforma {name}: {scores}")
    student = "".join("".join(f.itertext()) for f in root.iter("{urn:proforma:v2.0}student-feedback"))
    teacher = "".join("".join(f.itertext()) for f in root.iter("{urn:proforma:v2.0}teacher-feedback"))
    no_secret("proforma", student, "student feedback")
    check(f"{points} von 5 Punkten" in student, f"proforma {name}: points")
    if not passed[1]:
        check("-772" in teacher, "proforma: the teacher does not learn the hidden difference")


# A name that would clear a terminal stays a name, and a line break in it
# cannot start a TAP line of its own.
(work / "bunt\x1b[2J\nok 9.txt").write_text(GOOD, encoding="utf-8")
code, text = grade("tap", ["bunt\x1b[2J\nok 9.txt"])
check("\x1b" not in text and len(parse_tap(text)["points"]) == 2, f"tap: raw name in {text!r}")

FORMATS = [("tap", tap), ("classroom", classroom), ("junit", junit)]
for fmt, read in FORMATS:
    code, text = grade(fmt, PROGRAMS)
    check(code == 1, f"{fmt}: exit code {code}")
    read(code, text)
    code, _ = grade(fmt, PROGRAMS, "summe.test", "--exit-code", "bericht")
    check(code == 0, f"{fmt} --exit-code bericht: exit code {code}")

for fmt, read in [("coderunner", coderunner_one), ("proforma", proforma_one)]:
    for name in PROGRAMS:
        code, text = grade(fmt, [name])
        check(code == (0 if EXPECTED[name][1] == [True, True] else 1), f"{fmt} {name}: {code}")
        read(name, text)


# A broken test file: the report says internal error, whatever the program.
def broken_tap(text):
    return "bail" in parse_tap(text)


def broken_classroom(text):
    report, points = classroom_read(text)
    return (report["status"] == "error" and points is None
            and all(t["status"] == "error" for t in report["tests"]))


# A combinator grader knows no internal error: no marks, and the prologue
# tells whose fault it is.
def broken_coderunner(text):
    report = coderunner_read(text)
    return report["fraction"] == 0 and "Interner Fehler" in report["prologuehtml"]


def broken_proforma(text):
    root = ET.fromstring(text.encode("utf-8"))
    results = root.findall(".//p:test-result/p:result", NS)
    return results and all(r.get("is-internal-error") == "true" for r in results)


BROKEN = [("tap", broken_tap), ("classroom", broken_classroom),
          ("coderunner", broken_coderunner), ("proforma", broken_proforma)]
for test_file in ("kaputt.test", "fehlt.test", "ohne_satz.test", "kaputter_satz.test"):
    for fmt, is_internal in BROKEN:
        code, text = grade(fmt, ["gut.txt"], test_file)
        check(code == 2 and is_internal(text), f"{fmt} {test_file}: {code} {text!r}")
        code, _ = grade(fmt, ["gut.txt"], test_file, "--exit-code", "bericht")
        check(code == 0, f"{fmt} {test_file} --exit-code bericht: {code}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("every format read as its system reads it")
