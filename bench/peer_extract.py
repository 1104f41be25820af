#!/usr/bin/env python3
"""The query a user would otherwise script: the same five result pages and
the same three patterns per source, with Python's re, the same clean-up of the
captured texts, and the HTML of the web search's texts turned into plain text.

Usage: peer_extract.py DIR
DIR holds sources.json ({"<source>": {"pages": [file, ...], "encoding": ...,
"question": ..., "answer": ..., "address": ..., "prefix": ...}}) and the page
files. On stdin, one source number a line; for each, the script extracts that
source's results once and answers one line: the seconds the extraction took
(decoding included, reading the files not) and the number of results.

Usage: peer_extract.py --fetch CA_FILE DIR SOURCE URL...
The whole job in one run: fetches the URLs over one HTTPS connection trusting
CA_FILE, extracts SOURCE's results with the rules of DIR/sources.json (its
"pages" unused) and prints one line per result: title, abstract and address,
tab-separated. Exits with 1 when a fetch fails or nothing was found.
"""

import html
import http.client
import json
import os
import re
import ssl
import sys
import time
import urllib.parse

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
    """The results as [list title, detail title, list abstract, detail
    abstract, address] lists."""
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
        return rows
    for title in re.findall(rules["question"], text, flags):
        rows.append([replaced(replaced(title, LIST_MARKS), SPACES),
                     replaced(replaced(title, DETAIL_MARKS), SPACES)])
    answers = [[replaced(replaced(a, ANSWER_MARKS), SPACES),
                replaced(replaced(a, DETAIL_MARKS), SPACES)]
               for a in re.findall(rules["answer"], text, flags)]
    addresses = [a if "http" in a else rules["prefix"] + a
                 for a in re.findall(rules["address"], text, re.I)]
    if not addresses:
        return []
    answers += [["", ""]] * (len(rows) - len(answers))
    addresses += [""] * (len(rows) - len(addresses))
    return [row + answer + [address] for row, answer, address in zip(rows, answers, addresses)]


def fetch(ca_file, urls):
    """The bodies of `urls`, all on one host, over one kept-alive connection."""
    first = urllib.parse.urlsplit(urls[0])
    context = ssl.create_default_context(cafile=ca_file)
    connection = http.client.HTTPSConnection(first.hostname, first.port, context=context)
    bodies = []
    for url in urls:
        parts = urllib.parse.urlsplit(url)
        connection.request("GET", parts.path + ("?" + parts.query if parts.query else ""))
        response = connection.getresponse()
        body = response.read()
        if response.status != 200:
            sys.exit(1)
        bodies.append(body)
    connection.close()
    return bodies


def fetch_and_extract(ca_file, folder, source, urls):
    with open(os.path.join(folder, "sources.json"), encoding="utf-8") as f:
        rules = json.load(f)[str(source)]
    rows = extract(source, rules, fetch(ca_file, urls))
    out = sys.stdout
    for row in rows:
        out.write(f"{row[0]}\t{row[2]}\t{row[4]}\n")
    return 0 if rows else 1


def main():
    if sys.argv[1] == "--fetch":
        sys.exit(fetch_and_extract(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:]))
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
        results = len(extract(source, sources[str(source)], pages[source]))
        seconds = time.perf_counter() - start
        print(f"{seconds:.9f} {results}", flush=True)


if __name__ == "__main__":
    main()
