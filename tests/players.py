"""Players of the game on a host's port, each answering its prompts as they
appear, as a person at a Big5 terminal would:

    python3 players.py play COUNT PORT GAME [COMMAND]
    python3 players.py burst COUNT PORT
    python3 players.py leave PORT
    python3 players.py reset PORT
    python3 players.py ssh GAME SSH_COMMAND...

play: COUNT players connect at once, each from a loopback address of its
own, and each plays a whole game: it lets the computer guess first, scores
each of its guesses truly against a number of its own, and gives up its own
guessing, until the computer has found the number (one of those its table
finds, so that its guesses are the same in every game). Each dialogue must
be GAME's (the build's own game, played here through pipes) for the same
answers, to the byte, but for the computer's own number. Once every game
has asked its first question, the rate they started at is printed, and
COMMAND, if given, is run while they all wait.
burst: COUNT connections within a second, from a few addresses, as one
player's script would make them; each waits for its first question or the
end of its connection, then goes.
leave: one player connects and goes at once. reset: one player waits for
the first question, then resets the connection.
ssh: one whole game as play's, through SSH_COMMAND, a client that gives the
game a terminal: the terminal's echo of each answer and its CRLF line ends
aside, the same dialogue as GAME's.
Only loopback addresses are used; every wait is bounded.
"""

import asyncio
import os
import re
import socket
import struct
import sys
import time

QUESTION = "先答? (y (yes) or n (no)) ".encode("big5")
SCORE_PROMPT = "，請輸入此答案的結果：".encode("big5")
PROMPT_END = b"0):"
NUMBER = re.compile(re.escape("答案= ".encode("big5")) + rb"[1-9]{3}")


def found_by_the_table():
    """The numbers the computer's table finds when scored truly, against
    which its guesses are the same in every game."""
    table = os.path.join(os.path.dirname(__file__), "guesses_by_number.txt")
    with open(table) as lines:
        rows = [line.split() for line in lines if not line.startswith("#")]
    return [row[0] for row in rows if len(row) > 1 and row[-1] == row[0]]


NUMBERS = found_by_the_table()
# Longer than any whole game takes here, even with hundreds at once.
PATIENCE = 120
# A burst comes from a few hosts, as from one player's script.
BURST_SOURCES = 4


def score(guess, number):
    a = sum(g == n for g, n in zip(guess, number))
    b = sum(g in number for g in guess) - a
    return f"{a}a{b}b\n".encode()


async def play_one(reader, writer, number, shown=b""):
    """Plays a whole game on the streams given, scoring the computer's guesses
    against number, from where shown, what it has shown so far, leaves it:
    all the bytes shown, and each answer with where in them it was typed."""
    answers = []
    while True:
        if shown.endswith(QUESTION):
            answers.append((len(shown), b"y\n"))
        elif shown.endswith(SCORE_PROMPT):
            guess = shown[-len(SCORE_PROMPT) - 3 : -len(SCORE_PROMPT)]
            answers.append((len(shown), score(guess.decode(), number)))
        elif shown.endswith(PROMPT_END):
            answers.append((len(shown), b"0\n"))
        if answers and answers[-1][0] == len(shown):
            writer.write(answers[-1][1])
            await writer.drain()
        chunk = await reader.read(4096)
        if not chunk:
            return shown, answers
        shown += chunk


def same_but_number(shown):
    return NUMBER.sub(b"N", shown)


async def reference(game, number):
    """GAME's own dialogue for the answers a player with number gives."""
    process = await asyncio.create_subprocess_exec(
        game, stdin=asyncio.subprocess.PIPE, stdout=asyncio.subprocess.PIPE
    )
    result = await play_one(process.stdout, process.stdin, number)
    await process.wait()
    return result


async def connect(port, source):
    return await asyncio.open_connection(
        "127.0.0.1", port, local_addr=(source, 0)
    )


def source(i):
    return f"127.1.{i // 200}.{i % 200 + 1}"


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


async def play(count, port, game, command=None):
    numbers = [NUMBERS[i % len(NUMBERS)] for i in range(count)]
    started = time.monotonic()
    streams = await asyncio.gather(
        *(connect(port, source(i)) for i in range(count))
    )

    async def first_question(reader):
        shown = b""
        while not shown.endswith(QUESTION):
            chunk = await reader.read(4096)
            if not chunk:
                break
            shown += chunk
        return shown

    firsts = await asyncio.wait_for(
        asyncio.gather(*(first_question(r) for r, _ in streams)), PATIENCE
    )
    seconds = time.monotonic() - started
    asked = sum(shown == QUESTION for shown in firsts)
    if asked != count:
        fail(f"{count - asked} of {count} players got no first question")
    print(f"{count} games started in {seconds:.2f} s: "
          f"{count / seconds:.0f} games a second")
    if command:
        shell = await asyncio.create_subprocess_shell(command)
        if await shell.wait() != 0:
            fail(f"{command} failed")

    async def whole(i):
        reader, writer = streams[i]
        result = await play_one(reader, writer, numbers[i], QUESTION)
        writer.close()
        return result

    games = await asyncio.wait_for(
        asyncio.gather(*(whole(i) for i in range(count))), PATIENCE
    )
    expected = {}
    for number in sorted(set(numbers)):
        expected[number] = await reference(game, number)
    wrong = [
        i for i, (shown, _) in enumerate(games)
        if same_but_number(shown) != same_but_number(expected[numbers[i]][0])
    ]
    if wrong:
        i = wrong[0]
        fail(f"{len(wrong)} of {count} dialogues differ from the game's; "
             f"the first, with {numbers[i]}:\n{games[i][0]!r}\n"
             f"the game's:\n{expected[numbers[i]][0]!r}")
    turns = sum(len(answers) for _, answers in games)
    print(f"{count} whole games played, {turns} answers in all, "
          "each dialogue the game's")


async def burst(count, port):
    started = time.monotonic()
    results = await asyncio.gather(
        *(connect(port, source(i % BURST_SOURCES)) for i in range(count)),
        return_exceptions=True,
    )
    seconds = time.monotonic() - started
    connected = [r for r in results if not isinstance(r, Exception)]
    print(f"{len(connected)} of {count} connected in {seconds:.2f} s, "
          f"from {BURST_SOURCES} addresses")
    if seconds >= 1:
        fail("the burst took a second or more")

    # Each waits for its question or its end, so that the burst is over
    # for the service manager too, however slowly it takes its backlog.
    async def first_bytes(reader):
        try:
            return await asyncio.wait_for(
                reader.readexactly(len(QUESTION)), PATIENCE
            )
        except asyncio.IncompleteReadError as ended:
            return ended.partial
        except (asyncio.TimeoutError, ConnectionError):
            return None

    shown = await asyncio.gather(*(first_bytes(r) for r, _ in connected))
    seconds = time.monotonic() - started
    for _, writer in connected:
        writer.close()
    print(f"{sum(s == QUESTION for s in shown)} got a game, "
          f"{sum(s == b'' for s in shown)} were turned away, "
          f"all within {seconds:.1f} s")
    if sum(s is None for s in shown):
        fail(f"{sum(s is None for s in shown)} got neither")


async def leave(port):
    _, writer = await connect(port, "127.0.0.1")
    writer.close()


async def reset(port):
    reader, writer = await connect(port, "127.0.0.1")
    shown = await asyncio.wait_for(reader.readexactly(len(QUESTION)), PATIENCE)
    if shown != QUESTION:
        fail(f"the first question was {shown!r}")
    connection = writer.get_extra_info("socket")
    connection.setsockopt(
        socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0)
    )
    writer.transport.abort()


async def ssh(game, command):
    process = await asyncio.create_subprocess_exec(
        *command, stdin=asyncio.subprocess.PIPE, stdout=asyncio.subprocess.PIPE
    )
    number = NUMBERS[0]
    shown, _ = await asyncio.wait_for(
        play_one(process.stdout, process.stdin, number), PATIENCE
    )
    status = await asyncio.wait_for(process.wait(), PATIENCE)
    if status != 0:
        fail(f"the client ended with status {status}")
    alone, answers = await reference(game, number)
    echoed = b""
    at = 0
    for where, answer in answers:
        echoed += alone[at:where] + answer
        at = where
    echoed += alone[at:]
    if same_but_number(shown.replace(b"\r\n", b"\n")) != same_but_number(echoed):
        fail(f"through the terminal:\n{shown!r}\nthe game's, echoed:\n{echoed!r}")
    print(f"a whole game through a terminal, {len(answers)} answers, "
          "its dialogue the game's")


def main(args):
    what = args[0] if args else ""
    if what == "play" and len(args) in (4, 5):
        asyncio.run(play(int(args[1]), int(args[2]), *args[3:]))
    elif what == "burst" and len(args) == 3:
        asyncio.run(burst(int(args[1]), int(args[2])))
    elif what == "leave" and len(args) == 2:
        asyncio.run(leave(int(args[1])))
    elif what == "reset" and len(args) == 2:
        asyncio.run(reset(int(args[1])))
    elif what == "ssh" and len(args) >= 3:
        asyncio.run(ssh(args[1], args[2:]))
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main(sys.argv[1:])
