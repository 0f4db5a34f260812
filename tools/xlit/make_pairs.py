#!/usr/bin/python3
"""Writes the transliteration training pairs: each dictionary word with the Latin spellings people
type for it.

The base spelling comes from the build's xlit_romanize_words (our Latin writer, after ICU's script
transform to Devanagari for scripts it has no tables for). Each word then also gets the common
variants of typed romanisation, one at a time and all together: long vowels doubled (ee, oo, aa),
v as w, sh as s, f as ph, z as j, q as k, a final nasal left out. A final anusvara of
Telugu, Kannada and Malayalam is spelled "m", with "n" as a variant. Where the Latin spelling of
the word's start up to a vowel sign is known (the romanizer spells those prefixes too), the letters
are aligned, so every long vowel can be doubled (paani, kitaab) and Tamil gets the letters people
type for it: th for an initial த, dh, d, g and b after a vowel, s for an initial ச, l for ழ
(thanneer, kadhal, tamil).

5 % of each language's words (those whose SHA-1 of "language word" is 0 modulo 20) are held out
of training for the evaluation; they are written with their base spelling only.

Output: train.tsv and heldout.tsv in --out, lines "language<TAB>latin<TAB>word".
"""

import argparse
import hashlib
import os
import subprocess
import sys

import xlit_sources

# Offsets inside every Indic block (the blocks are laid out in parallel).
LONG_I_SIGN, LONG_U_SIGN, AA_SIGN = 0x40, 0x42, 0x3E
LONG_I, LONG_U = 0x08, 0x0A
NASALS = (0x01, 0x02)
DRAVIDIAN_M = ("te", "kn", "ml")


def held_out(lang, word):
    return int(hashlib.sha1(("%s %s" % (lang, word)).encode("utf-8")).hexdigest(), 16) % 20 == 0


def _offsets(word, lang):
    base = xlit_sources.SCRIPTS[lang][0]
    return [ord(c) - base for c in word]


def _replace_single(latin, letter, double):
    """Doubles the one `letter` of `latin` that is not part of a diphthong, if there is exactly one."""
    spots = [i for i, c in enumerate(latin) if c == letter and
             not (i > 0 and latin[i - 1] == "a") and not (i + 1 < len(latin) and latin[i + 1] == letter)]
    if len(spots) != 1:
        return None
    i = spots[0]
    return latin[:i] + double + latin[i + 1:]


def variants(lang, word, latin):
    offs = _offsets(word, lang)
    out = []
    # Long vowels: only where the letter in the Latin spelling can be told for sure.
    if offs and offs[-1] in (LONG_I_SIGN, LONG_I) and latin.endswith("i") and not latin.endswith("ai"):
        out.append(latin[:-1] + "ee")
    elif offs.count(LONG_I_SIGN) + offs.count(LONG_I) == 1:
        v = _replace_single(latin, "i", "ee")
        if v:
            out.append(v)
    if offs and offs[-1] in (LONG_U_SIGN, LONG_U) and latin.endswith("u") and not latin.endswith("au"):
        out.append(latin[:-1] + "oo")
    elif offs.count(LONG_U_SIGN) + offs.count(LONG_U) == 1:
        v = _replace_single(latin, "u", "oo")
        if v:
            out.append(v)
    if offs and offs[-1] == AA_SIGN and latin.endswith("a"):
        out.append(latin + "a")
    if "aa" in latin:
        out.append(latin.replace("aa", "a"))
    for a, b in (("v", "w"), ("sh", "s"), ("f", "ph"), ("z", "j"), ("q", "k")):
        if a in latin:
            out.append(latin.replace(a, b))
    if offs and offs[-1] in NASALS and latin.endswith("n") and len(latin) > 2:
        out.append(latin[:-1])
    combined = latin
    for a, b in (("v", "w"), ("sh", "s"), ("f", "ph"), ("z", "j")):
        combined = combined.replace(a, b)
    if out and out[0].endswith(("ee", "oo")) and combined.endswith(("i", "u")):
        combined = combined[:-1] + out[0][-2:]
    out.append(combined)
    seen = {latin}
    result = []
    for v in out:
        if v not in seen and v.isalpha() and v.isascii() and len(v) <= 32:
            seen.add(v)
            result.append(v)
    return result


# Offsets (inside each block) of the signs after which a word's Latin spelling can be cut: the
# Latin spelling of the part before such a sign's end is the start of the whole word's spelling.
VOWEL_SIGNS = set(range(0x3E, 0x4D)) | {0x4D}
TA = 0x0B80
TAMIL_VOICED = {0x0BA4: ("t", "dh"), 0x0B9F: ("t", "d"), 0x0B95: ("k", "g"), 0x0BAA: ("p", "b")}


def cut_points(word, lang):
    """Positions just after a vowel sign or virama (where the inherent vowel cannot hide)."""
    offs = _offsets(word, lang)
    return [i + 1 for i, o in enumerate(offs[:-1]) if o in VOWEL_SIGNS]


def aligned_variants(lang, word, latin, prefix_latin):
    """Variants that need to know which Latin letters spell which sign: long vowels doubled
    everywhere (paani, kitaab), and for Tamil the spellings people type for its plain letters
    (thamizh, kadhal, saapadu)."""
    offs = _offsets(word, lang)
    doubled = {}   # Latin offset -> replacement of one letter
    tamil = {}
    if lang == "ta" and word and ord(word[0]) == 0x0BA4 and latin.startswith("t"):
        tamil[0] = "th"
    if lang == "ta" and word and ord(word[0]) == 0x0B9A and latin.startswith("ch"):
        tamil[0] = "s"
        tamil[1] = ""
    for p in cut_points(word, lang):
        head = prefix_latin.get(word[:p])
        if not head or not latin.startswith(head):
            continue
        n = len(head)
        if offs[p - 1] in (AA_SIGN, LONG_I_SIGN, LONG_U_SIGN) and head[-1] in "aiu" and \
                not (n >= 2 and head[-2] == "a" and head[-1] in "iu"):
            doubled[n - 1] = {"a": "aa", "i": "ee", "u": "oo"}[head[-1]]
        if lang == "ta" and offs[p - 1] != 0x4D and p < len(word):
            rule = TAMIL_VOICED.get(ord(word[p]))
            if rule and latin[n:n + 1] == rule[0] and latin[n + 1:n + 2] != rule[0]:
                tamil[n] = rule[1]

    def apply(changes):
        return "".join(changes.get(i, c) for i, c in enumerate(latin))

    out = []
    if doubled:
        out.append(apply(doubled))
    if tamil:
        out.append(apply(tamil))
        if doubled:
            out.append(apply({**doubled, **tamil}))
    if lang == "ta" and "zh" in latin:
        out += [v.replace("zh", "l") for v in out + [latin]]
    return out


def base_spelling(lang, word, latin):
    """The spelling a word is typed in for training and held out in, from the romanizer's."""
    if lang in DRAVIDIAN_M and word and _offsets(word, lang)[-1] == 0x02 and latin.endswith("n"):
        # A final anusvara of these languages is typed "m"; "n" stays as a variant.
        return latin[:-1] + "m"
    return latin


def romanize(romanizer, items):
    """{(lang, word): latin} for the words that spell out."""
    lines = "".join("%s\t%s\n" % item for item in items)
    done = subprocess.run([romanizer], input=lines.encode("utf-8"), capture_output=True,
                          check=True)
    result = {}
    for line in done.stdout.decode("utf-8").splitlines():
        lang, word, latin = line.split("\t")
        result[(lang, word)] = latin
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--romanizer", required=True, help="path of xlit_romanize_words")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    lines = []
    for lang in xlit_sources.LANGUAGES:
        for word in sorted(xlit_sources.indic_words(lang)):
            lines.append("%s\t%s\n" % (lang, word))
    done = subprocess.run([args.romanizer], input="".join(lines).encode("utf-8"),
                          capture_output=True, check=True)
    prefixes = set()
    for line in lines:
        lang, word = line.rstrip("\n").split("\t")
        prefixes.update((lang, word[:p]) for p in cut_points(word, lang))
    prefix_latin = {}
    for (lang, prefix), latin in romanize(args.romanizer, sorted(prefixes)).items():
        prefix_latin.setdefault(lang, {})[prefix] = latin
    os.makedirs(args.out, exist_ok=True)
    counts = {}
    with open(os.path.join(args.out, "train.tsv"), "w", encoding="utf-8") as train, \
         open(os.path.join(args.out, "heldout.tsv"), "w", encoding="utf-8") as held:
        for line in done.stdout.decode("utf-8").splitlines():
            lang, word, latin = line.split("\t")
            base = base_spelling(lang, word, latin)
            extra = [latin] if base != latin else []
            latin = base
            if len(latin) > 32:
                continue
            c = counts.setdefault(lang, [0, 0, 0])
            if held_out(lang, word):
                held.write("%s\t%s\t%s\n" % (lang, latin, word))
                c[2] += 1
                continue
            c[0] += 1
            train.write("%s\t%s\t%s\n" % (lang, latin, word))
            more = extra + aligned_variants(lang, word, latin, prefix_latin.get(lang, {}))
            more += variants(lang, word, latin)
            seen = {latin}
            for v in [v for v in more if v.isascii() and v.isalpha() and len(v) <= 32 and
                      not (v in seen or seen.add(v))]:
                train.write("%s\t%s\t%s\n" % (lang, v, word))
                c[1] += 1
    for lang, (words, extra, held) in counts.items():
        print("%s: %d words, %d variant spellings, %d held out" % (lang, words, extra, held),
              file=sys.stderr)


if __name__ == "__main__":
    main()
