"""The installed dictionaries that the transliteration word lists and training pairs come from.

Every Indic language reads the Debian aspell word list and, where Debian has one, the hunspell
dictionary (stems only: affix rules are not expanded). A word is kept when every character lies in
its script's Unicode block; zero-width joiners are removed first, as the engine removes them from
candidates. English comes from wamerican, lower-case words of plain letters only.
"""

import gettext
import glob
import gzip
import os
import re
import subprocess
import unicodedata

ASPELL_DIR = "/usr/share/aspell"
HUNSPELL_DIR = "/usr/share/hunspell"
ENGLISH_LIST = "/usr/share/dict/american-english"

# language key -> (first, last) code point of its script block
SCRIPTS = {
    "hi": (0x0900, 0x097F), "mr": (0x0900, 0x097F), "bn": (0x0980, 0x09FF),
    "pa": (0x0A00, 0x0A7F), "gu": (0x0A80, 0x0AFF), "or": (0x0B00, 0x0B7F),
    "ta": (0x0B80, 0x0BFF), "te": (0x0C00, 0x0C7F), "kn": (0x0C80, 0x0CFF),
    "ml": (0x0D00, 0x0D7F),
}
LANGUAGES = list(SCRIPTS)
# Digits and the danda marks are not parts of words.
_NOT_LETTERS = set(range(0x0964, 0x0970)) | {c + off for off in range(0x66, 0x70)
                                             for c in (0x0980, 0x0A00, 0x0A80, 0x0B00, 0x0B80,
                                                       0x0C00, 0x0C80, 0x0D00)}
MAX_LETTERS = 30


class MissingSource(Exception):
    pass


def _aspell_words(lang):
    path = os.path.join(ASPELL_DIR, lang + ".cwl.gz")
    if not os.path.exists(path):
        raise MissingSource("%s is missing (install aspell-%s; tools/setup does)" % (path, lang))
    with gzip.open(path, "rb") as f:
        raw = subprocess.run(["precat"], input=f.read(), capture_output=True, check=True).stdout
    return raw.decode("utf-8", "replace").split()


def _hunspell_words(lang):
    words = []
    for path in sorted(glob.glob(os.path.join(HUNSPELL_DIR, lang + "_*.dic"))):
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()[1:]  # the first line is the entry count
        words += [line.split("/", 1)[0].split("\t", 1)[0].strip() for line in lines]
    return words


def clean(word, lang):
    # NFC: the dictionaries write a nukta letter both precomposed and as letter + nukta, and a
    # split vowel sign both whole and in parts; one spelling each keeps them from counting as two
    # words.
    word = unicodedata.normalize("NFC", word.replace("\u200c", "").replace("\u200d", ""))
    first, last = SCRIPTS[lang]
    if not word or len(word) > MAX_LETTERS:
        return None
    for ch in word:
        c = ord(ch)
        if c < first or c > last or c in _NOT_LETTERS:
            return None
    return word


def indic_words(lang):
    """word -> number of the language's dictionaries that list it (1 or 2)."""
    counts = {}
    for source in (_aspell_words(lang), _hunspell_words(lang)):
        for word in set(filter(None, (clean(w, lang) for w in source))):
            counts[word] = counts.get(word, 0) + 1
    return counts


# Message catalogs of Debian packages that tools/setup installs: real running text of each
# language, and the only word frequencies at hand (package: catalog domains).
CATALOGS = {
    "iso-codes": ["iso_3166-1", "iso_639-2", "iso_639-3"],
    "libgtk-3-common": ["gtk30", "gtk30-properties"],
    "libglib2.0-data": ["glib20"],
}
LOCALE_DIR = "/usr/share/locale"


def catalog_counts(lang):
    """word -> occurrences in the translations of the catalogs above (missing catalogs count 0)."""
    first, last = SCRIPTS[lang]
    run = re.compile("[%s-%s\u200c\u200d]+" % (chr(first), chr(last)))
    counts = {}
    for domains in CATALOGS.values():
        for domain in domains:
            path = os.path.join(LOCALE_DIR, lang, "LC_MESSAGES", domain + ".mo")
            if not os.path.exists(path):
                continue
            with open(path, "rb") as f:
                catalog = gettext.GNUTranslations(f)._catalog
            for key, text in catalog.items():
                if not isinstance(text, str) or not key:  # the header has the empty key
                    continue
                for word in run.findall(text):
                    word = clean(word, lang)
                    if word:
                        counts[word] = counts.get(word, 0) + 1
    return counts


def english_words():
    if not os.path.exists(ENGLISH_LIST):
        raise MissingSource("%s is missing (install wamerican; tools/setup does)" % ENGLISH_LIST)
    with open(ENGLISH_LIST, encoding="utf-8", errors="replace") as f:
        return sorted({w for w in f.read().split() if re.fullmatch(r"[a-z]{1,32}", w)})
