#!/usr/bin/python3
# The walk of docs/screen-reader-walk.sh: listens to AT-SPI events and drives the program step by step.
import pyatspi, subprocess, sys, time, os
from gi.repository import GLib

heard = []
def say(prefix, acc):
    try:
        name = acc.name
        role = acc.getRoleName()
        desc = acc.description
    except Exception as e:
        name, role, desc = "?", "?", ""
    line = f"{prefix}: [{role}] {name}" + (f" — {desc}" if desc else "")
    print("  HEARD " + line, flush=True)

def on_event(ev):
    t = ev.type
    if t.startswith("object:state-changed:focused") and ev.detail1 == 1:
        say("focus", ev.source)
    elif t.startswith("object:text-changed"):
        print(f"  HEARD text-changed ({t}) {ev.detail2} chars", flush=True)
    elif t.startswith("object:property-change:accessible-name"):
        say("name changed", ev.source)
    elif t.startswith("object:property-change:accessible-description"):
        say("description changed", ev.source)
    elif t.startswith("object:text-caret-moved"):
        try:
            text = ev.source.queryText()
            line = text.getTextAtOffset(ev.detail1, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
            print(f"  HEARD caret at {ev.detail1}: {line.rstrip()}", flush=True)
        except Exception as e:
            print("  caret", e)

for t in ["object:state-changed:focused", "object:text-changed", "object:property-change:accessible-name",
          "object:property-change:accessible-description", "object:text-caret-moved"]:
    pyatspi.Registry.registerEventListener(on_event, t)

app_proc = subprocess.Popen(sys.argv[1:], env=dict(os.environ))

def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for a in desktop:
        if a and a.name and "dalvora" in a.name.lower():
            return a
    return None

def find(acc, pred, depth=0, limit=8):
    if acc is None or depth > limit:
        return None
    try:
        if pred(acc):
            return acc
        n = acc.childCount
    except Exception:
        return None
    if n > 200:  # the sheet's cells: not walked one by one
        return None
    for i in range(n):
        r = find(acc.getChildAtIndex(i), pred, depth + 1, limit)
        if r:
            return r
    return None

def tree(acc, depth=0, limit=4):
    try:
        n = acc.childCount
        print("  " * depth + f"[{acc.getRoleName()}] '{acc.name}'" + (f" desc='{acc.description}'" if acc.description else "") + f" ({n} children)")
    except Exception:
        return
    if depth >= limit or n > 40:
        return
    for i in range(n):
        tree(acc.getChildAtIndex(i), depth + 1, limit)

def key(sym, name):
    print(f"KEY {name}", flush=True)
    pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)

state = {"step": 0}
def step():
    s = state["step"]; state["step"] += 1
    app = find_app()
    if s == 0:
        if app is None:
            state["step"] = 0
            return True
        print("== the tree (windows and views, 4 levels) ==")
        tree(app)
        frame = app.getChildAtIndex(0)
        print(f"frame description: {frame.description}")
        sheet = find(app, lambda a: a.getRoleName() == "table")
        t = sheet.queryTable()
        print(f"sheet: '{sheet.name}' {t.nColumns} columns x {t.nRows} rows")
        c = t.getAccessibleAt(3, 2)
        print(f"cell(2,3): '{c.name}' column header '{t.getColumnHeader(2).name}' row header '{t.getRowHeader(3).name}'")
        print("== moving in the sheet ==")
    elif s in (1, 2):
        key(0xff54, "Down")
    elif s == 3:
        key(0xff53, "Right")
    elif s == 4:
        key(0xff51, "Left")
    elif s == 5:
        print("== run 基本統計量 from the menu ==")
        item = find(app, lambda a: a.getRoleName() == "menu item" and a.name.startswith("基本統計量"), limit=10)
        print(f"menu item: '{item.name}'")
        item.queryAction().doAction(0)
    elif s == 7:
        print("== read the result ==")
        result = find(app, lambda a: a.name == "統計結果")
        text = result.queryText()
        print(f"result: [{result.getRoleName()}] {text.characterCount} characters, caret {text.caretOffset}")
        offset = 0
        for i in range(8):
            line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
            print(f"  line {i + 1}: {line.rstrip()}")
            offset = end
        print(f"frame description: {app.getChildAtIndex(0).description}")
    elif s == 8:
        key(0xff54, "Down (scrolls the result)")
    elif s == 9:
        key(0xff1b, "Escape (back to the sheet)")
    elif s == 10:
        print("== graph: Ｘ、Ｙの散布図 from the menu ==")
        item = find(app, lambda a: a.getRoleName() == "menu item" and a.name.startswith("Ｘ、Ｙの散布図"), limit=10)
        item.queryAction().doAction(0)
    elif s == 11:
        chart = find(app, lambda a: a.getRoleName() == "chart" and a.description != "")
        print(f"shown chart: '{chart.name}' — {chart.description}")
        key(0xff1b, "Escape (back to the sheet)")
    elif s >= 13:
        app_proc.terminate()
        pyatspi.Registry.stop()
        return False
    return True

GLib.timeout_add(1500, step)
pyatspi.Registry.start()
