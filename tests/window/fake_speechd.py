#!/usr/bin/env python3
"""A speech-dispatcher of a test's own: it answers SSIP on a unix socket as the real one does for what a
client of libspeechd asks (the client's name, its settings, SPEAK and its text, CANCEL, blocks, QUIT) and
writes each text it is given to speak, with the priority and language then set, as one record:
"PRIORITY LANGUAGE", the text's lines, and a line holding only "."; a CANCEL is the record "cancel".
Inside a block it refuses what the real one refuses (a priority, a CANCEL), and the block's texts keep
the priority set before it.
A test stops it answering as a hung server does with SIGSTOP (connections are still accepted, nothing is
answered), and kills it and starts it again on the same socket as a crashed and restarted one; the record
goes on in the same file.
Usage: fake_speechd.py SOCKET RECORD"""
import os
import socket
import sys
import threading

socket_path, record_path = sys.argv[1], sys.argv[2]
lock = threading.Lock()


def serve(connection):
    settings = {"priority": "text", "language": "en"}
    in_block = False
    stream = connection.makefile("rb")
    message_id = 0

    def answer(text):
        connection.sendall(text.encode() + b"\r\n")

    while True:
        line = stream.readline()
        if not line:
            return
        words = line.decode("utf-8", "replace").rstrip("\r\n").split(" ")
        command = words[0].upper()
        if command == "SPEAK":
            answer("230 OK RECEIVING DATA")
            text = []
            while True:
                data = stream.readline()
                if not data or data in (b".\r\n", b".\n"):
                    break
                data = data.decode("utf-8", "replace").rstrip("\r\n")
                text.append(data[1:] if data.startswith("..") else data)
            message_id += 1
            with lock, open(record_path, "a", encoding="utf-8") as record:
                record.write("%s %s\n%s\n.\n" % (settings["priority"], settings["language"], "\n".join(text)))
            answer("225-%d" % message_id)
            answer("225 OK MESSAGE QUEUED")
        elif command == "BLOCK" and len(words) >= 2:
            begin = words[1].upper() == "BEGIN"
            if begin == in_block:
                answer("330 ERR ALREADY INSIDE BLOCK" if in_block else "331 ERR ALREADY OUTSIDE BLOCK")
            else:
                in_block = begin
                answer("260 OK INSIDE BLOCK" if begin else "261 OK OUTSIDE BLOCK")
        elif in_block and not (command in ("SPEAK", "QUIT") or command == "SET" and len(words) >= 3 and
                               words[2].upper() not in ("PRIORITY", "CLIENT_NAME")):
            answer("332 ERR NOT ALLOWED INSIDE BLOCK")
        elif command == "SET" and len(words) >= 4:
            setting = words[2].upper()
            if setting == "PRIORITY":
                settings["priority"] = words[3].lower()
                answer("202 OK PRIORITY SET")
            elif setting == "LANGUAGE":
                settings["language"] = words[3]
                answer("201 OK LANGUAGE SET")
            elif setting == "CLIENT_NAME":
                answer("208 OK CLIENT NAME SET")
            else:
                answer("200 OK SET")
        elif command == "CANCEL":
            with lock, open(record_path, "a", encoding="utf-8") as record:
                record.write("cancel\n.\n")
            answer("213 OK CANCELED")
        elif command == "HISTORY":
            answer("245-1")
            answer("245 OK CLIENT ID SENT")
        elif command == "QUIT":
            answer("231 HAPPY HACKING")
            return
        else:
            answer("200 OK")


if os.path.exists(socket_path):
    os.unlink(socket_path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(socket_path)
server.listen(4)
open(record_path, "a").close()
while True:
    client, _ = server.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
