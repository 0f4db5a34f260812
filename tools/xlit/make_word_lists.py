#!/usr/bin/python3
"""Writes "xlit-words.bin" from the installed dictionaries (see xlit_sources).

Scores: the dictionaries carry no frequencies, so a word scores the number of the language's
dictionaries (aspell, hunspell) that list it, 1 or 2; every English word scores 1. The engine only
weighs candidates against each other with these scores, so a word in both dictionaries comes
ahead of one in a single dictionary when the model likes both equally.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "xlit"))
import xlit_format  # noqa: E402
import xlit_sources  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        lists = {"en": [(w, 1) for w in xlit_sources.english_words()]}
        for lang in xlit_sources.LANGUAGES:
            lists[lang] = sorted(xlit_sources.indic_words(lang).items())
    except xlit_sources.MissingSource as e:
        sys.exit("make_word_lists: %s" % e)
    data = xlit_format.pack_words(lists)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    tmp = args.out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, args.out)


if __name__ == "__main__":
    main()
