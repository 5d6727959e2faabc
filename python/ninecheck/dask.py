"""Count the valid, invalid and malformed lines of text files with Dask.

A task is a byte range of a file: its path, offset and length. The worker
reads that range itself, in C++, into a buffer it reuses, with the GIL
released, and only three counts go back through the scheduler. A line
belongs to the range in which it starts, so the ranges of a file count each
of its lines once, split and decided exactly as ``checkdigit-batch`` splits
its input: a line ends at LF, a CR right before it (or at the very end of a
file) belongs to the line end, and a file's last line counts without one. A
file whose size says nothing of its bytes (a pipe, or a file of ``/proc``)
is read whole by one task. The workers open the paths themselves, so a
cluster on other machines needs the files where it can see them.

Importing it also gives a Dask DataFrame's Series the accessor of pandas'
``s.ninecheck``, each partition answered by the pandas accessor::

    >>> import dask.dataframe as dd, pandas as pd
    >>> import ninecheck.dask
    >>> ddf = dd.from_pandas(pd.DataFrame({"number": ["123456788", "123456789", None, "1234"]}), npartitions=2)
    >>> ddf["number"].ninecheck.decide().compute().tolist()
    [0, 1, <NA>, 2]
    >>> ddf["number"].ninecheck.sentence().compute().tolist()[1]
    'The check digit is 9 and 8 was expected.'

As a program, it prints what ``checkdigit-batch --count -h`` prints (and
takes ``-h``, which changes nothing, as that command line has it)::

    python3 -m ninecheck.dask FILE_OR_GLOB... [-h] [--scheduler ADDRESS] [--blocksize SIZE]

on a LocalCluster of two worker processes unless a scheduler's address is
given, with a progress bar on a terminal. Its exit status is that of the
batch tool: 0 when every line was valid, 1 when some was invalid, 2 when
some was malformed, 3 for a usage error, 100 when a file could not be read
(or a pattern named none), 101 when the counts could not be written; a
reader that has gone (``| head``) is no error. It exits with 102 when the
scheduler it is given cannot be reached, with one line that says so.
"""

from __future__ import annotations

import argparse
import contextlib
import errno
import glob
import logging
import os
import stat
import sys
from collections.abc import Iterable
from typing import Optional, Union

try:
    import dask
    import dask.dataframe
    import pandas as pd
    from dask.utils import parse_bytes
except ImportError as missing:
    raise ImportError(f"ninecheck.dask needs Dask and pandas ({missing}): pip install 'ninecheck[dask]'") from missing

import ninecheck.pandas  # noqa: F401  (the pandas accessor, which each partition takes)

from . import _ninecheck

__all__ = ["DaskNinecheckAccessor", "count", "main"]

NAMES = _ninecheck.RESULT_NAMES
# The exit statuses of checkdigit-batch for a usage error and for a file that
# could not be read.
EXIT_USAGE = _ninecheck.EXIT_USAGE
EXIT_UNREADABLE_FILE = _ninecheck.EXIT_UNREADABLE_FILE
# ... and for an output that could not be written.
EXIT_WRITE_FAILED = _ninecheck.EXIT_WRITE_FAILED
# The program's own: the scheduler it was given could not be reached.
EXIT_NO_SCHEDULER = 102
# The bytes of one task unless told otherwise.
DEFAULT_BLOCKSIZE = 64 * 2**20


@dask.dataframe.extensions.register_series_accessor("ninecheck")
class DaskNinecheckAccessor:
    """``ddf[column].ninecheck``: the pandas accessor's answers, a partition
    at a time, as lazy Dask Series of the same types."""

    def __init__(self, series) -> None:
        self._series = series

    def _each_partition(self, answer: str, dtype):
        meta = pd.Series(pd.array([], dtype=dtype), name=self._series.name)
        # equivalent mutants: without the meta, Dask works the same type out
        # from a partition of its own making.
        return self._series.map_partitions(lambda part: getattr(part.ninecheck, answer)(), meta=meta)

    def decide(self):
        """The code of each value, as nullable Int8."""
        return self._each_partition("decide", "Int8")

    def is_valid(self):
        """Whether each value is valid, as nullable boolean."""
        return self._each_partition("is_valid", "boolean")

    def explain(self):
        """The explanation of each value, a dict, or None where it is missing."""
        return self._each_partition("explain", object)

    def sentence(self):
        """The library's sentence of each value, or None where it is missing."""
        return self._each_partition("sentence", object)

    def compact(self):
        """Each value without its leading and trailing spaces."""
        return self._each_partition("compact", object)

    def complete(self):
        """Each head completed into a valid number, or None."""
        return self._each_partition("complete", object)


def _sum(counts: list[tuple[int, int, int]]) -> tuple[int, int, int]:
    return tuple(sum(column) for column in zip((0, 0, 0), *counts))


def _count_range(path: str, offset: int, length: int, size: Optional[int]) -> tuple[int, int, int]:
    # A function of this module, so that the workers are sent its name.
    return _ninecheck.count_range(path, offset, length, size)


def _block_bytes(blocksize: Union[int, str, None]) -> int:
    """The block size in bytes; ValueError unless it is a whole number of
    bytes, 1 or more."""
    if blocksize is None:
        return DEFAULT_BLOCKSIZE
    size = parse_bytes(blocksize) if isinstance(blocksize, str) else blocksize
    if isinstance(size, bool) or not isinstance(size, int) or size < 1:
        raise ValueError(f"invalid block size {blocksize!r}: give a number of bytes, 1 or more, such as 64MiB")
    return size


def _files(pattern) -> list[str]:
    """The files that a path or a glob names; FileNotFoundError for one that
    names none."""
    pattern = os.fspath(pattern)
    # equivalent mutants: a name that is no pattern globs to itself, where
    # it is a file.
    named = sorted(glob.glob(pattern)) if glob.has_magic(pattern) else [pattern]
    if not named:
        raise FileNotFoundError(errno.ENOENT, os.strerror(errno.ENOENT), pattern)
    return named


def _ranges(path: str, blocksize: int) -> list[tuple[str, int, int, Optional[int]]]:
    """The tasks of one file: its byte ranges, or the whole file as a stream
    when its size cannot be split."""
    status = os.stat(path)
    if stat.S_ISDIR(status.st_mode):
        raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR), path)
    size = status.st_size
    if not stat.S_ISREG(status.st_mode) or size == 0:
        # equivalent mutants: a file of no size is read whole, from its
        # start, whatever the range.
        return [(path, 0, 0, None)]
    # equivalent mutants: a range past the file's end is read to its end.
    return [(path, offset, min(blocksize, size - offset), size) for offset in range(0, size, blocksize)]


def _tasks(paths, blocksize: int):
    """The tasks of every file that the paths and globs name (a path, a glob,
    or a list of them), as checkdigit-batch reads what it can: and the
    OSError of each file that cannot be read and each pattern that names
    none."""
    tasks, errors = [], []
    for pattern in [paths] if isinstance(paths, (str, os.PathLike)) else paths:
        try:
            files = _files(pattern)
        except OSError as error:
            errors.append(error)
            continue
        for path in files:
            try:
                tasks.extend(_ranges(path, blocksize))
            except OSError as error:
                errors.append(error)
    return tasks, errors


def _total(tasks):
    """The delayed (valid, invalid, malformed) of the tasks' lines: one task a
    range, and one that adds them up."""
    # equivalent mutants: a pure task is named by its range, and a range
    # named twice is counted once and added twice.
    return dask.delayed(_sum)([dask.delayed(_count_range, pure=False)(*task) for task in tasks])


def _message(error: OSError) -> str:
    """What went wrong, as checkdigit-batch says it: the file, then why."""
    return f"{error.filename}: {error.strerror}" if error.filename else str(error)


def _named(counts) -> dict[str, int]:
    return dict(zip(NAMES, map(int, counts)))


def count(
    paths: Union[str, Iterable[str]],
    client=None,
    blocksize: Union[int, str, None] = None,
) -> dict[str, int]:
    """Return ``{"valid": N, "invalid": N, "malformed": N}`` over the lines of
    the files ``paths`` (a path, a glob, or a list of them).

    It runs on ``client``, a ``distributed.Client``, or on Dask's current
    scheduler when there is none; ``blocksize`` (bytes, or a size such as
    ``"64 MiB"``) is the most one task reads, 64 MiB by default. Raises
    ``ValueError`` for a block size below one byte, and ``OSError`` naming
    the file for one that cannot be read, names none, or changes size while
    it is counted.
    """
    tasks, errors = _tasks(paths, _block_bytes(blocksize))
    if errors:
        raise errors[0]
    total = _total(tasks)
    # equivalent mutants: the current scheduler counts the same.
    return _named(client.compute(total).result() if client is not None else total.compute())


class _Parser(argparse.ArgumentParser):
    """Usage errors as checkdigit-batch gives them: one line, status 3; and
    the help written as the counts are (``_put``)."""

    def error(self, message):
        self.exit(EXIT_USAGE, f"{self.prog}: {message}\n")

    def print_help(self, file=None):
        status = _put(self.format_help())
        if status is not None:
            self.exit(status)


def _put(text: str) -> Optional[int]:
    """Writes ``text`` to standard output, flushed: None once it is written,
    or once the reader has gone, which is no error; else, having said why,
    the status of an output that could not be written."""
    if sys.stdout is None:
        # Standard output is closed (>&-), which Python gives no stream.
        return _write_failed(os.strerror(errno.EBADF))
    try:
        sys.stdout.write(text)
        sys.stdout.flush()
    except BrokenPipeError:
        _drop_stdout()
    except OSError as error:
        _drop_stdout()
        return _write_failed(error.strerror)
    return None


def _write_failed(why: str) -> int:
    """Says why standard output could not be written, and gives the status
    of that."""
    print(f"ninecheck.dask: write error: {why}", file=sys.stderr)
    return EXIT_WRITE_FAILED


def main(argv: Optional[list[str]] = None) -> int:
    # -h is checkdigit-batch's: no file names, the counts of all the files
    # together, which is what this program prints; --help is the help.
    parser = _Parser(
        prog="python3 -m ninecheck.dask",
        description="Count the valid, invalid and malformed lines of text files on Dask.",
        add_help=False,  # equivalent mutants: None is as false as False to argparse.
    )
    parser.add_argument("paths", nargs="+", metavar="FILE_OR_GLOB")
    parser.add_argument("-h", "--no-filename", action="store_true",
                        help="as checkdigit-batch -h: the counts of all the files together, the only counts it prints")
    parser.add_argument("--help", action="help", help="show this help and exit")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a running scheduler (default: two local worker processes)")
    parser.add_argument("--blocksize", metavar="SIZE",
                        help="the most bytes of one task, such as 64MiB (default: 64MiB)")
    arguments = parser.parse_args(argv)
    try:
        blocksize = _block_bytes(arguments.blocksize)
    except ValueError as error:
        parser.error(str(error))

    tasks, errors = _tasks(arguments.paths, blocksize)
    for error in errors:
        print(f"ninecheck.dask: {_message(error)}", file=sys.stderr)

    from distributed import Client, LocalCluster, progress

    # equivalent mutants: these are read only when there are no tasks, and
    # then there are errors and no counts are printed.
    counts = dict.fromkeys(NAMES, 0)
    with contextlib.ExitStack() as stack:
        if tasks:
            if arguments.scheduler:
                try:
                    client = stack.enter_context(Client(arguments.scheduler))
                except (OSError, TimeoutError) as error:
                    print(f"ninecheck.dask: cannot reach the scheduler at {arguments.scheduler}: {error}",
                          file=sys.stderr)
                    return EXIT_NO_SCHEDULER
                except ValueError as error:
                    parser.error(f"invalid scheduler address {arguments.scheduler!r}: {error}")
            else:
                # No dashboard, and the scheduler's own HTTP server on any free
                # port, so that clusters started side by side never collide;
                # a file that fails on a worker is told in one line, as
                # below, without the worker's own warning before it, and a
                # worker that outlives the scheduler as the cluster closes
                # (a loaded machine's race) logs none of its errors.
                cluster = stack.enter_context(LocalCluster(
                    # equivalent mutants: the cluster's size and kind change
                    # only speed.
                    n_workers=2, threads_per_worker=1, processes=True, silence_logs=logging.CRITICAL,
                    # equivalent mutants: the ports and servers a cluster
                    # takes are its own, and tell in no count.
                    dashboard_address=":0", scheduler_kwargs={"dashboard": False}))
                client = stack.enter_context(Client(cluster))
            future = client.compute(_total(tasks))
            if sys.stdout is not None and sys.stdout.isatty():
                # equivalent mutants: a bar of nothing is full at once; only
                # its pace is lost.
                progress(future)
                print()
            try:
                counts = _named(future.result())
            except OSError as error:
                print(f"ninecheck.dask: {_message(error)}", file=sys.stderr)
                return EXIT_UNREADABLE_FILE
    # The worst result of the lines, as checkdigit-batch exits.
    status = EXIT_UNREADABLE_FILE if errors else max(
        (code for code, name in enumerate(NAMES) if counts[name]), default=0)
    # As checkdigit-batch, no counts when no file could be read: they would
    # read as an empty file.
    written = _put("".join(f"{name} {counts[name]}\n" for name in NAMES)) if tasks else None
    return status if written is None else written


def _drop_stdout() -> None:
    """Sends what is left of standard output nowhere, so that Python's own
    flush at exit fails no second time."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, sys.stdout.fileno())
    os.close(devnull)


if __name__ == "__main__":
    sys.exit(main())
