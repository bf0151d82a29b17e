"""Makes the page, one file: index.html with the style, the page's script,
the game's first question and the WebAssembly put in, all as small as they
go, as the page is weighed; in the script, the game's phrases it recognises,
from the tests' dialogue.h. Beside it, the Content-Security-Policy that lets
the page run and nothing else, with the hashes of its inline scripts and
styles, which change with every build; the build prints it too.

    python3 make_page.py NODE WASM_METADCE SOURCE_FOLDER GAME.wasm DIALOGUE.h PAGE.html POLICY
"""

import base64
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

# What the page takes from the WebAssembly; the rest of what emscripten
# exports, and the code only that reaches, is dropped.
USED_EXPORTS = ["memory", "page_play", "_initialize"]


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


def leb128(number):
    out = bytearray()
    while True:
        byte, number = number & 0x7F, number >> 7
        if number == 0:
            return bytes(out + bytes([byte]))
        out.append(byte | 0x80)


def read_leb128(data, at):
    number = shift = 0
    while True:
        byte = data[at]
        at += 1
        number |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return number, at


def leb128_signed(number):
    """A positive number as a signed LEB128, whose last byte's 0x40 is the
    sign."""
    out = leb128(number)
    return out[:-1] + bytes([out[-1] | 0x80, 0]) if out[-1] & 0x40 else out


def one_data_segment(wasm):
    """The WebAssembly with its data in one segment. binaryen cuts the data
    around every run of zeros, which the decision table is full of, and the
    many segments' offsets and sizes pack worse under gzip than the zeros
    between them. Each segment must be active, at a constant offset that is
    not negative, in rising order, as wasm-ld lays them out; the data count
    section, if any, then says one."""
    out = bytearray(wasm[:8])
    at = 8
    while at < len(wasm):
        section = wasm[at]
        size, start = read_leb128(wasm, at + 1)
        body = wasm[start:start + size]
        at = start + size
        if section == 11:
            count, pos = read_leb128(body, 0)
            data = bytearray()
            first = None
            for _ in range(count):
                if body[pos:pos + 2] != b"\0\x41":
                    sys.exit("make_page.py: a data segment not at a constant offset")
                # A positive signed LEB128 reads as an unsigned one.
                offset, pos = read_leb128(body, pos + 2)
                if body[pos - 1] & 0x40 or body[pos] != 0x0B:
                    sys.exit("make_page.py: a data segment's offset out of reach")
                length, pos = read_leb128(body, pos + 1)
                if first is None:
                    first = offset
                data += bytes(offset - first - len(data)) + body[pos:pos + length]
                pos += length
            body = b"\x01\0\x41" + leb128_signed(first) + b"\x0b" + leb128(len(data)) + data
        elif section == 12:
            body = b"\x01"
        out += bytes([section]) + leb128(len(body)) + body
    return bytes(out)


def used_wasm(metadce, wasm_file):
    graph = [{"name": name, "root": True, "export": name} for name in USED_EXPORTS]
    with tempfile.TemporaryDirectory() as folder:
        graph_file = os.path.join(folder, "graph.json")
        out_file = os.path.join(folder, "game.wasm")
        with open(graph_file, "w", encoding="utf-8") as file:
            json.dump(graph, file)
        # It lists what it drops on stdout.
        subprocess.run([metadce, "--enable-bulk-memory", "--graph-file", graph_file, wasm_file,
                        "-o", out_file], check=True, stdout=subprocess.DEVNULL)
        with open(out_file, "rb") as file:
            return one_data_segment(file.read())


def small_css(css):
    css = re.sub(r"/\*.*?\*/", "", css, flags=re.S)
    css = re.sub(r"\s+", " ", css)
    css = re.sub(r" ?([{};,>]|!important) ?", r"\1", css)
    css = re.sub(r"([ :])0\.([0-9])", r"\1.\2", css)
    return css.replace(": ", ":").replace(";}", "}").strip()


def run(command, stdin):
    return subprocess.run(command, input=stdin, check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")


def phrase(dialogue, name):
    """The phrase name of dialogue.h, one string literal there, as the
    characters of a JavaScript string."""
    found = re.search(r'inline const std::string %s =\s*"([^"\\]*)";' % name, dialogue)
    if not found:
        sys.exit(f"make_page.py: no phrase {name} as one string literal")
    return found.group(1).replace("'", "\\'")


def sha256(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return f"'sha256-{base64.b64encode(digest).decode('ascii')}'"


def main(node, metadce, source, wasm_file, dialogue_file, page_file, policy_file):
    with open(f"{source}/page.css", encoding="utf-8") as file:
        css = small_css(file.read())
    with open(dialogue_file, encoding="utf-8") as file:
        dialogue = file.read()
    with open(f"{source}/page.js", encoding="utf-8") as file:
        js = file.read()
    for name in ("question", "score_prompt"):
        place = f"'@{name.upper()}@'"
        if js.count(place) != 1:
            sys.exit(f"make_page.py: the script has no one place for the {name}")
        js = js.replace(place, f"'{phrase(dialogue, name)}'")
    js = run([node, f"{source}/minify.js"], js.encode("utf-8"))
    # After minifying, which would rewrite the string's escapes.
    if js.count("'@WASM@'") != 1:
        sys.exit("make_page.py: the minified script lost its WebAssembly's place")
    wasm = used_wasm(metadce, wasm_file)
    js = js.replace("'@WASM@'", "'" + as_string(wasm) + "'")
    question = run([node, f"{source}/first_question.js"], wasm)
    with open(f"{source}/index.html", encoding="utf-8") as file:
        html = re.sub(r"<!--.*?-->\n", "", file.read(), flags=re.S)
    html = re.sub(r"<style>(.*?)</style>", lambda style: f"<style>{small_css(style[1])}</style>", html, flags=re.S)
    html = html.replace("@FIRST_QUESTION@", json.dumps(question, ensure_ascii=False).replace("<", "\\x3c"))
    html = html.replace("@CSS@", css).replace("@JS@", js)
    scripts = re.findall(r"<script>(.*?)</script>", html, flags=re.S)
    styles = re.findall(r"<style>(.*?)</style>", html, flags=re.S)
    policy = (f"default-src 'none'; script-src {' '.join(map(sha256, scripts))} 'wasm-unsafe-eval'; "
              f"style-src {' '.join(map(sha256, styles))}; img-src data:")
    with open(page_file, "w", encoding="utf-8", newline="\n") as file:
        file.write(html)
    with open(policy_file, "w", encoding="utf-8", newline="\n") as file:
        file.write(policy + "\n")
    print(f"The page's Content-Security-Policy: {policy}")


main(*sys.argv[1:])
