#!/usr/bin/env python3
"""The translations against the sources: every text the program passes to
tr() has a finished translation in each .ts file, no .ts file keeps a text
the sources no longer have, and each translation keeps the %1, %2 ... of its
source, which the program fills in.

Usage: check_ts.py LUPDATE SOURCE_DIRS TS_FILE...
(SOURCE_DIRS: the folders of the sources, joined by colons)
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    out = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for m in context.iter('message'):
            out[(name, m.findtext('source'))] = m.find('translation')
    return out


def main():
    lupdate, source_dirs, ts_files = sys.argv[1], sys.argv[2], sys.argv[3:]
    sources = sorted(path for folder in source_dirs.split(':')
                     for path in glob.glob(os.path.join(folder, '*.cpp')))
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for ts in ts_files:
            name = os.path.basename(ts)
            fresh = os.path.join(work, name)
            shutil.copy(ts, fresh)
            # The committed file brought up to the sources, as the update target would.
            subprocess.run([lupdate, '-silent', '-no-obsolete', '-locations', 'none', *sources, '-ts', fresh],
                           check=True, stdout=subprocess.DEVNULL)
            committed, current = messages(ts), messages(fresh)
            for key in sorted(set(current) - set(committed)):
                problems.append(f'{name}: not translated yet: {key[0]}: {key[1]!r}')
            for key in sorted(set(committed) - set(current)):
                problems.append(f'{name}: no longer in the sources: {key[0]}: {key[1]!r}')
            for key, translation in sorted(committed.items()):
                text = (translation.text or '') if translation is not None else ''
                if translation is None or translation.get('type') in ('unfinished', 'vanished', 'obsolete') \
                        or not text:
                    problems.append(f'{name}: unfinished: {key[0]}: {key[1]!r}')
                    continue
                if sorted(re.findall(r'%\d', key[1])) != sorted(re.findall(r'%\d', text)):
                    problems.append(f'{name}: the numbered places differ: {key[1]!r} -> {text!r}')
    for p in problems:
        print(p)
    print(f'translations: {len(ts_files)} files, {len(problems)} problems')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
