#!/usr/bin/env python3
"""Names an X display on which no server runs, and keeps it so while this process lives.

It takes, for one display number, what an X server itself takes: the display's abstract socket,
bound without listening (a client is refused there, and a server that finds it taken moves on to
another number or does without it), and the display's lock file (a server started on that
number refuses to run). The kernel and the file system confirm both at once, so the number was
free and stays without a server. It looks above the numbers an X server started with -displayfd
tries, so that it keeps nobody's server from starting. Prints the name (":N") once it holds
both, then keeps them until it is stopped or the process that started it ends."""

import os
import signal
import socket
import sys
import time

# An X server started with -displayfd tries the numbers from 0 while 6000 + N is a TCP port.
FIRST = 65536 - 6000


def hold(number):
    """The bound socket, or None when the number is taken."""
    if os.path.exists(f"/tmp/.X11-unix/X{number}"):
        return None
    holder = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        holder.bind(f"\0/tmp/.X11-unix/X{number}")
    except OSError:
        holder.close()
        return None
    try:
        lock = os.open(f"/tmp/.X{number}-lock", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
    except OSError:
        holder.close()
        return None
    os.write(lock, b"%10d\n" % os.getpid())
    os.close(lock)
    return holder


def main():
    for number in range(FIRST, FIRST + 10000):
        holder = hold(number)
        if holder is not None:
            break
    else:
        print("hold_dead_display: every display number tried is taken", file=sys.stderr)
        return 1
    lock_path = f"/tmp/.X{number}-lock"
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(0))
    starter = os.getppid()
    try:
        print(f":{number}", flush=True)
        # A starter that is killed outright cannot stop this process; it is left an orphan then.
        while os.getppid() == starter:
            time.sleep(0.2)
    finally:
        os.unlink(lock_path)
        holder.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
