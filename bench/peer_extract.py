#!/usr/bin/env python3
"""The extraction a user would otherwise script: the same five result pages and
the same three patterns per source, with Python's re, the same clean-up of the
captured texts, and the HTML of the web search's texts turned into plain text.

Usage: peer_extract.py DIR
DIR holds sources.json ({"<source>": {"pages": [file, ...], "encoding": ...,
"question": ..., "answer": ..., "address": ..., "prefix": ...}}) and the page
files. On stdin, one source number a line; for each, the script extracts that
source's results once and answers one line: the seconds the extraction took
(decoding included, reading the files not) and the number of results.
"""

import html
import json
import os
import re
import sys
import time

LIST_MARKS = [("<em>", "["), ("</em>", "]"), ("&#47;", "/"), ("&ldquo;", "\u201c"),
              ("&rdquo;", "\u201d")]
ANSWER_MARKS = [("<em>", "\u300e"), ("</em>", "\u300f"), ("&#47;", "/"),
                ("&ldquo;", "\u201c"), ("&rdquo;", "\u201d")]
DETAIL_MARKS = [("<em>", "#6"), ("</em>", "#0"), ("&#47;", "/"), ("&ldquo;", "\u201c"),
                ("&rdquo;", "\u201d")]
SPACES = [("&nbsp;", " ")]
DATE_SPAN = [("&nbsp;", " "), ('<span class=" newTimeFactor_before_abs m">', ""),
             ("</span>", "")]
TAG = re.compile(r"<[^>]*>")
WHITE = re.compile(r"\s+")


def replaced(text, pairs):
    for old, new in pairs:
        text = text.replace(old, new)
    return text


def html_text(fragment):
    return WHITE.sub(" ", html.unescape(TAG.sub("", fragment))).strip()


def extract(source, rules, pages):
    text = b"".join(pages).decode(rules["encoding"], errors="replace")
    flags = re.I | re.M
    rows = []
    if source == 4:
        for abstract, title, address in re.findall(rules["question"], text, flags):
            rows.append([html_text(replaced(replaced(title, LIST_MARKS), SPACES)),
                         html_text(replaced(replaced(title, DETAIL_MARKS), SPACES)),
                         html_text(replaced(replaced(abstract, LIST_MARKS), DATE_SPAN)),
                         html_text(replaced(replaced(abstract, DETAIL_MARKS), DATE_SPAN)),
                         address])
        answers = re.findall(rules["answer"], text, flags)
        if rows and answers:
            rows[0][2] = replaced(replaced(answers[0], ANSWER_MARKS), SPACES)
        re.findall(rules["address"], text, re.I)
        return len(rows)
    for title in re.findall(rules["question"], text, flags):
        rows.append([replaced(replaced(title, LIST_MARKS), SPACES),
                     replaced(replaced(title, DETAIL_MARKS), SPACES)])
    answers = [[replaced(replaced(a, ANSWER_MARKS), SPACES),
                replaced(replaced(a, DETAIL_MARKS), SPACES)]
               for a in re.findall(rules["answer"], text, flags)]
    addresses = [a if "http" in a else rules["prefix"] + a
                 for a in re.findall(rules["address"], text, re.I)]
    answers += [["", ""]] * (len(rows) - len(answers))
    return len(rows) if addresses else 0


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "sources.json"), encoding="utf-8") as f:
        sources = json.load(f)
    pages = {}
    for key, rules in sources.items():
        pages[int(key)] = []
        for name in rules["pages"]:
            with open(os.path.join(folder, name), "rb") as f:
                pages[int(key)].append(f.read())
    for line in sys.stdin:
        source = int(line)
        start = time.perf_counter()
        results = extract(source, sources[str(source)], pages[source])
        seconds = time.perf_counter() - start
        print(f"{seconds:.9f} {results}", flush=True)


if __name__ == "__main__":
    main()
