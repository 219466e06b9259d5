#!/usr/bin/env python3
"""Checks that a draft saved by a mail client holds exactly the expected attachments.

Usage: check-draft.py DRAFT INDEX QUOTING FILE [FILE ...]

DRAFT is an mbox folder (Thunderbird) with INDEX the message to read (0 for the first), or one
message file of an MH folder (Claws Mail, Sylpheed) with INDEX 0. Every FILE must be attached
once, with its exact bytes, under its own file name; a name that is not UTF-8 is expected as file
managers show it, each stray byte as U+FFFD.

QUOTING says how the client writes a file name inside double quotes: "standard" as MIME defines
it (a backslash escapes the next character), or "literal" for Claws Mail and Sylpheed, which
write backslashes and double quotes in a name as they are. Names in RFC 2231 or RFC 2047 form
are decoded either way. "standard-folding" is "standard" for Thunderbird, whose header writer
turns a run of blanks in a plain ASCII name into one blank (its composer has the name right); a
name that matches only that way is listed as such.
"""

import email
import email.header
import email.policy
import mailbox
import os
import re
import sys


def read_message(path, index):
    if index > 0 or open(path, "rb").read(5) == b"From ":
        messages = mailbox.mbox(path, create=False)
        keys = list(messages.keys())
        if index >= len(keys):
            sys.exit(f"{path} holds {len(keys)} messages, not {index + 1}")
        return email.message_from_bytes(messages.get_bytes(keys[index]), policy=email.policy.compat32)
    with open(path, "rb") as draft:
        return email.message_from_binary_file(draft, policy=email.policy.compat32)


def decode_words(text):
    if "=?" not in text:
        return text
    return str(email.header.make_header(email.header.decode_header(text)))


def literal_filename(part):
    """The file name between the quotes as written, for clients that do not escape inside them."""
    for header in ("Content-Disposition", "Content-Type"):
        raw = part.get(header, "")
        unfolded = re.sub(r"\r?\n(?=[ \t])", "", raw)
        match = re.search(r';\s*(?:file)?name="(.*)"\s*$', unfolded, re.S)
        if match:
            return decode_words(match.group(1))
    return None


def filename(part, quoting):
    if quoting == "literal":
        name = literal_filename(part)
        if name is not None:
            return name
    name = part.get_filename()
    return decode_words(name) if name is not None else None


def attachments(message, quoting):
    found = []
    for part in message.walk():
        if part.is_multipart():
            continue
        name = filename(part, quoting)
        if name is not None:
            found.append((name, part.get_payload(decode=True) or b""))
    return found


def main(argv):
    if len(argv) < 5 or argv[3] not in ("standard", "standard-folding", "literal"):
        sys.exit(__doc__)
    quoting = argv[3].removesuffix("-folding")
    message = read_message(argv[1], int(argv[2]))
    found = attachments(message, quoting)
    failures = 0
    for path in argv[4:]:
        raw_name = os.path.basename(os.fsencode(path))
        name = raw_name.decode("utf-8", errors="replace")
        with open(path, "rb") as expected:
            content = expected.read()
        written = name
        if argv[3].endswith("-folding") and not any(n == name for (n, _) in found):
            written = re.sub(r" {2,}", " ", name)
        matches = [body for (found_name, body) in found if found_name == written]
        if len(matches) == 1 and matches[0] == content:
            note = "" if written == name else "   (written with its blanks folded)"
            print(f"  ok       {name}{note}")
            found.remove((written, content))
            continue
        failures += 1
        reason = "missing" if not matches else "wrong bytes" if len(matches) == 1 else "repeated"
        print(f"  {reason:8} {name}")
    for (name, _) in found:
        failures += 1
        print(f"  extra    {name!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
