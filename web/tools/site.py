#!/usr/bin/python3
"""Makes the web build's two outputs from what emcc linked (spotfight.js, .wasm and .data):

  the site: the page, the code and the content under content-hashed names, a web app manifest and
  icons, a service worker that keeps them all for offline play, and a gzip and a brotli copy of every
  file for the server to send as they are;

  the playable: one HTML file with everything inlined, for ad networks; its one request is for the ad
  container's mraid.js.

    site.py --stage DIR --page index.html --boot DIR --icons DIR --content DIR --site DIR
            --playable FILE --click-url URL [--playable-levels N] [--node NODE] [--zopfli ZOPFLI]

Both pages paint the game's start screen themselves (first_picture.py) until the game's first frame.
"""
import argparse
import base64
import gzip
import hashlib
import json
import re
import shutil
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

import brotli

import first_picture

ENGINE = ("spotfight.js", "spotfight.wasm", "spotfight.data")
ICONS = {"icon-32.png": "32x32", "icon-180.png": "180x180", "icon-192.png": "192x192",
         "icon-512.png": "512x512", "icon-maskable-512.png": "512x512"}
PLAYABLE_LIMIT = 1_500_000
# The ad container's MRAID bridge, which some containers inject only when the ad asks for it.
MRAID_SCRIPT = "mraid.js"
COLOUR = "#1e1e24"


def fail(message: str) -> None:
    sys.exit(f"site.py: {message}")


def hashed_name(name: str, data: bytes) -> str:
    stem, dot, suffix = name.partition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{dot}{suffix}"


def fill(template: str, **values: str) -> str:
    for key, value in values.items():
        marker = f"<!--SPOTFIGHT_{key}-->"
        if marker not in template:
            fail(f"the page has no {marker}")
        template = template.replace(marker, value)
    return template


def script(code: str) -> str:
    return "<script>\n" + code.replace("</script", "<\\/script") + "</script>\n"


def minified(code: str, node: str) -> str:
    # The page's scripts with their comments and long names gone (the glue's minifier, in its mode
    # for the page's own scripts).
    with tempfile.TemporaryDirectory() as folder:
        file = Path(folder) / "page.js"
        file.write_text(code)
        subprocess.run([node, str(Path(__file__).with_name("minify_js.cjs")), "--page", str(file)], check=True)
        return file.read_text()


def compact_style(style: str) -> str:
    style = re.sub(r"/\*.*?\*/", "", style, flags=re.S)
    return re.sub(r"\s*([{};,>])\s*|(:)\s+", lambda m: m[1] or m[2], style)


def compact(html: str, node: str) -> str:
    # The page's indentation and comments are for its authors: its scripts are minified, its style
    # loses its comments, and no line of it is inside a string that spans lines.
    html = re.sub(r"(<script>\n)(.*?)(</script>)", lambda m: m[1] + minified(m[2], node) + "\n" + m[3], html, flags=re.S)
    html = re.sub(r"<style>.*?</style>", lambda m: compact_style(m[0]), html, flags=re.S)
    return "\n".join(line.strip() for line in html.splitlines() if line.strip()) + "\n"


def first_screen(picture, boot: Path, saved: bool) -> str:
    fill_in = (boot / "first.js").read_text().replace("SPOTFIGHT_FIRST_TEXTS", picture.texts)
    fill_in = fill_in.replace("SPOTFIGHT_FIRST_SAVED", json.dumps(saved))
    return (f'<div id="first">{picture.html}<div class="bar"><div class="fill"></div></div></div>\n' +
            script(fill_in))


def read(folder: Path, names) -> dict:
    out = {}
    for name in names:
        try:
            out[name] = (folder / name).read_bytes()
        except OSError as error:
            fail(f"cannot read {folder / name}: {error.strerror}")
    return out


def unfiltered_rows(data: bytes, width: int, height: int, channels: int) -> list:
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = data[y * (stride + 1)], data[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        row = bytearray(stride)
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predicted = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            else:
                predicted = (0, a, b, (a + b) >> 1)[kind]
            row[i] = (line[i] + predicted) & 255
        rows.append(row)
        previous = row
    return rows


def repacked_png(png: bytes) -> bytes:
    """The same picture, its rows filtered with Paeth and deflated at zlib's best (the icon tool's
    PNG writer packs them loosely); the smaller of the two."""
    at, chunks = 8, []
    while at < len(png):
        length = int.from_bytes(png[at:at + 4], "big")
        chunks.append((png[at + 4:at + 8], png[at + 8:at + 8 + length]))
        at += 12 + length
    header = next(data for kind, data in chunks if kind == b"IHDR")
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour_type, interlace = header[8], header[9], header[12]
    if depth != 8 or colour_type not in (2, 6) or interlace:
        return png
    channels = 4 if colour_type == 6 else 3
    rows = unfiltered_rows(zlib.decompress(b"".join(d for k, d in chunks if k == b"IDAT")), width, height, channels)
    filtered = bytearray()
    previous = bytearray(width * channels)
    for row in rows:
        out = bytearray([4])
        for i in range(len(row)):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            out.append((row[i] - (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255)
        filtered += out
        previous = row

    def chunk(kind: bytes, data: bytes) -> bytes:
        return len(data).to_bytes(4, "big") + kind + data + zlib.crc32(kind + data).to_bytes(4, "big")

    packed = png[:8] + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(filtered), 9)) + chunk(b"IEND", b"")
    return packed if len(packed) < len(png) else png


def manifest(icons: dict) -> str:
    def icon(name, purpose):
        return {"src": icons[name], "sizes": ICONS[name], "type": "image/png", "purpose": purpose}

    return json.dumps({
        "id": "./", "name": "Spotfight", "short_name": "Spotfight",
        "description": "Run from spot to spot, win every fight, grow and clear the board.",
        "start_url": "./", "scope": "./", "display": "standalone", "orientation": "portrait",
        "background_color": COLOUR, "theme_color": COLOUR,
        "icons": [icon("icon-192.png", "any"), icon("icon-512.png", "any"),
                  icon("icon-maskable-512.png", "maskable")],
    }, indent=1) + "\n"


def gzipped(file: Path, data: bytes, zopfli: str) -> bytes:
    """The file as gzip: zopfli's search for the shortest deflate stream (5 % smaller than zlib's best
    on the wasm, and as fast to inflate), or zlib's best where that is smaller; no timestamp."""
    best = gzip.compress(data, compresslevel=9, mtime=0)
    searched = subprocess.run([zopfli, "--gzip", "-c", str(file)], check=True, capture_output=True).stdout
    return searched if len(searched) < len(best) else best


def precompress(folder: Path, zopfli: str) -> None:
    for file in sorted(folder.iterdir()):
        data = file.read_bytes()
        (folder / (file.name + ".gz")).write_bytes(gzipped(file, data, zopfli))
        (folder / (file.name + ".br")).write_bytes(brotli.compress(data, quality=11))


def write_site(args, engine: dict, icons: dict, page: str, boot: Path, picture) -> None:
    site = Path(args.site)
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    names = {}
    for name, data in {**engine, **icons}.items():
        names[name] = hashed_name(name, data)
        (site / names[name]).write_bytes(data)
    (site / "manifest.webmanifest").write_text(manifest(names))
    # The code and the content are fetched at once, not after the script that asks for them has run;
    # by a browser that can run them only.
    preloads = [[names["spotfight.js"], "script", False], [names["spotfight.wasm"], "fetch", True],
                [names["spotfight.data"], "fetch", True]]
    preload = ("if (window.WebAssembly && window.WebGL2RenderingContext)\n"
               f"  for (const [href, as, cors] of {json.dumps(preloads)}) {{\n"
               "    const link = Object.assign(document.createElement(\"link\"), { rel: \"preload\", href, as });\n"
               "    if (cors) link.crossOrigin = \"anonymous\";\n"
               "    document.head.appendChild(link);\n"
               "  }\n")
    head = (script(preload) +
            f'<link rel="manifest" href="manifest.webmanifest">\n'
            f'<link rel="icon" type="image/png" sizes="32x32" href="{names["icon-32.png"]}">\n'
            f'<link rel="apple-touch-icon" href="{names["icon-180.png"]}">')
    loader = (boot / "site.js").read_text().replace("SPOTFIGHT_FILES", json.dumps({n: names[n] for n in ENGINE}))
    html = compact(fill(page, HEAD=head, STYLE=f"<style>\n{picture.style}</style>",
                        FIRST=first_screen(picture, boot, saved=True), BOOT=script(loader)), args.node)
    # Each file once (two names of one picture would be one file).
    kept = ["./", "manifest.webmanifest"] + sorted(set(names.values()))
    # The build is named after its files and its page; the page and the worker both know the name.
    build = hashlib.sha256("\n".join(kept).encode() + html.encode()).hexdigest()[:10]
    (site / "index.html").write_text(html.replace("SPOTFIGHT_BUILD", json.dumps(build)))
    worker = (boot / "sw.js").read_text().replace("SPOTFIGHT_BUILD", json.dumps(build))
    (site / "sw.js").write_text(worker.replace("SPOTFIGHT_FILES", json.dumps(kept)))
    precompress(site, args.zopfli)
    plain = [f for f in site.iterdir() if f.suffix not in (".gz", ".br")]
    raw = sum(f.stat().st_size for f in plain)
    packed = sum((site / (f.name + ".gz")).stat().st_size for f in plain)
    print(f"site.py: {site}: {len(plain)} files, {raw} B, {packed} B gzip")


def outside_references(html: str, allowed: set) -> list:
    found = re.findall(r'<[^>]+\b(?:src|href)\s*=\s*"([^"]*)"', html)
    return [ref for ref in found if not ref.startswith(("data:", "#")) and ref not in allowed]


def write_playable(args, engine: dict, icons: dict, page: str, boot: Path, picture) -> None:
    icon = "data:image/png;base64," + base64.b64encode(icons["icon-192.png"]).decode()
    config = json.dumps({"url": args.click_url, "levels": args.playable_levels})
    loader = (boot / "playable.js").read_text().replace("SPOTFIGHT_PLAYABLE", config)
    inline = "".join(
        f'<script type="text/plain" id="spotfight-{kind}">{base64.b64encode(engine[name]).decode()}</script>\n'
        for kind, name in (("wasm", "spotfight.wasm"), ("data", "spotfight.data")))
    engine_code = engine["spotfight.js"].decode().replace("</script", "<\\/script").replace("<!--", "<\\!--")
    body = ((boot / "playable.html").read_text().replace("SPOTFIGHT_ICON", icon) + inline +
            f'<script type="text/plain" id="spotfight-engine">{engine_code}</script>\n' + script(loader))
    style = "<style>\n" + (boot / "playable.css").read_text() + picture.style + "</style>"
    head = f'<script src="{MRAID_SCRIPT}"></script>\n<link rel="icon" href="data:,">'
    html = fill(page, HEAD=head, STYLE=style, FIRST=first_screen(picture, boot, saved=False), BOOT=body)
    outside = outside_references(html, {args.click_url, MRAID_SCRIPT})
    if outside:
        fail(f"the playable refers outside itself: {', '.join(outside)}")
    size = len(html.encode())
    if size > PLAYABLE_LIMIT:
        fail(f"the playable is {size} B, over the {PLAYABLE_LIMIT} B that ad networks take")
    out = Path(args.playable)
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(html)
    print(f"site.py: {out}: {size} B")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--stage", "--page", "--boot", "--icons", "--content", "--site", "--playable", "--click-url"):
        parser.add_argument(option, required=True)
    parser.add_argument("--playable-levels", type=int, default=2)
    parser.add_argument("--node", default=shutil.which("node") or "node", help="Node.js, which minifies the page's scripts")
    parser.add_argument("--zopfli", default=shutil.which("zopfli") or "zopfli", help="zopfli, which makes the gzip copies")
    args = parser.parse_args()
    engine = read(Path(args.stage), ENGINE)
    icons = {name: repacked_png(data) for name, data in read(Path(args.icons), ICONS).items()}
    page = Path(args.page).read_text()
    boot = Path(args.boot)
    picture = first_picture.paint(Path(args.content))
    write_site(args, engine, icons, page, boot, picture)
    write_playable(args, engine, icons, page, boot, picture)


if __name__ == "__main__":
    main()
