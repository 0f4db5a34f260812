#!/usr/bin/python3
"""Prints per-language top-1 and top-4 exact-match rates of a transliteration pack.

It runs the product's own engine (`welm_shell xlit`) on the pack's directory, so the figures are
those of the shipped file and the C++ search: the model's raw candidates, before any word-list
reordering. Two sets: the held-out words of make_pairs.py (heldout.tsv, base spellings) and the
hand-written list of everyday words typed as people type them (data/xlit/everyday.tsv, where a
word may list alternative spellings split by "|"). For the held-out words it also prints the share
of first-candidate misses whose own base spelling is the typed text, so that the typed text cannot
tell them from the word; for the everyday words, how often the engine's final choice (after the
word list reorders the candidates) is right.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import unicodedata

import make_pairs

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def nfc(text):
    # Canonically equivalent spellings (a nukta letter whole or in parts) are the same word.
    return unicodedata.normalize("NFC", text)


def read_set(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            lang, latin, words = line.rstrip("\n").split("\t")
            rows.append((lang, latin, {nfc(w) for w in words.split("|")}))
    return rows


def candidates(shell, directory, lang, words, chunk=400):
    """latin -> list of candidate texts, best first."""
    out = {}
    unique = sorted(set(words))
    for start in range(0, len(unique), chunk):
        part = unique[start:start + chunk]
        # One BLAS thread, as the time per word is measured; languages run side by side.
        env = dict(os.environ, OPENBLAS_NUM_THREADS="1")
        done = subprocess.run([shell, "xlit", "--lang=" + lang, "--xlit-dir=" + directory] + part,
                              capture_output=True, check=True, env=env)
        for line in done.stdout.decode("utf-8").splitlines():
            if line.startswith("=> ") or ":" not in line:
                continue
            latin, rest = line.split(":", 1)
            texts = []
            for piece in rest.strip().split(") "):
                piece = piece.strip()
                if piece and piece != "(no candidates)" and " (" in piece:
                    texts.append(nfc(piece.rsplit(" (", 1)[0]))
            out[latin] = texts
    return out


def chosen(shell, directory, lang, words):
    """latin -> the engine's pick after reordering with the word list (one run per word)."""
    env = dict(os.environ, OPENBLAS_NUM_THREADS="1")
    out = {}
    for word in sorted(set(words)):
        done = subprocess.run([shell, "xlit", "--lang=" + lang, "--xlit-dir=" + directory, word],
                              capture_output=True, check=True, env=env)
        for line in done.stdout.decode("utf-8").splitlines():
            if line.startswith("=> "):
                out[word] = nfc(line[3:])
    return out


def report_chosen(rows, shell, directory, jobs):
    by_lang = {}
    for row in rows:
        by_lang.setdefault(row[0], []).append(row)
    print("everyday words, the engine's choice (model and word list):")
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        answers = {lang: pool.submit(chosen, shell, directory, lang, [l for _, l, _ in items])
                   for lang, items in by_lang.items()}
    for lang in sorted(by_lang):
        items = by_lang[lang]
        found = answers[lang].result()
        right = sum(1 for _, latin, words in items if found.get(latin) in words)
        print("  %-4s %7d %6.1f%%" % (lang, len(items), 100 * right / len(items)), flush=True)


def spelled_alike(romanizer, misses):
    """How many (lang, candidate, typed) misses have the typed text as their base spelling: the
    typed text cannot tell them from the word (long vowels written short, dental and retroflex
    letters alike, anusvara and chandrabindu alike...)."""
    spelled = make_pairs.romanize(romanizer, sorted({(lang, c) for lang, c, _ in misses}))
    return sum(1 for lang, c, typed in misses
               if (lang, c) in spelled and
               make_pairs.base_spelling(lang, c, spelled[(lang, c)]) == typed)


def report(name, rows, shell, directory, limit, jobs, romanizer=None):
    by_lang = {}
    for row in rows:
        by_lang.setdefault(row[0], []).append(row)
    print("%s:" % name)
    print("  %-4s %7s %7s %7s%s" % ("lang", "words", "top-1", "top-4",
                                    "  top-1 misses spelled alike" if romanizer else ""))
    figures = {}
    chosen = {lang: (by_lang[lang][:limit] if limit else by_lang[lang]) for lang in by_lang}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        answers = {lang: pool.submit(candidates, shell, directory, lang,
                                     [latin for _, latin, _ in items])
                   for lang, items in chosen.items()}
    for lang in sorted(by_lang):
        items = chosen[lang]
        found = answers[lang].result()
        top1 = sum(1 for _, latin, words in items if found.get(latin, [])[:1] and
                   found[latin][0] in words)
        top4 = sum(1 for _, latin, words in items if words & set(found.get(latin, [])[:4]))
        figures[lang] = (len(items), top1 / len(items), top4 / len(items))
        alike = ""
        if romanizer:
            misses = [(lang, found[latin][0], latin) for _, latin, words in items
                      if found.get(latin) and found[latin][0] not in words]
            alike = "  %5.1f%%" % (100 * spelled_alike(romanizer, misses) / max(1, len(misses)))
        print("  %-4s %7d %6.1f%% %6.1f%%%s" % (lang, len(items), 100 * top1 / len(items),
                                                100 * top4 / len(items), alike), flush=True)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--shell", default=os.path.join(ROOT, "build", "default", "shell", "welm_shell"))
    parser.add_argument("--pack", default=os.path.join(ROOT, "build", "default", "shell", "indicxlit"),
                        help="directory with xlit-model.bin and xlit-words.bin")
    parser.add_argument("--heldout", help="heldout.tsv of make_pairs.py")
    parser.add_argument("--romanizer",
                        default=os.path.join(ROOT, "build", "default", "tools", "xlit",
                                             "xlit_romanize_words"),
                        help="xlit_romanize_words, which spells the held-out misses")
    parser.add_argument("--everyday", default=os.path.join(ROOT, "data", "xlit", "everyday.tsv"))
    parser.add_argument("--limit", type=int, default=0, help="at most this many words a language")
    parser.add_argument("--jobs", type=int, default=4, help="languages evaluated at once")
    args = parser.parse_args()
    if not os.path.exists(args.shell):
        sys.exit("evaluate: %s is missing; build first" % args.shell)
    if args.heldout:
        if not os.path.exists(args.romanizer):
            sys.exit("evaluate: %s is missing; build xlit_romanize_words" % args.romanizer)
        report("held-out dictionary words", read_set(args.heldout), args.shell, args.pack,
               args.limit, args.jobs, args.romanizer)
    report("everyday words", read_set(args.everyday), args.shell, args.pack, 0, args.jobs)
    report_chosen(read_set(args.everyday), args.shell, args.pack, args.jobs)


if __name__ == "__main__":
    main()
