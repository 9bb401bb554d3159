#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws the six screen files of the sample door directory.

Each screen is painted on a canvas of (character, colour) cells, 80 columns
by the top 24 rows, and written as CP437 bytes: "@X07" and a clear-screen,
then every drawn run of cells placed with ESC[row;colH and coloured with
PCBoard "@Xbf" codes. The files hold no line feeds and never draw on row 25,
so nothing scrolls, and each paints a whole screen over whatever the door
showed before. Cells the door writes to are left undrawn, and the script
refuses to write a screen that paints over one of them.

Run it from anywhere: python3 scripts/make_sample_screens.py. The output depends on
nothing but this file.
"""

import pathlib
import sys

WIDTH, HEIGHT = 80, 24  # row 25 stays untouched
ESC = "\x1b"
SAMPLE = pathlib.Path(__file__).resolve().parent.parent / "sample"

# Colours, as "@X" codes: background then foreground.
FRAME = "@X09"
FRAME_DIM = "@X01"
LABEL = "@X0B"
TEXT = "@X07"
KEY = "@X0F"
HEAD = "@X0E"
DOTS = "@X0F"  # the field editor rubs out with "@X0F." so the dots match it
BAR = "@X1F"
BAR_TEXT = "@X1E"


class Canvas:
    def __init__(self):
        self.cells = [[None] * WIDTH for _ in range(HEIGHT)]

    def put(self, x, y, text, colour):
        for i, ch in enumerate(text):
            if not 1 <= x + i <= WIDTH or not 1 <= y <= HEIGHT:
                raise ValueError(f"{text!r} at {x},{y} leaves the screen")
            self.cells[y - 1][x - 1 + i] = (ch, colour)

    def centre(self, y, text, colour, left=1, right=WIDTH):
        self.put(left + (right - left + 1 - len(text)) // 2, y, text, colour)

    def hline(self, x1, x2, y, ch, colour):
        self.put(x1, y, ch * (x2 - x1 + 1), colour)

    def vline(self, x, y1, y2, ch, colour):
        for y in range(y1, y2 + 1):
            self.put(x, y, ch, colour)

    def box(self, x1, y1, x2, y2, colour, double=False):
        tl, tr, bl, br, h, v = "╔╗╚╝═║" if double else "┌┐└┘─│"
        self.put(x1, y1, tl + h * (x2 - x1 - 1) + tr, colour)
        self.put(x1, y2, bl + h * (x2 - x1 - 1) + br, colour)
        self.vline(x1, y1 + 1, y2 - 1, v, colour)
        self.vline(x2, y1 + 1, y2 - 1, v, colour)

    def divider(self, x1, x2, y, label, colour, label_colour):
        """A single line across a double frame, with a label near its left end."""
        self.put(x1, y, "╟" + "─" * (x2 - x1 - 1) + "╢", colour)
        self.put(x1 + 3, y, " " + label + " ", label_colour)

    def banner(self, title):
        """Rows 1 to 3: a blue bar with the title."""
        self.hline(1, WIDTH, 1, "▄", FRAME_DIM)
        self.hline(1, WIDTH, 2, " ", BAR)
        self.centre(2, title, BAR_TEXT)
        self.hline(1, WIDTH, 3, "▀", FRAME_DIM)

    def encode(self):
        out = ["@X07", ESC + "[2J"]
        colour = "@X07"
        for y in range(1, HEIGHT + 1):
            row = self.cells[y - 1]
            x = 1
            while x <= WIDTH:
                if row[x - 1] is None:
                    x += 1
                    continue
                out.append(f"{ESC}[{y};{x}H")
                while x <= WIDTH and row[x - 1] is not None:
                    ch, want = row[x - 1]
                    # A blank on black looks the same in any foreground.
                    if want != colour and not (ch == " " and want[2] == "0" and colour[2] == "0"):
                        out.append(want)
                        colour = want
                    out.append(ch)
                    x += 1
        out.append("@X07")
        return "".join(out).encode("cp437")


def check_free(name, canvas, blank, dotted=()):
    """Stops the script when the screen draws where the door writes."""
    for x, y, n in blank:
        for i in range(n):
            if canvas.cells[y - 1][x - 1 + i] is not None:
                sys.exit(f"{name}: column {x + i}, row {y} must stay free")
    for x, y, n in dotted:
        for i in range(n):
            if canvas.cells[y - 1][x - 1 + i] != (".", DOTS):
                sys.exit(f"{name}: column {x + i}, row {y} must hold a dot")


# ---------------------------------------------------------------------------
# ADM.SCR: the main screen. Category numbers down the left; the door writes
# the names from column 5 (up to 33 characters), the menu and every feature
# panel in columns 43 to 78 of rows 3 to 19, the title in columns 52 to 69
# of row 1 and the board's name on row 22.

def main_screen():
    c = Canvas()
    for n in range(1, 21):
        c.put(1, n, f"{n:2d}.", KEY)
    c.vline(39, 1, 20, "│", FRAME_DIM)
    # The panel's frame; its top edge carries the door's title row.
    c.put(42, 1, "╔═══════╡", FRAME)
    c.put(71, 1, "╞═══════╗", FRAME)
    c.vline(42, 2, 19, "║", FRAME)
    c.vline(79, 2, 19, "║", FRAME)
    c.put(42, 20, "╚" + "═" * 36 + "╝", FRAME)
    c.hline(1, WIDTH, 21, "▄", FRAME_DIM)
    c.hline(1, WIDTH, 23, "▀", FRAME_DIM)
    c.centre(24, "Press a highlighted letter  ·  I explains how the door works", TEXT)
    check_free("ADM.SCR", c,
               [(5, y, 33) for y in range(1, 21)] +
               [(43, y, 36) for y in range(2, 20)] +
               [(52, 1, 18), (1, 22, 80)])
    return c


# ---------------------------------------------------------------------------
# INST.SCR: how the door works, shown until any key (or five idle minutes).

INSTRUCTIONS = [
    ("V", "View ads",
     ["Choose one category or all of them (C), only ads placed",
      "since a date (S) and a keyword (K), then press Enter. Type",
      "an ad's number to open it; C shows more ads, Q stops."]),
    ("P", "Place an ad",
     ["Pick a category and fill in the card: title, phone, extra,",
      "price and up to six lines. Enter on a blank line ends the",
      "text; then S ave, E dit or A bort."]),
    ("E", "Edit an ad", ["Lists your own ads in a category: open one and change it."]),
    ("D", "Delete an ad", ["Lists your own ads in a category: open one, answer Y."]),
    ("L", "Leave message",
     ["On an ad, L writes to its seller. An ad without a phone",
      "number asks you to reach the seller this way."]),
    ("M", "Messages",
     ["Stars around M: somebody wrote to you. A message is read,",
      "and removed, as soon as it is shown; L answers its sender."]),
]


def instructions_screen():
    c = Canvas()
    c.banner("ZOBEK CLASSIFIED ADS")
    c.centre(4, "How the door works", LABEL)
    y = 6
    for key, title, lines in INSTRUCTIONS:
        c.put(3, y, key, KEY)
        c.put(5, y, title, HEAD)
        for i, line in enumerate(lines):
            c.put(20, y + i, line, TEXT)
        y += len(lines)
    c.put(3, y, "R", KEY)
    c.put(5, y, "Redraw", HEAD)
    c.put(20, y, "Paints the screen again.", TEXT)
    c.put(48, y, "Q", KEY)
    c.put(50, y, "Quit", HEAD)
    c.put(56, y, "Back to the BBS.", TEXT)
    c.hline(3, 78, y + 1, "─", FRAME_DIM)
    c.put(3, y + 2, "Typing", HEAD)
    c.put(20, y + 2, "Backspace rubs out; words wrap to the next line.", TEXT)
    c.put(3, y + 3, "Time-out", HEAD)
    c.put(20, y + 3, "Three minutes without a key end the prompt you are at;", TEXT)
    c.put(20, y + 4, "at the main menu they return you to the BBS.", TEXT)
    if y + 4 > 22:
        sys.exit("INST.SCR: the text runs into the footer")
    c.hline(1, WIDTH, 23, "▄", FRAME_DIM)
    c.hline(1, WIDTH, 24, " ", BAR)
    c.centre(24, "Press any key to return to the main menu", BAR_TEXT)
    return c


# ---------------------------------------------------------------------------
# The ad cards. ADCRD.SCR (placing and editing) shows dots where the caller
# types; ADCRDV.SCR (viewing, deleting) leaves the fields blank, and the door
# adds the dots itself when the seller edits from the view.

CARD_BLANK = ([(8, 7, 33), (14, 10, 40), (43, 12, 10), (23, 14, 43), (20, 21, 35)])
CARD_DOTTED = ([(14, 11, 20), (43, 11, 14), (64, 11, 5), (15, 12, 10)] +
               [(8, y, 60) for y in range(15, 21)])


def card_frame(c, subtitle, hints):
    """The frame every card shares: banner, double box, a caption at the top
    right of the box and two lines of hints under it."""
    c.banner("ZOBEK CLASSIFIED ADS")
    c.box(1, 5, WIDTH, 22, FRAME, double=True)
    c.put(77 - len(subtitle), 7, subtitle, HEAD)
    c.hline(77 - len(subtitle), 76, 8, "─", FRAME)
    for y, text in enumerate(hints, start=23):
        c.centre(y, text, TEXT)


def finish_card(c, name, blank, dotted_places, dotted):
    """Dots where the caller types, on the cards he types into; on the
    viewing cards those places stay blank like the rest the door writes."""
    if dotted:
        for x, y, n in dotted_places:
            c.put(x, y, "." * n, DOTS)
        check_free(name, c, blank, dotted_places)
    else:
        check_free(name, c, blank + dotted_places)
    return c


def ad_card(dotted):
    c = Canvas()
    if dotted:
        card_frame(c, "Place or change your ad", [
            "Enter ends a field  ·  Backspace rubs out  ·  the title needs two letters",
            "Leave the phone empty and buyers reach you by message"])
    else:
        card_frame(c, "An ad on the board", [
            "Choose a letter of the prompt on the card",
            "Q takes you back to the list"])
    c.box(6, 6, 42, 8, FRAME_DIM)
    c.put(8, 6, " Category ", LABEL)
    c.put(6, 10, "Seller:", LABEL)
    c.put(6, 11, "Title :", LABEL)
    c.put(35, 11, "Phone :", LABEL)
    c.put(57, 11, "Extra:", LABEL)
    c.put(6, 12, "Price :", LABEL)
    c.put(14, 12, "$", "@X0C")
    c.put(35, 12, "Placed:", LABEL)
    c.divider(1, WIDTH, 13, "Description", FRAME, LABEL)
    for i in range(1, 7):
        c.put(4, 14 + i, f"{i}", "@X03")
    return finish_card(c, "ADCRD.SCR" if dotted else "ADCRDV.SCR", CARD_BLANK, CARD_DOTTED,
                       dotted)


# ---------------------------------------------------------------------------
# The message cards. ADCRDM.SCR (writing) has dots for the phone and the six
# lines; ADCRDVM.SCR (reading) leaves them blank, since the reader blanks
# the texts of one message before it shows the next.

MESSAGE_BLANK = ([(15, 7, 16), (18, 9, 40), (18, 10, 40), (18, 11, 20), (46, 11, 10),
                  (19, 12, 10), (16, 21, 46)])
MESSAGE_DOTTED = [(46, 12, 14)] + [(8, y, 60) for y in range(15, 21)]


def message_card(writing):
    c = Canvas()
    if writing:
        card_frame(c, "A message about an ad", [
            "Enter ends a field  ·  Backspace rubs out  ·  words wrap to the next line",
            "Your message waits for its reader's next call"])
    else:
        card_frame(c, "Messages for you", [
            "A message counts as read, and is removed, once it is on your screen",
            "L answers its sender  ·  C shows the next message  ·  Q returns to the menu"])
    c.box(13, 6, 32, 8, FRAME_DIM)
    c.put(10, 9, "From  :", LABEL)
    c.put(10, 10, "To    :", LABEL)
    c.put(10, 11, "Ad    :", LABEL)
    c.put(10, 12, "Price :", LABEL)
    c.put(18, 12, "$", "@X0C")
    c.put(39, 11, "Date :", LABEL)
    c.put(38, 12, "Phone :", LABEL)
    c.divider(1, WIDTH, 13, "Message" if not writing else "Your message", FRAME, LABEL)
    for i in range(1, 7):
        c.put(4, 14 + i, f"{i}", "@X03")
    return finish_card(c, "ADCRDM.SCR" if writing else "ADCRDVM.SCR", MESSAGE_BLANK,
                       MESSAGE_DOTTED, writing)


SCREENS = {
    "ADM.SCR": main_screen,
    "INST.SCR": instructions_screen,
    "ADCRD.SCR": lambda: ad_card(dotted=True),
    "ADCRDV.SCR": lambda: ad_card(dotted=False),
    "ADCRDM.SCR": lambda: message_card(writing=True),
    "ADCRDVM.SCR": lambda: message_card(writing=False),
}


def main():
    for name, draw in SCREENS.items():
        (SAMPLE / name).write_bytes(draw().encode())
        print(f"wrote {name}")


if __name__ == "__main__":
    main()
