#!/usr/bin/python3
"""Writes "xlit-words.bin" from the installed dictionaries (see xlit_sources).

Scores: the dictionaries carry no frequencies. The only running text at hand is the translations
in the message catalogs of a few installed Debian packages (xlit_sources.CATALOGS), so a word
scores 10 for each occurrence there plus the number of the language's dictionaries (aspell,
hunspell) that list it, 1 or 2; a word that only the catalogs know joins the list when it occurs
there at least 3 times. Every English word scores 1. The engine weighs candidates against each
other with these scores (a tenth of the weight; the model gives the rest), so where the model
likes two spellings about equally the word that people actually write wins (bharat: भारत, which
the catalogs name, over भरत).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "xlit"))
import xlit_format  # noqa: E402
import xlit_sources  # noqa: E402


def scores(lang):
    result = dict(xlit_sources.indic_words(lang))
    for word, count in xlit_sources.catalog_counts(lang).items():
        if word in result or count >= 3:
            result[word] = result.get(word, 0) + 10 * count
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        lists = {"en": [(w, 1) for w in xlit_sources.english_words()]}
        for lang in xlit_sources.LANGUAGES:
            lists[lang] = sorted(scores(lang).items())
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
