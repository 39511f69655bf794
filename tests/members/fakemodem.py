#!/usr/bin/python3
"""A GSM modem on the far end of a pseudo-terminal, for the SMS tests.

usage: fakemodem.py DEVICE DIR [SOCAT_PID]

It answers AT commands in PDU mode as a modem does ("OK", the "> " prompt,
"+CMGS", "+CMGR"/"+CMGL" with PDUs, "ERROR", or silence) and records what it
receives in DIR/log.jsonl, one JSON object a line: {"cmd": "ate"} for a
command, {"pdu": HEX, "number": ..., "text": ..., "smsc": ...} for a message
sent, decoded by gammu. DIR/behaviour.json (optional) changes the answers:

  "replies":   {"at+cmgf=0": [reply, ...]}   one reply per arrival of the command
               (key "pdu" for a message); a reply is null (silence), "default",
               a text, or a list of texts written one after another
  "split":     {"at+cmgr": n}   the default reply goes in two writes, the
               first n characters (negative: all but the last -n) first
  "interject": {"at+cmgr": text}  written between the two writes of a split
  "store":     {index: pdu hex or {"number", "text", "smsc", "coding"}}

Files DIR/inject-*.json are picked up in name order and removed:
{"store": {...}, "write": [text, ...]} adds messages, then writes the texts.
DIR/ready appears once it listens. When the test ends without stopping it,
it ends itself and the socat it was given.
"""
import datetime
import glob
import json
import os
import select
import signal
import sys
import time

import gammu

device, folder = sys.argv[1], sys.argv[2]
socat_pid = int(sys.argv[3]) if len(sys.argv) > 3 else 0
behaviour = {}
path = os.path.join(folder, "behaviour.json")
if os.path.exists(path):
    with open(path, encoding="utf-8") as f:
        behaviour = json.load(f)
replies = {k: list(v) for k, v in behaviour.get("replies", {}).items()}
split = behaviour.get("split", {})
interject = behaviour.get("interject", {})
store = {}
PAUSE = 0.15  # between the writes of one reply


def deliver_pdu(m):
    """An SMS-DELIVER PDU (hex) made by gammu."""
    sms = {"Folder": 1, "Location": 0, "Memory": "SM", "State": "UnRead", "Class": -1,
           "InboxFolder": 1, "Number": m["number"], "Text": m["text"],
           "SMSC": {"Number": m.get("smsc", "+8613800100500"), "Location": 0},
           "Coding": m.get("coding", "Unicode_No_Compression"),
           "DateTime": datetime.datetime(2024, 3, 5, 10, 11, 12)}
    if m.get("udh"):
        # part 1 of 2 of a concatenated message
        sms["UDH"] = {"Type": "UserUDH", "Text": bytes.fromhex("050003070201")}
    pdu = bytearray(gammu.EncodePDU(sms, "Deliver"))
    first = pdu[0] + 1
    pdu[first] &= 0xFC  # message type SMS-DELIVER
    return pdu.hex().upper()


def add_store(items):
    for k, v in items.items():
        store[int(k)] = v if isinstance(v, str) else deliver_pdu(v)


add_store(behaviour.get("store", {}))
fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
log = open(os.path.join(folder, "log.jsonl"), "a", encoding="utf-8")


def record(obj):
    log.write(json.dumps(obj, ensure_ascii=False) + "\n")
    log.flush()


def write(text):
    os.write(fd, text.encode("latin-1"))


def default_reply(cmd):
    c = cmd.lower()
    if c.startswith("at+cmgs="):
        return "\r\n> "
    if c == "pdu":
        return "\r\n+CMGS: 7\r\n\r\nOK\r\n"
    if c.startswith("at+cmgr="):
        i = int(c.split("=")[1])
        if i not in store:
            return "\r\n+CMS ERROR: 321\r\n"
        pdu = store[i]
        return "\r\n+CMGR: 0,,%d\r\n%s\r\n\r\nOK\r\n" % (len(pdu) // 2 - 9, pdu)
    if c.startswith("at+cmgd="):
        store.pop(int(c.split("=")[1]), None)
        return "\r\nOK\r\n"
    if c.startswith("at+cmgl="):
        out = "\r\n"
        for i in sorted(store):
            out += "+CMGL: %d,0,,%d\r\n%s\r\n" % (i, len(store[i]) // 2 - 9, store[i])
        return out + "\r\nOK\r\n"
    if c.startswith("at"):
        return "\r\nOK\r\n"
    return "\r\nERROR\r\n"


def key_for(cmd, table):
    for k in sorted(table, key=len, reverse=True):
        if cmd.lower().startswith(k.lower()):
            return k
    return None


def answer(cmd):
    """Writes the reply to `cmd`; returns what was written."""
    k = key_for(cmd, replies)
    reply = "default"
    if k is not None and replies[k]:
        reply = replies[k].pop(0)
    if reply is None:
        return ""
    if reply == "default":
        text = default_reply(cmd)
        s = key_for(cmd, split)
        if s is not None:
            n = split[s] if split[s] >= 0 else len(text) + split[s]
            parts = [text[:n]]
            j = key_for(cmd, interject)
            if j is not None:
                parts.append(interject[j])
            parts.append(text[n:])
        else:
            parts = [text]
    else:
        parts = reply if isinstance(reply, list) else [reply]
    for i, p in enumerate(parts):
        if i:
            time.sleep(PAUSE)
        write(p)
    return "".join(parts)


def received_pdu(hexpdu):
    entry = {"pdu": hexpdu}
    try:
        d = gammu.DecodePDU(bytes.fromhex(hexpdu))
        entry.update(number=d["Number"], text=d["Text"], smsc=d["SMSC"]["Number"], coding=d["Coding"])
    except Exception as e:  # recorded; the test sees the failure
        entry["error"] = str(e)
    record(entry)


parent = os.getppid()
open(os.path.join(folder, "ready"), "w").close()
buf = b""
in_pdu = False
while True:
    if os.getppid() != parent:  # the test has gone: so do the modem and its socat
        if socat_pid:
            try:
                os.kill(socat_pid, signal.SIGTERM)
            except OSError:
                pass
        sys.exit(0)
    for name in sorted(glob.glob(os.path.join(folder, "inject-*.json"))):
        with open(name, encoding="utf-8") as f:
            inj = json.load(f)
        os.remove(name)
        add_store(inj.get("store", {}))
        for i, text in enumerate(inj.get("write", [])):
            if i:
                time.sleep(PAUSE)
            write(text)
    r, _, _ = select.select([fd], [], [], 0.05)
    if not r:
        continue
    try:
        data = os.read(fd, 4096)
    except OSError:
        time.sleep(0.05)
        continue
    buf += data
    while True:
        if in_pdu:
            end = buf.find(b"\x1a")
            if end < 0:
                break
            pdu = buf[:end].decode("latin-1").strip()
            buf = buf[end + 1:]
            in_pdu = False
            received_pdu(pdu)
            answer("pdu")
            continue
        end = buf.find(b"\r")
        if end < 0:
            break
        cmd = buf[:end].decode("latin-1").strip()
        buf = buf[end + 1:]
        if not cmd:
            continue
        record({"cmd": cmd})
        written = answer(cmd)
        in_pdu = cmd.lower().startswith("at+cmgs=") and ">" in written
