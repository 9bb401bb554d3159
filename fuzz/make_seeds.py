#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the hand-made seeds of fuzz/corpus/<target>/ (the sample files,
drop files as boards write them, telnet negotiations, placed ads, whole
sessions). Inputs the fuzzers found are kept beside them under names of
their own and are never touched here. Run it after changing a seed:

    python3 fuzz/make_seeds.py
"""
import io
import pathlib
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent
SAMPLE = ROOT.parent / "sample"
CORPUS = ROOT / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    (folder / name).write_bytes(data)


def sample(name):
    return (SAMPLE / name).read_bytes()


def crlf(*lines):
    return "".join(line + "\r\n" for line in lines)


# ---- records, as the door stores them ---------------------------------------

def field(text, width, pad=True):
    b = (text if isinstance(text, bytes) else text.encode("latin-1"))[:width]
    return bytes([width if pad else len(b)]) + b.ljust(width, b" " if pad else b"\0")


def ad(seller, date, title, phone="555-1234", extra="X1", price="100",
       lines=("Solid oak",), deleted=0):
    lines = list(lines) + [""] * (6 - len(lines))
    return (field(seller, 40) + field(date, 8, pad=False) + field(phone, 14) + field(extra, 5) +
            field(title, 20) + b"".join(field(l, 60) for l in lines) + field(price, 10) +
            bytes([deleted]))


def message(recipient, sender, date, title="OAK TABLE", lines=("Still for sale?",),
            deleted=0, record_no=0):
    lines = list(lines) + [""] * (6 - len(lines))
    return (field(recipient, 40) + field(sender, 40) + field(date, 8, pad=False) +
            field(title, 20) + field("100", 10) + field("555-9876", 14) +
            b"".join(field(l, 60) for l in lines) + bytes([deleted]) +
            record_no.to_bytes(4, "little"))


def name_entry(name, deleted=0):
    return field(name, 40) + bytes([deleted])


def caller(name, last_visit, searches=()):
    """A CALLERS.DAT record: the name, the last visit and up to five saved
    searches, each (category, since date, keyword)."""
    slots = b""
    for category, since, keyword in searches:
        slots += bytes([1, category]) + field(since, 8, pad=False) + field(keyword, 12)
    slots = slots.ljust(5 * 24, b"\0")
    return field(name, 40) + field(last_visit, 8, pad=False) + slots + b"\0"


assert len(ad("A", "20261221", "T")) == 470
assert len(caller("A", "20261221", [(1, "", "X")])) == 171
assert len(message("A", "B", "20261221")) == 509
assert len(name_entry("A")) == 42

TODAY = "20261221"
PLACED = ad("JOHN DOE", TODAY, "Oak table")
OTHER = ad("ANN LEE", "20261130", "Bike", phone="555-0000", extra="", price="40",
           lines=("Red, 21 gears", "Hardly used"))
OLD = ad("BOB RAY", "20250101", "Sofa", lines=("Old one",))
GONE = ad("ANN LEE", "20261201", "Lamp", deleted=1)
FOR_JOHN = message("JOHN DOE", "ANN LEE", TODAY)
READ = message("BOB RAY", "JOHN DOE", "20261101", deleted=1, record_no=3)


def pcboard_sys(name="JOHN DOE", graphics="Y", minutes=60, size=128, language="    "):
    b = bytearray(b" " * size)
    b[0:2] = b"-1"
    b[4:6] = b"-1"
    b[6:8] = b"-1"
    b[11:12] = graphics.encode()
    b[23:25] = (17).to_bytes(2, "little")
    b[84:84 + 25] = name.encode("latin-1").ljust(25, b" ")
    b[109:111] = minutes.to_bytes(2, "little", signed=True)
    b[111] = 1
    b[112:117] = b"00:00"
    if size >= 144:
        b[128:132] = language.encode().ljust(4, b" ")
    return bytes(b)


DOOR32_SYS = crlf("2", "5", "38400", "Demo BBS", "17", "JOHN DOE", "JOHNNY", "100", "60", "1",
                  "3")
DOOR32_LOCAL = "0\n0\n0\nDemo BBS\n1\nSysop\nSysop\n255\n1440\n1\n1\n"


def door_sys(name="JOHN DOE", alias="JOHNNY", graphics="GR"):
    lines = ["COM0:", "38400", "8", "1", "38400", "Y", "Y", "Y", "Y", name, "SPRINGFIELD",
             "555 555-1234", "555 555-1234", "SECRET", "100", "12", "12/20/26", "3600", "60",
             graphics, "24", "N", "1,2,3", "1", "12/31/99", "17", "Z", "0", "0", "0", "9999",
             "01/01/70", "C:\\BBS\\MAIN\\", "C:\\BBS\\GEN\\", "SYSOP", alias, "00:00", "Y", "Y",
             "Y", "7", "0", "12/20/26", "10:00", "09:00", "999", "0", "0", "0", "", "0", "0"]
    return crlf(*lines)


# ---- the door directory as the sample ships it ---------------------------------

def section(header, content):
    if isinstance(content, str):
        content = content.encode("latin-1")
    return b"~~~ " + header.encode("latin-1") + b"\n" + content + b"\n"


SAMPLE_FILES = b"".join(section(n, sample(n)) for n in
                        ["ZOBEK.CNF", "CATEGORY.DAT", "PEOPLE.FIL", "ADM.SCR", "INST.SCR",
                         "ADCRD.SCR", "ADCRDV.SCR", "ADCRDM.SCR", "ADCRDVM.SCR"])


def seeds_records():
    write("records", "placed-ad", PLACED)
    write("records", "ads", PLACED + OTHER + GONE)
    write("records", "messages", FOR_JOHN + READ)
    write("records", "names", name_entry("JOHN DOE") + name_entry("BOB RAY", 1))
    write("records", "torn-ad", PLACED + OTHER[:123])
    write("records", "callers", caller("JOHN DOE", "20261220", [(0, "", "BIKE"), (3, "20261201", "")]) +
          caller("Ann Lee", "20251101"))


def seeds_record_file():
    # size pick, length (2 bytes), the file, then operations (see the target)
    write("record_file", "ad-file-with-torn-tail",
          bytes([0x80, 0xe0, 0x01]) + (PLACED + OTHER[:10])[:0x1e0] +
          bytes([0, 1, 0x80, 4]) + PLACED + bytes([6, 1, 0, 0]) + OTHER + bytes([0, 2, 0x80, 5]))
    write("record_file", "small-records",
          bytes([3, 10, 0]) + b"AAAABBBBcc" + bytes([4]) + b"NEW!" + bytes([3, 0x81, 1]) +
          b"ZZZZ" + bytes([6, 0xff, 0x93, 2]) + b"XXXX" + bytes([5, 2, 0, 1, 0x80, 7]))
    write("record_file", "store-with-failing-write",
          bytes([0x81, 0xfd, 0x01]) + (FOR_JOHN[:0x1fd]) + bytes([6, 0x02, 0xb3, 0]) + FOR_JOHN)


def seeds_drop_files():
    write("pcboard_sys", "pcboard14", pcboard_sys())
    write("pcboard_sys", "pcboard15-language", pcboard_sys(size=144, language=".FRE"))
    name_nul = bytearray(pcboard_sys())
    name_nul[84:109] = b"ANN LEE\0" + b"garbage after nul!"[:17]
    write("pcboard_sys", "name-ended-by-nul", bytes(name_nul))
    write("pcboard_sys", "no-minutes-left", pcboard_sys(minutes=-5, graphics="N"))
    write("door32_sys", "telnet", DOOR32_SYS)
    write("door32_sys", "local-lf", DOOR32_LOCAL)
    write("door32_sys", "eof-marker", DOOR32_SYS + "\x1aJUNK")
    write("door32_sys", "escaped-name",
          crlf("2", "5", "38400", "Demo BBS", "17",
               "\x1b]0;OWNED\x07\x1b[5mJANE\x9b2J \x85ROE\x1b[0m", "JR", "100", "60", "1", "3"))
    write("door_sys", "gap-52-lines", door_sys())
    write("door_sys", "twenty-lines", crlf(*door_sys().split("\r\n")[:20]))
    write("door_sys", "no-ansi-no-alias", door_sys(alias="", graphics="NG"))
    auto = "drop_file_auto"
    write(auto, "door32-and-pcboard",
          section("node/DOOR32.SYS", DOOR32_SYS) + section("node/PCBOARD.SYS", pcboard_sys()))
    write(auto, "door-sys-lower-case", section("node/door.sys", door_sys()))
    write(auto, "pcboard-and-door-sys",
          section("node/PCBOARD.SYS", pcboard_sys(name="ANN LEE")) +
          section("node/DOOR.SYS", door_sys()))
    write(auto, "none", b"")
    write(auto, "handle", section("zobek.cfg", "caller = stdio\ncaller_name = handle") +
          section("node/Door32.Sys", DOOR32_SYS))


def seeds_text_files():
    write("kit_config", "sample-zobek.cfg", sample("zobek.cfg"))
    write("kit_config", "every-key",
          "caller = socket\nsocket = 5\ndrop_file = door32\ncaller_name = handle\n"
          "caller_charset = auto\nlocal_graphics = no\nkeyboard_timeout = 0\n# end\n")
    write("kit_config", "drop-file-given-instead", DOOR32_SYS)
    write("kit_config", "dates-and-order",
          "caller = stdio\r\nDate_Format = DMY\r\nlist_order = newest # lists\r\n")
    # ZOBEK.CNF, CATEGORY.DAT, PEOPLE.FIL: one byte first (chunk shift, failing read)
    write("zobek_cnf", "sample", b"\x00" + sample("ZOBEK.CNF"))
    write("zobek_cnf", "three-lines-lf", b"\x03ZOBEK\nMY BOARD\n\n")
    write("zobek_cnf", "long-name", b"\x05x\r\n" + b"B" * 300 + b"\r\n\r\n365000\r\n")
    write("zobek_cnf", "suspect-limit", b"\x01x\r\nB\r\n\r\n3-0 days\r\n")
    write("category_dat", "sample", b"\x00" + sample("CATEGORY.DAT"))
    write("category_dat", "suspect-limits",
          b"\x02" + b"01 6O,@X0BFOR SALE\r\n02 abc,@X0BWANTED\r\n03 -5,@X0EX\r\n04 1 5,@X0EY\r\n")
    write("category_dat", "odd-lines",
          b"\x02" + crlf("01 30,@X0EFURNITURE", "   02   7,  @X1F  BIKES, CARS  ",
                         "no comma here", "", "04 99999999999,@X0A" + "N" * 40).encode())
    write("people_fil", "janitor-on-line-two", b"\x01JOHN DOE\x00" + crlf("SYSOP", "john doe").encode())
    write("people_fil", "trailing-blank", b"\x00ANN LEE\x00" + crlf("ANN LEE ").encode())
    write("people_fil", "eleventh", b"\x04X\x00" + crlf(*["A"] * 10, "X").encode())


def seeds_streams():
    # split_input: a count of cuts, the gaps, then the stream
    cuts = bytes([3, 1, 2, 5])
    iac = "\xff"
    negotiation = (iac + "\xfd\x01" + iac + "\xfd\x03" + iac + "\xfb\x1f" + iac + "\xfa\x1f\x00\x50"
                   "\x00\x19" + iac + "\xf0" + iac + "\xfb\x18" + iac + "\xfc\x22" + "JOHN\r\x00" +
                   "Q\r\n" + iac + iac + "\x1b[A")
    write("telnet", "client-negotiation", cuts + negotiation.encode("latin-1"))
    write("telnet", "subnegotiation-without-se",
          cuts + (iac + "\xfa\x18\x00VT100" + iac + "\xfd\x00" + "P").encode("latin-1"))
    write("caller_charset", "accents",
          cuts + "Grüße, Søren – café ½ ░▒▓".encode("utf-8"))
    write("caller_charset", "broken-sequences", cuts + b"\xc3\x28a\xe2\x82b\xf0\x9f\x98\x80\xed\xa0\x80c")
    for n in ["ADM.SCR", "ADCRD.SCR", "INST.SCR"]:
        write("virtual_screen", "sample-" + n, bytes([7, 9, 30, 1, 63, 2, 40, 5]) + sample(n))
        write("colour_codes", "sample-" + n, bytes([5, 3, 60, 2, 7, 11]) + sample(n))
    write("virtual_screen", "sequences",
          cuts + b"\x1b[2J\x1b[1;33;44mHi\x1b[s\x1b[25;80HX\x1b[u\x1b[7mR\x1b[0m\x1b[?25l\t|\b\x1b[K")
    write("colour_codes", "memory", cuts + b"@X0EYellow@X00@X1Fblue@XFFback@x0fnot@X0Gnot@@X07")
    write("colour_codes", "sample-categories", bytes([2, 30, 40]) + sample("CATEGORY.DAT"))
    # caller_input and local_keys: key scripts (fuzz/key_script.h); the
    # caller's target also reads the same bytes as a split stream
    keys = (b"Oak\r\nT\x7f\x08" + bytes([0xF0, 3, 0x11, 0x1B, 0x15, 0x03]) + bytes([0xF1, 2]) +
            bytes([0xF7, 11, 39]) + b"\xf3X\r\x00Y\nZ\xffQ\r\xf4" + bytes([0xF5, 0]) + b"\n\xf6\xf2\x01")
    write("caller_input", "terminal-keys", keys)
    write("caller_input", "pasted-text", b"Solid oak, seats six.\r\nCall after 6pm.\r\n\xf8Q")
    write("caller_input", "raw-sequences-split", bytes([4, 2, 3, 1, 6]) + b"\x1b[A\x1bOB\x1b[3~\x1b[1;5C\x1b")
    # Left, Home, ESC [ 3 ~ (Delete) and End among typed letters
    write("caller_input", "editing-keys",
          b"Zrich" + bytes([0xF0, 0, 8, 0xF0, 0, 4]) + b"u" + bytes([0xF1, 0x06]) +
          bytes([0xF0, 1, 0x13, 0x3E]) + b"\x13\x04\x01\x05\x07\r")
    write("local_keys", "cursor-and-function-keys",
          b"ab" + bytes([0xF0, 0, 1, 0xF2, 0, 0xF1, 0x10, 0xF0, 2, 0x11, 0x15, 0x3e]) + b"\x7f\xe3\xf4")
    write("local_keys", "cut-short", b"Q" + bytes([0xF5, 4, 0xF6, 0xF3]))


def seeds_door():
    write("door", "silent-caller", b"")
    write("door", "sample-files-quit", SAMPLE_FILES + section("caller", "Q"))
    place = "P3\rOak table\r555-1234\rX1\r100\rSolid oak\r\rSQ"
    write("door", "place-an-ad", section("caller", place))
    write("door", "place-over-torn-tail",
          section("AD03.dat", PLACED + OTHER[:99]) + section("caller", place))
    view = "VC1\r\r1\rL555-9876\rStill for sale?\r\rSQQQ"
    write("door", "view-and-leave-a-message",
          section("AD01.dat", OTHER + PLACED + GONE) + section("caller", view))
    write("door", "read-messages",
          section("MESS.DAT", READ + FOR_JOHN) + section("MESSNAME.DAT", name_entry("JOHN DOE")) +
          section("DELTRK.DAT", bytes(22)) + section("caller", "MCL\rThanks\r\rSQQ"))
    write("door", "edit-and-delete-own-ads",
          section("AD03.dat", PLACED + OTHER + PLACED) +
          section("caller", "E3\r1\rx\r\r\r\r\rSSQD3\r2\rYQQ"))
    write("door", "janitor-deletes",
          section("PEOPLE.FIL", crlf("JOHN DOE")) + section("AD02.dat", OTHER + OLD) +
          section("caller", "YD2\r1\rYQQ"))
    write("door", "search-with-date-and-keyword",
          section("AD05.dat", OTHER + OLD + PLACED) +
          section("caller", "VC5\rD12/01/26\rKOAK\r\r1\rQQQ"))
    write("door", "notice-of-saved-searches",
          section("CALLERS.DAT", caller("JOHN DOE", "20261201", [(0, "", "OAK"), (3, "", "")])) +
          section("AD03.dat", ad("JOHN DOE", "20250101", "Old desk") + OTHER + PLACED) +
          section("caller", "1Q2QRD1\rVC3\r\rSQQ"))
    write("door", "door32-caller",
          section("zobek.cfg", "caller = stdio\ndrop_file = door32\ncaller_charset = utf8\n") +
          section("node/DOOR32.SYS", DOOR32_SYS) +
          section("caller", "P1\rKaffeetisch für 5 €\r\r\r\r\r\rSQ".encode("utf-8")))
    write("door", "pasted-ad-with-accents",
          section("zobek.cfg", "caller = stdio\ncaller_charset = utf8\n") +
          section("caller", ("P3\r`<Café Müller, Zürich\r\n555-1234\r\nX1\r\n£40\r\n"
                             "Fresh coffee and cake,\r\nAsk fr Hans\x1b[D\x1b[D\x1b[D\x1b[D"
                             "\x1b[D\x1b[Do\r\n\r\nS`>SQ").encode("utf-8")))
    write("door", "escape-from-the-empty-card", section("caller", "P3\rab\b\b`<\x1b`>`wQ"))
    write("door", "no-ansi-detected",
          section("node/PCBOARD.SYS", pcboard_sys(graphics="N")) +
          section("caller", "`<\x1b[12;40R`>Q"))
    write("door", "local-sysop", section("local", "P4\rDesk\r\r\r\r\r\rS`<\x1b[A`>Q"))
    write("door", "hang-up-while-typing", section("caller", "P3\rOak`h"))
    write("door", "read-only-ad-file",
          section("AD03.dat ro", PLACED) + section("caller", place))
    write("door", "failing-write",
          section("DELTRK.DAT", bytes(22)) + section("fault write 1 short", "") +
          section("caller", place))
    write("door", "failing-rename-of-flags",
          section("fault rename 1", "") + section("DELTRK.DAT", bytes(22)) +
          section("caller", "D3\r1\rYQ") + section("AD03.dat", PLACED))
    write("door", "missing-screen", section("!ADCRD.SCR", "") + section("caller", "Q"))
    write("door", "bad-category-lines",
          section("CATEGORY.DAT", crlf("01 30,@X0E", "no comma", "03 5,@XZZ\x1b[2JCRASH")) +
          section("caller", "V\r\rQ"))


def seeds_utility():
    flags = bytes([1] * 22)
    base = (section("AD01.dat", PLACED + OLD + GONE + OTHER) + section("AD02.dat", OTHER[:200]) +
            section("AD03.dat", GONE) + section("MESS.DAT", READ + FOR_JOHN + READ) +
            section("MESSNAME.DAT", name_entry("BOB RAY") + name_entry("GHOST")) +
            section("DELTRK.DAT", flags))
    write("utility", "every-pass", base)
    write("utility", "sample-files", SAMPLE_FILES + section("AD01.dat", PLACED + OLD))
    write("utility", "no-flags-file", section("AD01.dat", OLD + PLACED) + section("MESS.DAT", FOR_JOHN))
    write("utility", "nearly-full-disk", base + section("free 2000", ""))
    write("utility", "new-year", section("today 20270101", "") + base)
    for fault in ["write 2 short", "rename 1", "sync 3", "create 2", "read 4", "unlink 1"]:
        write("utility", "failing-" + fault.replace(" ", "-"), base + section("fault " + fault, ""))
    write("utility", "read-only-names", base + section("MESSNAME.DAT ro", name_entry("X")))
    write("utility", "on-a-terminal", section("terminal", "") + base)
    markup = ad("<b>ANN</b> & \"CO\"", TODAY, "<script>x</script>", phone="&#1;&amp",
                lines=("caf\x82 \x1b[2J @X1Fblue '1' < 2", "]]> -->"))
    web = (section("AD01.dat", PLACED + OTHER + GONE + markup) + section("AD04.dat", OLD + markup) +
           section("ZOBEK.CNF", crlf("ZOBEK", "<Board> & \x1b[5m", "", "30")))
    write("utility", "web-export", section("job web", "") + web)
    write("utility", "web-export-with-seller-and-phone", section("job web all", "") + web)
    write("utility", "report", section("job report", "") + base)
    write("utility", "report-json", section("job json", "") + web + section("MESS.DAT", FOR_JOHN))
    write("utility", "web-export-failing-folder", section("job web", "") + web +
          section("fault folder 2", ""))
    far = ad("ANN LEE@2:250/1", TODAY, "Tab\there\rand\nthere", price="5\t0",
             lines=("word\tword\nline", "zeppelin @X0Cred"))
    write("utility", "web-export-far-ad-and-tabs", section("job web all", "") + web +
          section("AD02.dat", far + far))
    write("web_text", "markup", b"<b>ANN</b> & \"CO\" 'x' \x82\xe9 \x1b[2J @X1Fblue @XZZ &amp; \x7f\x00")
    write("web_text", "placed-ad-title", b"Oak table, 6 chairs - $100")


def seeds_net():
    # A packet: the 58-byte type 2+ header, one packed message, the end.
    def le(n):
        return n.to_bytes(2, "little")
    header = bytearray(58)
    header[0:2] = le(1)
    header[2:4] = le(0)
    header[4:6] = le(2026)
    header[6:8] = le(11)
    header[8:10] = le(21)
    header[18:20] = le(2)
    header[20:22] = le(250)
    header[22:24] = le(250)
    header[26:34] = b"secret\0\0"
    header[34:36] = le(2)
    header[36:38] = le(2)
    header[40:42] = le(0x0100)
    header[44:46] = le(0x0001)
    header[46:48] = le(2)
    header[48:50] = le(2)
    text = (b"AREA:ZOBEK_ADS\r\x01MSGID: 2:250/0 0000abcd\r\x01ZOBEK: AD 2:250/0 0000abcd "
            b"20261221 FOR SALE - COMPUTERS\rCategory: FOR SALE - COMPUTERS\rPrice:    $100\r"
            b"Extra:    X1\rPhone:    555-1234\rPlaced:   12/21/2026\r\rSolid oak\r\r\r\r\r\r\r"
            b"--- ZOBEK\r * Origin: Demo BBS (2:250/0)\rSEEN-BY: 250/0 1\r\x01PATH: 250/0\r")
    message = (le(2) + le(0) + le(1) + le(250) + le(250) + le(0) + le(0) +
               b"21 Dec 26  09:30:00\0" + b"All\0" + b"JOHN DOE\0" + b"Oak table\0" + text + b"\0")
    write("net_packet", "one-ad", bytes(header) + message + le(0))
    write("net_packet", "cut-short", bytes(header) + message[:60])
    plain = bytearray(header)
    plain[44:46] = le(0)
    write("net_packet", "type-2-header", bytes(plain) + le(0))
    # ARCmail bundles: zips of packets as hubs send them, and the odd ones.
    def zipped(entries):
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in entries:
                z.writestr(zipfile.ZipInfo(name, date_time=(2026, 12, 21, 9, 30, 0)), data)
        return out.getvalue()
    packet = bytes(header) + message + le(0)
    write("net_bundle", "one-packet", zipped([("0000abcd.pkt", packet)]))
    write("net_bundle", "two-packets", zipped([("00000001.pkt", packet), ("00000002.pkt", packet)]))
    write("net_bundle", "with-folders",
          zipped([("../evil.pkt", packet), ("dir/inner.pkt", packet), ("dir/", b"")]))
    write("net_bundle", "not-a-zip", b"PK\x03\x04 but nothing more")
    write("net_note", "ad", b"Oak table\0" + text)
    write("net_note", "netmail", b"Re: Oak table\0\x01INTL 2:250/1 2:250/0\r\x01ZOBEK: MESSAGE 20261221\r"
          b"Price:    $100\rPhone:    555-9876\r\rStill for sale?\r\r\r\r\r\r")
    write("net_note", "withdraw", b"Oak table\0\x01ZOBEK: WITHDRAW 2:250/0 0000abcd\r"
          b"This ad has been withdrawn by its seller.\r")
    write("net_note", "ask", b"Every live ad, please\0AREA:ZOBEK_ADS\r\x01MSGID: 2:250/0 0000abce\r"
          b"\x01TZUTC: -0500\r\x01ZOBEK: ASK\r"
          b"This board asks every board of the area to send its live ads again.\r"
          b"--- ZOBEK\r * Origin: Demo BBS (2:250/0)\r")
    write("net_note", "own-ad-with-odd-lines",
          b"\x00Oak\ttable  \nFURNITURE\n$100\nX1\n\nSEEN-BY: 1/1\n---\n * Origin: x\n\x01PATH\n\n\n")


# ---- the web export's page ids (DIR.zobek-ids) ------------------------------

M64 = (1 << 64) - 1


def ids_check(data):
    """FNV-1a of the bytes with the splitmix64 finish."""
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & M64
    h = (h + 0x9e3779b97f4a7c15) & M64
    h = ((h ^ (h >> 30)) * 0xbf58476d1ce4e5b9) & M64
    h = ((h ^ (h >> 27)) * 0x94d049bb133111eb) & M64
    return h ^ (h >> 31)


def le64(v):
    return (v & M64).to_bytes(8, "little")


def ids_entry(uuid, record, seller, date, shown=True):
    e = uuid.encode() + le64(record) + bytes([1 if shown else 0])
    e += field(seller, 40, pad=False) + field(date, 8, pad=False)
    e += le64(0x1111 + record) + le64(0x2222 + record)
    e += b"".join((0x01020304 * (i + 1) & 0xFFFFFFFF).to_bytes(4, "little") for i in range(10))
    e += b"\0"
    assert len(e) == 152
    return e + le64(ids_check(e))


def ids_file(board, number, categories):
    """categories: {category: [entry, ...]}"""
    header = b"ZOBEKIDS" + (1).to_bytes(4, "little") + (160).to_bytes(4, "little")
    total = sum(len(v) for v in categories.values())
    header += le64(ids_check(board.encode())) + le64(number) + le64(total)
    first = 0
    for c in range(1, 21):
        n = len(categories.get(c, []))
        header += le64(first) + le64(n)
        first += n
    header += le64(ids_check(header))
    assert len(header) == 368
    return header + b"".join(e for c in range(1, 21) for e in categories.get(c, []))


def seeds_web_ids():
    board = "ZOBEK Fuzz BBS"
    write("web_ids", "two-categories", ids_file(board, 7, {
        1: [ids_entry("0f3c2a10-1b2c-8d3e-9f40-5a6b7c8d9e0f", 0, "JOHN DOE", "20261215"),
            ids_entry("1f3c2a10-1b2c-8d3e-9f40-5a6b7c8d9e0f", 3, "JOHN DOE", "20261215", False)],
        4: [ids_entry("2f3c2a10-1b2c-8d3e-9f40-5a6b7c8d9e0f", 0, "ANN@2:250/1", "20261201")]}))
    write("web_ids", "empty", ids_file(board, 1, {}))
    write("web_ids", "another-board", ids_file("OTHER BBS", 2, {
        1: [ids_entry("0f3c2a10-1b2c-8d3e-9f40-5a6b7c8d9e0f", 0, "JOHN DOE", "20261215")]}))
    write("web_ids", "a-path-for-an-id", ids_file(board, 3, {
        2: [ids_entry("../../../../etc/passwd-xxxxxxxxxxxxx", 0, "EVE", "20261215")]}))


def main():
    seeds_records()
    seeds_record_file()
    seeds_drop_files()
    seeds_text_files()
    seeds_streams()
    seeds_door()
    seeds_utility()
    seeds_net()
    seeds_web_ids()


if __name__ == "__main__":
    main()
