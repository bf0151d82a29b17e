"""Prints, as JSON, the language runs that the accessibility tree gives a
screen reader for what the page says: its live region, and the entry's name
and description, each as [text, language] pairs.

    python3 language_runs.py APPLICATION   (Chromium or Firefox)

A screen reader that switches voices takes the language from these runs.
"""

import json
import sys

import pyatspi


def attributes(pairs):
    return dict(pair.split(":", 1) for pair in pairs if ":" in pair)


def find(obj, element_id, depth=0):
    if attributes(obj.getAttributes()).get("id") == element_id:
        return obj
    if depth > 30:
        return None
    for child in obj:
        if child is not None:
            found = find(child, element_id, depth + 1)
            if found is not None:
                return found
    return None


def runs(obj):
    """The runs of obj's text and of what it holds, as an element within
    the text stands for its own."""
    text = obj.queryText()
    found = []
    offset = 0
    while offset < text.characterCount:
        pairs, start, end = text.getAttributeRun(offset, True)
        if end <= offset:
            break
        run = text.getText(start, end).replace("\ufffc", "")
        if run:
            found.append([run, attributes(pairs).get("language")])
        offset = end
    for child in obj:
        if child is not None:
            found += runs(child)
    return found


def related(obj, relation_type):
    for relation in obj.getRelationSet():
        if relation.getRelationType() == relation_type:
            return relation.getTarget(0)
    return None


def main(name):
    apps = [app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == name]
    if not apps:
        sys.exit(f"no application {name} on the accessibility bus")
    entry = find(apps[0], "entry")
    said = find(apps[0], "said")
    if entry is None or said is None:
        sys.exit(f"{name}: the entry or the live region is not in the tree")
    print(json.dumps({
        "said": runs(said),
        "name": runs(related(entry, pyatspi.RELATION_LABELLED_BY)),
        "description": runs(related(entry, pyatspi.RELATION_DESCRIBED_BY)),
    }, ensure_ascii=False))


main(*sys.argv[1:])
