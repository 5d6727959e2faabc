"""Count the valid, invalid and malformed lines of text files with Dask.

The files are read with ``dask.bytes.read_bytes`` in blocks that end at a
line feed, one task a block, and each block is split and decided in C++ with
the GIL released, exactly as ``checkdigit-batch`` splits its input: a line
ends at LF, a CR right before it (or at the very end of a file) belongs to
the line end, and a file's last line counts without one.

As a program, it prints what ``checkdigit-batch --count -h`` prints::

    python3 -m ninecheck.dask FILE_OR_GLOB... [--scheduler ADDRESS] [--blocksize SIZE]

on a LocalCluster of two worker processes unless a scheduler's address is
given, with a progress bar on a terminal. Its exit status is that of the
batch tool: 0 when every line was valid, 1 when some was invalid, 2 when
some was malformed, 100 when a file or a pattern named none.
"""

from __future__ import annotations

import argparse
import contextlib
import sys
from collections.abc import Iterable
from typing import Optional, Union

import dask
from dask.bytes import read_bytes

from . import _ninecheck

__all__ = ["count", "main"]

NAMES = ("valid", "invalid", "malformed")
# The exit status when an input named no file, as checkdigit-batch has it.
EXIT_UNREADABLE_FILE = 100


def _sum(counts: list[tuple[int, int, int]]) -> tuple[int, int, int]:
    return tuple(sum(column) for column in zip((0, 0, 0), *counts))


def _count_block(block: bytes) -> tuple[int, int, int]:
    # A function of this module, so that the workers are sent its name.
    return _ninecheck.count_lines(block)


def _counted(paths, blocksize):
    """The delayed (valid, invalid, malformed) of the lines of the files:
    one task a block, and one that adds them up."""
    options = {} if blocksize is None else {"blocksize": blocksize}
    _, blocks = read_bytes(paths, delimiter=b"\n", sample=False, **options)
    return dask.delayed(_sum)([dask.delayed(_count_block, pure=True)(block)
                               for file_blocks in blocks for block in file_blocks])


def _named(counts) -> dict[str, int]:
    return dict(zip(NAMES, (int(number) for number in counts)))


def count(
    paths: Union[str, Iterable[str]],
    client=None,
    blocksize: Union[int, str, None] = None,
) -> dict[str, int]:
    """Return ``{"valid": N, "invalid": N, "malformed": N}`` over the lines of
    the files ``paths`` (a path, a glob, or a list of them).

    It runs on ``client``, a ``distributed.Client``, or on Dask's current
    scheduler when there is none; ``blocksize`` (bytes, or a size such as
    ``"64 MiB"``) is the size of a task's block, Dask's own by default.
    """
    total = _counted(paths, blocksize)
    return _named(client.compute(total).result() if client is not None else total.compute())


def _existing(patterns: list[str]) -> tuple[list[str], list[str]]:
    """The files the patterns name, and what is wrong with those that name
    none, as messages."""
    import fsspec

    files, complaints = [], []
    for pattern in patterns:
        named = [opened.path for opened in fsspec.open_files(pattern, mode="rb", expand=True)]
        filesystem = fsspec.core.url_to_fs(pattern)[0]
        if not named or not all(filesystem.exists(path) for path in named):
            complaints.append(f"{pattern}: No such file or directory")
        elif not all(filesystem.isfile(path) for path in named):
            complaints.append(f"{pattern}: Is a directory")
        else:
            files.extend(named)
    return files, complaints


def main(argv: Optional[list[str]] = None) -> int:
    parser = argparse.ArgumentParser(
        prog="python3 -m ninecheck.dask",
        description="Count the valid, invalid and malformed lines of text files on Dask.",
    )
    parser.add_argument("paths", nargs="+", metavar="FILE_OR_GLOB")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a running scheduler (default: two local worker processes)")
    parser.add_argument("--blocksize", metavar="SIZE",
                        help="the bytes of one task, such as 64MiB (default: Dask's)")
    arguments = parser.parse_args(argv)

    files, complaints = _existing(arguments.paths)
    for complaint in complaints:
        print(f"ninecheck.dask: {complaint}", file=sys.stderr)

    from distributed import Client, LocalCluster, progress

    with contextlib.ExitStack() as stack:
        if arguments.scheduler:
            client = stack.enter_context(Client(arguments.scheduler))
        else:
            # No dashboard, and the scheduler's own HTTP server on any free
            # port, so that clusters started side by side never collide.
            cluster = stack.enter_context(LocalCluster(
                n_workers=2, threads_per_worker=1, processes=True,
                dashboard_address=":0", scheduler_kwargs={"dashboard": False}))
            client = stack.enter_context(Client(cluster))
        counts = dict.fromkeys(NAMES, 0)
        if files:
            future = client.compute(_counted(files, arguments.blocksize))
            if sys.stdout.isatty():
                progress(future)
                print()
            counts = _named(future.result())
    for name in NAMES:
        print(name, counts[name])
    if complaints:
        return EXIT_UNREADABLE_FILE
    return 2 if counts["malformed"] else 1 if counts["invalid"] else 0


if __name__ == "__main__":
    sys.exit(main())
