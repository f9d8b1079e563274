"""The start screen as the page paints it before the game's code has arrived: the same screens the game
shows first (the start screen, the level caption, the sound switch), laid out from the content pack's
own UI files as the engine lays them out, over the board's backdrop (the ground of the level's
scenery), with the font cut to the glyphs these screens show. The page fills in the level and the
sound switch from the saved profile, and keeps a tap on PLAY for the game.

    paint(CONTENT_DIR) -> Picture(html, style, texts)
"""
import base64
import json
import subprocess
import tempfile
from dataclasses import dataclass
from pathlib import Path

# The engine's UI is laid out for this screen and scaled by the smaller of the two ratios.
REFERENCE = (720, 1280)
# The inlined font's name in the page.
FONT_FAMILY = "SpotfightFirst"
# A button stands off the screen: a rounded face over a darker edge below it (as the renderer draws).
BUTTON_RADIUS_SHARE = 0.28
BUTTON_LIFT = 7
BUTTON_EDGE_SHADE = 0.62
# The level caption as the game writes it: this and the level's number.
LEVEL_CAPTION = "LEVEL "
# A scenery serves this many levels in a row.
LEVELS_PER_SCENERY = 5


@dataclass
class Picture:
    # The painted screens, the style they need (their font inlined), and what the page fills in.
    html: str
    style: str
    texts: str


def fail(message: str) -> None:
    raise SystemExit(f"first_picture: {message}")


def load(path: Path):
    try:
        return json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail(f"{path}: {error}")


def component(node: dict, kind: str):
    return next((c for c in node.get("components", []) if c.get("type") == kind), None)


def number(value: float) -> str:
    return f"{value:.4f}".rstrip("0").rstrip(".") or "0"


def colour(text: str) -> str:
    if not (isinstance(text, str) and text.startswith("#") and len(text) in (7, 9)):
        fail(f"not a colour: {text!r}")
    return text


def shade(text: str, share: float) -> str:
    rgb = [round(int(text[i:i + 2], 16) * share) for i in (1, 3, 5)]
    return "#" + "".join(f"{c:02x}" for c in rgb) + text[7:9]


def u(value: float) -> str:
    return f"calc({number(value)}*var(--u))"


def at(share: float, units: float) -> str:
    """A length of `share` of the parent plus `units` of the game's layout."""
    if units == 0:
        return f"{number(share * 100)}%"
    if share == 0:
        return u(units)
    return f"calc({number(share * 100)}% + {number(units)}*var(--u))"


def place(rect: dict) -> str:
    """CSS for a RectTransform, y up from the parent's bottom left, as the engine lays it out."""
    low, high = rect["anchorMin"], rect["anchorMax"]
    pivot, moved, delta = rect["pivot"], rect["anchoredPosition"], rect["sizeDelta"]
    parts = []
    for axis, start, extent in ((0, "left", "width"), (1, "bottom", "height")):
        share = high[axis] - low[axis]
        offset = moved[axis] - delta[axis] * pivot[axis]
        parts.append(f"{start}:{at(low[axis], offset)}")
        parts.append(f"{extent}:{at(share, delta[axis])}")
    return ";".join(parts)


def escape(text: str) -> str:
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Painter:
    """Paints UI objects as nested boxes; `slots` names the objects the page fills in or listens on
    (by their path from the painted root), and a "play" slot is a real button."""

    def __init__(self, ascent: int, descent: int, units_per_em: int):
        # The game's pixel size is ascent to descent; CSS's font size is the em.
        self.em_share = units_per_em / (ascent - descent)
        self.texts = set()

    def node(self, node: dict, slots: dict, path: str = "") -> str:
        rect = component(node, "RectTransform")
        if rect is None:
            fail(f"the UI object {node.get('name')!r} has no RectTransform")
        style = [place(rect)]
        image, text, button = component(node, "Image"), component(node, "Text"), component(node, "Button")
        if image:
            style.append(f"background:{colour(image['color'])}")
            if button:
                fixed = rect["anchorMin"] == rect["anchorMax"]
                side = min(rect["sizeDelta"][:2]) if fixed else 0
                style.append(f"border-radius:{u(side * BUTTON_RADIUS_SHARE)}")
                style.append(f"box-shadow:0 {u(BUTTON_LIFT)} 0 {shade(image['color'], BUTTON_EDGE_SHADE)}")
        inner = ""
        if text:
            size = text["fontSize"]
            alignment = text.get("alignment", 0)
            row, column = divmod(alignment if 0 <= alignment <= 8 else 4, 3)
            style.append(f"font-size:{u(size * self.em_share)};line-height:{u(size)}")
            style.append(f"color:{colour(text['color'])}")
            style.append(f"align-content:{('start', 'center', 'end')[row]}")
            style.append(f"text-align:{('left', 'center', 'right')[column]}")
            self.texts.add(text["text"])
            inner = escape(text["text"])
        slot = slots.get(path)
        tag = "button" if slot == "play" else "div"
        attributes = ' type="button"' if tag == "button" else ""
        attributes += ' class="t"' if text else ""
        attributes += f' data-first="{slot}"' if slot else ""
        children = "".join(self.node(child, slots, f"{path}/{child['name']}".lstrip("/"))
                           for child in node.get("children", []))
        return f'<{tag}{attributes} style="{";".join(style)}">{inner}{children}</{tag}>'


def find(node: dict, path: str) -> dict:
    for name in path.split("/"):
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            fail(f"no UI object {path!r}")
    return node


def cut_font(font: Path, characters: str) -> bytes:
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "first.woff2"
        subprocess.run(
            ["pyftsubset", str(font), f"--output-file={out}", f"--text={characters}", "--flavor=woff2",
             "--layout-features=", "--no-hinting", "--desubroutinize", "--name-IDs=1,2",
             "--drop-tables+=DSIG,GSUB,GPOS,GDEF,FFTM,LTSH,VDMX,hdmx,gasp,kern"],
            check=True)
        return out.read_bytes()


def font_metrics(font: Path):
    from fontTools.ttLib import TTFont

    face = TTFont(str(font))
    return face["hhea"].ascent, face["hhea"].descent, face["head"].unitsPerEm


def ui_file(content: Path, pack: dict, name: str) -> dict:
    path = pack.get("ui", {}).get(name)
    if not isinstance(path, str):
        fail(f"{content / 'content.json'}: no ui.{name}")
    return load(content / path)


def paint(content: Path) -> Picture:
    pack = load(content / "content.json")
    fonts = sorted((content / "fonts").glob("*.ttf"))
    if not fonts:
        fail(f"no font in {content / 'fonts'}")
    painter = Painter(*font_metrics(fonts[0]))

    start = ui_file(content, pack, "startScreenUIView")
    screen = painter.node(start, {component(start, "StartScreenUIView")["playButton"]: "play"})
    caption = ui_file(content, pack, "levelInfoScreenUIView")
    caption_html = painter.node(caption, {component(caption, "LevelInfoScreenUIView")["levelText"]: "level"})
    # The sound switch as the start screen shows it (the corner one shows during play).
    sound = ui_file(content, pack, "soundButtonUIView")
    sound_view = component(sound, "SoundButtonUIView")
    switch = find(sound, sound_view["startButton"])
    sound_html = painter.node(dict(sound, children=[switch]), {sound_view["startLabel"]: "sound"})
    painter.texts.update([sound_view["onText"], sound_view["offText"], LEVEL_CAPTION + "0123456789"])

    grounds = [ground_colour(content, biome) for biome in pack.get("levelsBioms", [])]
    characters = "".join(sorted(set("".join(painter.texts)) - {"\n"}))
    woff2 = base64.b64encode(cut_font(fonts[0], characters)).decode()
    style = (f'@font-face{{font-family:{FONT_FAMILY};src:url(data:font/woff2;base64,{woff2}) format("woff2");'
             'font-display:block}\n'
             f"#first{{--u:min(100cqw / {REFERENCE[0]}, 100cqh / {REFERENCE[1]});"
             f"background:{grounds[0] if grounds else '#000'}}}\n")
    texts = {"level": LEVEL_CAPTION, "soundOn": sound_view["onText"], "soundOff": sound_view["offText"],
             "grounds": grounds, "levelsPerScenery": LEVELS_PER_SCENERY, "font": FONT_FAMILY}
    return Picture(html=screen + caption_html + sound_html, style=style, texts=json.dumps(texts))


def ground_colour(content: Path, biome: str) -> str:
    scenery = load(content / biome)
    ground = next((c for c in scenery.get("children", []) if c.get("name") == "Ground"), None)
    mesh = component(ground, "MeshRenderer") if ground else None
    if mesh is None:
        fail(f"{biome}: no Ground with a MeshRenderer")
    return colour(mesh["color"])
