"""Counting files on a local Dask cluster of two worker processes, against
checkdigit-batch on the same files."""

import contextlib
import errno
import os
import pty
import random
import re
import signal
import subprocess
import sys
import threading
import time

import pytest
from distributed import Client, LocalCluster
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import ninecheck
import ninecheck.dask


def batch_program():
    """The project's checkdigit-batch, which CHECKDIGIT_BATCH names; away
    from the project's tree there is none, and the test is skipped."""
    if not os.environ.get("CHECKDIGIT_BATCH"):
        pytest.skip("CHECKDIGIT_BATCH is not set: it names the project's checkdigit-batch, "
                    "which these tests are held to")
    return os.environ["CHECKDIGIT_BATCH"]


def batch_counts(files):
    """What checkdigit-batch --count -h prints for the files, and its status."""
    batch = subprocess.run([batch_program(), "--count", "-h", *files],
                           capture_output=True, check=False)
    assert batch.returncode in (0, 1, 2), batch.stderr
    return batch.stdout.decode(), batch.returncode


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=":0", scheduler_kwargs={"dashboard": False}) as cluster, \
            Client(cluster) as client:
        yield client


@pytest.fixture(scope="module")
def files(tmp_path_factory):
    """Files of every kind of line, with every kind of ending."""
    folder = tmp_path_factory.mktemp("numbers")
    generator = random.Random(20261216)
    kinds = [
        lambda: b"%09d" % generator.randrange(10**9),
        lambda: b"  %09d \r" % generator.randrange(10**9),  # CR LF, spaces
        lambda: b"9%08d" % generator.randrange(5181000),  # around the block
        lambda: bytes(generator.choice(b"0123456789 +$x\t\r\xff\xc3") for _ in range(generator.randrange(12))),
    ]
    contents = {
        "lf.txt": b"\n".join(generator.choice(kinds)() for _ in range(30_000)) + b"\n",
        "crlf.txt": b"\r\n".join(b"%09d" % generator.randrange(10**9) for _ in range(20_000)) + b"\r\n",
        "no-final-lf.txt": b"\n".join(generator.choice(kinds)() for _ in range(10_000)) + b"\r",
        "empty.txt": b"",
        "not-utf8.txt": b"\xff23456788\n\xc3\xa9\n123456788\n\xed\xa0\x80\n",
    }
    paths = []
    for name, content in contents.items():
        path = folder / name
        path.write_bytes(content)
        paths.append(str(path))
    return paths


def as_lines(counts):
    return "".join(f"{name} {counts[name]}\n" for name in ninecheck.dask.NAMES)


def test_counts_equal_checkdigit_batch_across_block_boundaries(client, files):
    expected, _ = batch_counts(files)
    # Blocks of a few hundred bytes cut every file many times over.
    for blocksize in (257, 4096, None):
        assert as_lines(ninecheck.dask.count(files, client, blocksize=blocksize)) == expected
    for path in files:
        assert as_lines(ninecheck.dask.count(path, client, blocksize=1000)) == batch_counts([path])[0]


def test_a_glob_names_the_files(client, files):
    folder = os.path.dirname(files[0])
    assert as_lines(ninecheck.dask.count(os.path.join(folder, "*.txt"), client)) == batch_counts(files)[0]


def test_the_program_prints_what_checkdigit_batch_prints(files):
    expected, status = batch_counts(files)
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", *files, "--blocksize", "4KiB"],
                         capture_output=True, timeout=300, check=False)
    assert run.stdout.decode() == expected
    assert run.returncode == status


def test_the_program_reports_a_missing_file_an_empty_glob_or_a_directory(files, tmp_path):
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[-1],
                          str(tmp_path / "none.txt"), str(tmp_path / "*.none"), str(tmp_path)],
                         capture_output=True, timeout=300, check=False)
    assert run.returncode == 100
    assert run.stderr.decode().splitlines() == [
        f"ninecheck.dask: {tmp_path / 'none.txt'}: No such file or directory",
        f"ninecheck.dask: {tmp_path / '*.none'}: No such file or directory",
        f"ninecheck.dask: {tmp_path}: Is a directory",
    ]
    # As the batch tool tells them, in its name.
    batch = subprocess.run([batch_program(), "--count", "-h", str(tmp_path / "none.txt"),
                            str(tmp_path / "*.none"), str(tmp_path)], capture_output=True, check=False)
    assert batch.stderr.decode().replace("checkdigit-batch: ", "ninecheck.dask: ") == run.stderr.decode()
    assert run.stdout.decode() == batch_counts([files[-1]])[0]


def counted_in_ranges(path, blocksize):
    """The counts of a file's ranges, added up in this process."""
    totals = [ninecheck.dask._count_range(*task) for task in ninecheck.dask._ranges(path, blocksize)]
    return dict(zip(ninecheck.dask.NAMES, map(sum, zip((0, 0, 0), *totals))))


# Lines of every kind: valid, invalid, spaced, CR LF, a lone CR, long, not
# UTF-8, empty; the file's last line with or without its line end.
LINE = st.sampled_from([b"123456788", b"123456789", b" 905180000 ", b"12345678", b"",
                        b"123456788\r", b"\r", b"1234\r5678", b"\xff\xc3", b"0" * 40,
                        b"  +12345677\t"])


@settings(max_examples=60, deadline=None, suppress_health_check=[HealthCheck.function_scoped_fixture])
@given(lines=st.lists(LINE, max_size=12), ending=st.sampled_from([b"", b"\n", b"\r", b"\r\n"]))
def test_ranges_of_every_size_count_each_line_once(tmp_path, lines, ending):
    path = tmp_path / "numbers.txt"
    content = b"\n".join(lines) + ending if lines else ending
    path.write_bytes(content)
    expected = batch_counts([str(path)])[0]
    # Every block size from one byte to past the file's end: each range's
    # first and last line fall on every byte in turn.
    for blocksize in range(1, len(content) + 2):
        assert as_lines(counted_in_ranges(str(path), blocksize)) == expected, (content, blocksize)


def test_lines_longer_than_a_block_and_than_the_buffer(tmp_path):
    path = tmp_path / "long.txt"
    path.write_bytes(b" " * 300_000 + b"123456788\n" + b"9" * 200_000 + b"\r\n123456789")
    expected = batch_counts([str(path)])[0]
    for blocksize in (1, 7, 4096, 131_072, 299_999, 300_005, 10**6):
        assert as_lines(counted_in_ranges(str(path), blocksize)) == expected, blocksize


def test_a_file_whose_size_says_nothing_is_read_whole(client, tmp_path):
    # /proc reports a size of 0, and a pipe has none.
    status = subprocess.run([batch_program(), "--count", "-h", "/proc/self/status"],
                            capture_output=True, check=False)
    counts = ninecheck.dask.count("/proc/self/status", client)
    assert counts["malformed"] > 0 and as_lines(counts) == status.stdout.decode()
    fifo = tmp_path / "pipe"
    os.mkfifo(fifo)
    writer = threading.Thread(target=lambda: fifo.write_bytes(b"123456788\n123456789\n \n"))
    writer.start()
    assert ninecheck.dask.count(str(fifo), client) == {"valid": 1, "invalid": 1, "malformed": 1}
    writer.join()


def test_a_file_that_changes_size_is_an_error_naming_it(tmp_path):
    path = tmp_path / "growing.txt"
    path.write_bytes(b"123456788\n" * 100)
    tasks = ninecheck.dask._ranges(str(path), 300)
    with open(path, "ab") as appended:
        appended.write(b"123456789\n")
    for task in (tasks[0], tasks[-1]):
        with pytest.raises(OSError, match=f"{path}: the file changed while it was counted"):
            ninecheck.dask._count_range(*task)


def test_a_range_of_a_file_that_cannot_be_read_is_an_error_naming_it(tmp_path):
    missing = tmp_path / "missing.txt"
    with pytest.raises(FileNotFoundError, match=str(missing)):
        ninecheck.dask._count_range(str(missing), 0, 10, None)


def refusal(blocksize):
    return f"invalid block size {blocksize!r}: give a number of bytes, 1 or more, such as 64MiB"


@pytest.mark.parametrize("blocksize", [0, -1, "0 B", "-1", "many", 1.5])
def test_a_block_size_below_one_byte_is_refused(client, files, blocksize):
    # Dask's own words for a size that is no size.
    with pytest.raises(ValueError, match=None if blocksize == "many" else f"^{re.escape(refusal(blocksize))}$"):
        ninecheck.dask.count(files, client, blocksize=blocksize)
    if isinstance(blocksize, float):
        return  # on the command line, "1.5" is one byte
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[0], f"--blocksize={blocksize}"],
                         capture_output=True, timeout=60, check=False)
    assert run.returncode == 3 and run.stdout == b""
    assert len(run.stderr.decode().splitlines()) == 1, run.stderr
    if blocksize != "many":
        assert run.stderr.decode() == f"python3 -m ninecheck.dask: {refusal(str(blocksize))}\n"


def test_no_files_count_nothing_and_a_block_may_be_one_byte(client, files):
    assert ninecheck.dask.count([], client) == {"valid": 0, "invalid": 0, "malformed": 0}
    assert as_lines(ninecheck.dask.count(files[-1], client, blocksize=1)) == batch_counts(files[-1:])[0]


def test_the_program_counts_an_empty_file_as_valid(files, capsys):
    empty = next(path for path in files if path.endswith("empty.txt"))
    assert ninecheck.dask.main([empty]) == 0
    assert capsys.readouterr().out == "valid 0\ninvalid 0\nmalformed 0\n"


def test_the_program_tells_its_usage_on_help_and_takes_h_as_the_batch_tool(files, capsys, monkeypatch):
    monkeypatch.setenv("COLUMNS", "80")
    with pytest.raises(SystemExit) as done:
        ninecheck.dask.main(["--help"])
    assert done.value.code == 0
    assert capsys.readouterr().out == """\
usage: python3 -m ninecheck.dask [-h] [--help] [--scheduler ADDRESS]
                                 [--blocksize SIZE]
                                 FILE_OR_GLOB [FILE_OR_GLOB ...]

Count the valid, invalid and malformed lines of text files on Dask.

positional arguments:
  FILE_OR_GLOB

options:
  -h, --no-filename    as checkdigit-batch -h: the counts of all the files
                       together, the only counts it prints
  --help               show this help and exit
  --scheduler ADDRESS  a running scheduler (default: two local worker
                       processes)
  --blocksize SIZE     the most bytes of one task, such as 64MiB (default:
                       64MiB)
"""
    # The batch tool's command line, word for word.
    expected, status = batch_counts(files[-2:])
    assert ninecheck.dask.main(["-h", *files[-2:]]) == status
    assert capsys.readouterr().out == expected


@pytest.mark.parametrize("error, told", [
    (FileNotFoundError(errno.ENOENT, "No such file or directory", "a.txt"), "a.txt: No such file or directory"),
    (OSError("the worker was lost"), "the worker was lost"),
])
def test_an_error_is_told_by_its_file_when_it_has_one(error, told):
    assert ninecheck.dask._message(error) == told


def test_a_usage_error_is_status_3_not_a_count(files):
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", "--no-such-option", files[0]],
                         capture_output=True, timeout=60, check=False)
    assert run.returncode == 3 and len(run.stderr.decode().splitlines()) == 1, run.stderr


def test_a_failed_write_is_101_and_a_reader_gone_no_error(files):
    expected, status = batch_counts(files[:1])
    with open("/dev/full", "wb") as full:
        run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[0]], stdout=full,
                             stderr=subprocess.PIPE, timeout=300, check=False)
    assert run.returncode == 101
    assert run.stderr.decode() == "ninecheck.dask: write error: No space left on device\n"
    # A reader that never reads, with SIGPIPE ignored as the test runner
    # may have it: the run ends quietly, with the status of its counts.
    reader = subprocess.Popen(["true"], stdin=subprocess.PIPE)
    reader.wait()
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[0]], stdout=reader.stdin,
                         stderr=subprocess.PIPE, timeout=300, check=False,
                         preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
    reader.stdin.close()
    assert (run.returncode, run.stderr) == (status, b"")


@pytest.mark.parametrize("arguments", [[], ["--help"]])
def test_a_closed_output_is_a_failed_write_for_the_counts_and_the_help(files, arguments):
    # Closed (>&-), standard output is no stream to Python at all.
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[0], *arguments],
                         stderr=subprocess.PIPE, timeout=300, check=False, preexec_fn=lambda: os.close(1))
    assert (run.returncode, run.stderr.decode()) == (101, "ninecheck.dask: write error: Bad file descriptor\n")
    with open("/dev/full", "wb") as full:
        run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[0], *arguments], stdout=full,
                             stderr=subprocess.PIPE, timeout=300, check=False)
    assert (run.returncode, run.stderr.decode()) == (101, "ninecheck.dask: write error: No space left on device\n")


def test_a_scheduler_that_cannot_be_reached_is_one_line_and_its_own_status(files):
    environment = dict(os.environ, DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT="1s")
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[0], "--scheduler", "tcp://127.0.0.1:1"],
                         capture_output=True, timeout=300, check=False, env=environment)
    assert run.returncode == 102 and run.stdout == b""
    lines = run.stderr.decode().splitlines()
    assert len(lines) == 1 and lines[0].startswith(
        "ninecheck.dask: cannot reach the scheduler at tcp://127.0.0.1:1: "), run.stderr


def test_count_runs_on_the_current_scheduler_and_raises_for_a_file_it_cannot_read(files, tmp_path):
    assert as_lines(ninecheck.dask.count(files[:1])) == batch_counts(files[:1])[0]
    with pytest.raises(FileNotFoundError, match="none.txt") as missing:
        ninecheck.dask.count([files[0], str(tmp_path / "none.txt")])
    assert missing.value.errno == errno.ENOENT
    with pytest.raises(IsADirectoryError) as folder:
        ninecheck.dask.count(tmp_path)
    assert (folder.value.errno, folder.value.filename) == (errno.EISDIR, str(tmp_path))
    with pytest.raises(FileNotFoundError) as unmatched:
        ninecheck.dask.count(str(tmp_path / "*.none"))
    assert (unmatched.value.errno, unmatched.value.filename) == (errno.ENOENT, str(tmp_path / "*.none"))


@pytest.mark.parametrize("arguments, status, message", [
    # Nothing that can be read: no cluster is started.
    (["{missing}"], 100, "ninecheck.dask: {missing}: No such file or directory"),
    # A file whose reading fails on the worker.
    (["/proc/self/mem"], 100, "ninecheck.dask: /proc/self/mem: Input/output error"),
    (["{file}", "--scheduler", "bogus::address"], 3, "python3 -m ninecheck.dask: invalid scheduler address"),
])
def test_the_program_reports_what_it_could_not_count(files, tmp_path, arguments, status, message):
    names = {"missing": str(tmp_path / "none.txt"), "file": files[0]}
    command = [sys.executable, "-m", "ninecheck.dask", *(argument.format(**names) for argument in arguments)]
    run = subprocess.run(command, capture_output=True, timeout=300, check=False)
    assert run.returncode == status, run.stderr
    # No counts, which would read as those of an empty file.
    assert run.stdout == b""
    # One line, as checkdigit-batch tells it: no worker's warning before it.
    lines = run.stderr.decode().splitlines()
    assert len(lines) == 1 and lines[0].startswith(message.format(**names)), run.stderr


def test_the_program_shows_its_progress_on_a_terminal(files):
    expected, status = batch_counts(files[:1])
    controller, terminal = pty.openpty()
    run = subprocess.Popen([sys.executable, "-m", "ninecheck.dask", files[0]], stdout=terminal,
                           stderr=subprocess.DEVNULL)
    os.close(terminal)
    shown = b""
    with contextlib.suppress(OSError):  # the terminal is gone once the program is
        while chunk := os.read(controller, 65536):
            shown += chunk
    os.close(controller)
    assert run.wait(timeout=300) == status
    # The progress bar, full at the end, then the counts, with the
    # terminal's line ends.
    text = shown.decode().replace("\r\n", "\n")
    assert text.endswith(expected)
    assert re.search(r"\[#+\] \| 100% Completed \|", text[:-len(expected)]), text


def test_a_worker_lost_in_the_middle_leaves_the_counts_right(tmp_path):
    paths = []
    for index in range(4):
        path = tmp_path / f"numbers-{index}.txt"
        path.write_bytes(b"123456788\n123456789\n  12\r\n" * 200_000)
        paths.append(str(path))
    expected, _ = batch_counts(paths)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=":0", scheduler_kwargs={"dashboard": False}) as cluster, \
            Client(cluster) as client:
        future = client.compute(ninecheck.dask._total(ninecheck.dask._tasks(paths, 16 * 1024)[0]))
        # Once some of the many ranges are counted, one worker's process is
        # killed; the ranges it held are counted again elsewhere.
        deadline = time.monotonic() + 60
        while not any(client.has_what().values()) and time.monotonic() < deadline:
            time.sleep(0.01)
        assert not future.done()
        victim = next(iter(client.run(os.getpid).values()))
        os.kill(victim, signal.SIGKILL)
        assert as_lines(ninecheck.dask._named(future.result(timeout=120))) == expected


def test_the_dask_accessor_answers_as_the_pandas_one_across_partitions():
    import dask.dataframe as dd
    import pandas as pd

    from shared_cases import shared_cases

    numbers, heads = shared_cases()
    values = [argument for argument, _, _, _ in numbers] + [head for head, _, _ in heads] + [None, "123456788"]
    series = pd.Series(values, name="number", dtype=object)
    column = dd.from_pandas(series.to_frame(), npartitions=4)["number"]
    for answer in ("decide", "is_valid", "explain", "sentence", "compact", "complete"):
        made = getattr(column.ninecheck, answer)()
        pd.testing.assert_series_equal(made.compute(), getattr(series.ninecheck, answer)(), obj=answer)
        assert made.dtype == getattr(series.ninecheck, answer)().dtype, answer
