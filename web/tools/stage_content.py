#!/usr/bin/python3
"""Copies the content pack for the web build, with each font cut to the glyphs the game can show.

The renderer bakes printable ASCII; of that, a font keeps the characters found in the pack's texts
and in the string literals of the game's sources (captions, numbers, labels), plus the digits and the
signs numbers are written with. JSON files lose their layout (the same values, keys in the same
order); everything else in the pack is copied as it is.

    stage_content.py CONTENT_DIR SOURCE_DIR OUT_DIR
"""
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

BAKED = {chr(c) for c in range(32, 127)}
ALWAYS = set("0123456789+-.,:%/x ")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings_of(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_of(item)


def used_characters(content: Path, sources: Path) -> set:
    used = set(ALWAYS)
    for file in sorted(content.rglob("*.json")):
        try:
            data = json.loads(file.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            sys.exit(f"stage_content: {file}: not JSON ({error})")
        for text in strings_of(data):
            used.update(text)
    for file in sorted(sources.rglob("*")):
        if file.suffix in (".cpp", ".h"):
            for literal in LITERAL.findall(file.read_text(encoding="utf-8", errors="replace")):
                used.update(literal)
    return used & BAKED


def subset(font: Path, out: Path, characters: set) -> None:
    text = "".join(sorted(characters))
    subprocess.run(
        ["pyftsubset", str(font), f"--output-file={out}", f"--text={text}", "--layout-features=",
         "--no-hinting", "--desubroutinize", "--name-IDs=0,1,2,3,4,5,6",
         "--drop-tables+=DSIG,GSUB,GPOS,GDEF,FFTM,LTSH,VDMX,hdmx,gasp"],
        check=True)


def main() -> None:
    if len(sys.argv) != 4:
        sys.exit("usage: stage_content.py CONTENT_DIR SOURCE_DIR OUT_DIR")
    content, sources, out = (Path(a) for a in sys.argv[1:])
    characters = used_characters(content, sources)
    if out.exists():
        shutil.rmtree(out)
    for file in sorted(content.rglob("*")):
        if not file.is_file():
            continue
        target = out / file.relative_to(content)
        target.parent.mkdir(parents=True, exist_ok=True)
        if file.suffix.lower() == ".ttf":
            subset(file, target, characters)
        elif file.suffix.lower() == ".json":
            data = json.loads(file.read_text(encoding="utf-8"))
            target.write_text(json.dumps(data, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
        else:
            shutil.copyfile(file, target)
    print(f"stage_content: fonts cut to {len(characters)} characters")


if __name__ == "__main__":
    main()
