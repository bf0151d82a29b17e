"""Makes the page, one file: index.html with the style, the page's script and
the WebAssembly put in, and in the script the game's phrases it recognises,
from the tests' dialogue.h. The comments of the frame, the style and the
script and their lines' indents stay out, as the page is weighed.

    python3 make_page.py SOURCE_FOLDER GAME.wasm DIALOGUE.h PAGE.html
"""

import re
import sys


def as_string(wasm):
    """The WebAssembly's bytes as the characters of a JavaScript string, each
    byte as the character one up from it, so that the frequent zero needs no
    escape: gzip, which servers and browsers speak, packs these closer than
    base64. What a string or the HTML parser would change is escaped."""
    escapes = {0x0A: "\\n", 0x0D: "\\r", 0x27: "\\'", 0x3C: "\\x3c", 0x5C: "\\\\"}
    codes = [(byte + 1) % 256 for byte in wasm] + [None]
    chars = []
    for code, after in zip(codes, codes[1:]):
        if code == 0:
            # \0 before a digit would be an octal escape.
            digit = after is not None and 0x30 <= after <= 0x39
            chars.append("\\x00" if digit else "\\0")
        else:
            chars.append(escapes.get(code, chr(code)))
    return "".join(chars)


def phrase(dialogue, name):
    """The phrase name of dialogue.h, one string literal there, as the
    characters of a JavaScript string."""
    found = re.search(r'inline const std::string %s =\s*"([^"\\]*)";' % name,
                      dialogue)
    if not found:
        sys.exit(f"make_page.py: no phrase {name} as one string literal")
    return found.group(1).replace("'", "\\'")


def main(source, wasm_file, dialogue_file, page_file):
    with open(f"{source}/page.css", encoding="utf-8") as file:
        css = re.sub(r"/\*.*?\*/\n?", "", file.read(), flags=re.S)
    with open(f"{source}/page.js", encoding="utf-8") as file:
        js = re.sub(r"\n *//[^\n]*", "", file.read())
    with open(dialogue_file, encoding="utf-8") as file:
        dialogue = file.read()
    js = js.replace("@QUESTION@", phrase(dialogue, "question"))
    js = js.replace("@SCORE_PROMPT@", phrase(dialogue, "score_prompt"))
    with open(wasm_file, "rb") as file:
        js = js.replace("@WASM@", as_string(file.read()))
    with open(f"{source}/index.html", encoding="utf-8") as file:
        html = re.sub(r"<!--.*?-->\n", "", file.read(), flags=re.S)
    html = html.replace("@CSS@", re.sub(r"\n +", "\n", css))
    html = html.replace("@JS@", re.sub(r"\n +", "\n", js))
    with open(page_file, "w", encoding="utf-8", newline="\n") as file:
        file.write(html)


main(*sys.argv[1:])
