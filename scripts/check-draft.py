#!/usr/bin/env python3
"""Checks that a draft saved by a mail client holds exactly the expected attachments.

Usage: check-draft.py CLIENT DRAFT INDEX FILE [FILE ...]

DRAFT is an mbox folder (Thunderbird) with INDEX the message to read (0 for the first), or one
message file (Claws Mail, Sylpheed, Evolution) with INDEX 0. Every FILE must be attached once,
with its exact bytes, under its own file name. A name that is not UTF-8 is expected the way file
managers show it, each stray byte as U+FFFD, since the companion hands such a file over as a
link of that name.

The names are read the way CLIENT writes them, quirks included (CLIENT_QUIRKS below); a name
that matches only through a quirk is listed with it, so that the output says what the recipient
of the mail would see.
"""

import email
import email.header
import email.policy
import mailbox
import os
import re
import sys

CLIENT_QUIRKS = {
    # The header writer turns each run of blanks in a plain ASCII name into one blank; the
    # composer itself has the name right.
    "thunderbird": {"quoting": "standard", "folds_blanks": True},
    # Backslashes and double quotes inside the quotes are written as they are, not escaped.
    "claws-mail": {"quoting": "literal"},
    "sylpheed": {"quoting": "literal"},
    # GLib's display name, which it uses, marks a name holding U+FFFD as " (invalid encoding)".
    "evolution": {"quoting": "standard", "marks_replacements": True},
}


def read_message(path, index):
    with open(path, "rb") as draft:
        is_mbox = draft.read(5) == b"From "
    if not is_mbox:
        with open(path, "rb") as draft:
            return email.message_from_binary_file(draft, policy=email.policy.compat32)
    messages = mailbox.mbox(path, create=False)
    keys = list(messages.keys())
    if index >= len(keys):
        sys.exit(f"{path} holds {len(keys)} messages, not {index + 1}")
    return email.message_from_bytes(messages.get_bytes(keys[index]), policy=email.policy.compat32)


def decode_words(text):
    if "=?" not in text:
        return text
    return str(email.header.make_header(email.header.decode_header(text)))


def literal_filename(part):
    """The file name between the quotes as written, for clients that do not escape inside them."""
    for header in ("Content-Disposition", "Content-Type"):
        unfolded = re.sub(r"\r?\n(?=[ \t])", "", part.get(header, ""))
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


def written_forms(name, quirks):
    """The name as the client should write it, exact first, then through its quirks."""
    forms = [(name, "")]
    if quirks.get("folds_blanks") and "  " in name and name.isascii():
        forms.append((re.sub(" {2,}", " ", name), "written with its blanks folded"))
    if quirks.get("marks_replacements") and "\ufffd" in name:
        forms.append((name + " (invalid encoding)", "marked by GLib"))
    return forms


def main(argv):
    if len(argv) < 5 or argv[1] not in CLIENT_QUIRKS:
        sys.exit(__doc__)
    quirks = CLIENT_QUIRKS[argv[1]]
    found = attachments(read_message(argv[2], int(argv[3])), quirks["quoting"])
    failures = 0
    for path in argv[4:]:
        name = os.path.basename(os.fsencode(path)).decode("utf-8", errors="replace")
        with open(path, "rb") as expected:
            content = expected.read()
        for written, how in written_forms(name, quirks):
            matches = [body for (found_name, body) in found if found_name == written]
            if matches:
                break
        if len(matches) == 1 and matches[0] == content:
            print(f"  ok       {name}" + (f"   ({how}: {written})" if how else ""))
            found.remove((written, content))
            continue
        failures += 1
        reason = "missing" if not matches else "wrong bytes" if len(matches) == 1 else "repeated"
        print(f"  {reason:8} {name}")
    for name, _ in found:
        failures += 1
        print(f"  extra    {name!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
