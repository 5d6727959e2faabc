"""Counting files on a local Dask cluster of two worker processes, against
checkdigit-batch on the same files."""

import os
import random
import subprocess
import sys

import pytest
from distributed import Client, LocalCluster

import ninecheck
import ninecheck.dask


def batch_counts(files):
    """What checkdigit-batch --count -h prints for the files, and its status."""
    batch = subprocess.run([os.environ["CHECKDIGIT_BATCH"], "--count", "-h", *files],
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


def test_the_program_reports_a_missing_file_or_an_empty_glob(files, tmp_path):
    run = subprocess.run([sys.executable, "-m", "ninecheck.dask", files[-1],
                          str(tmp_path / "none.txt"), str(tmp_path / "*.none")],
                         capture_output=True, timeout=300, check=False)
    assert run.returncode == 100
    assert run.stderr.decode().splitlines() == [
        f"ninecheck.dask: {tmp_path / 'none.txt'}: No such file or directory",
        f"ninecheck.dask: {tmp_path / '*.none'}: No such file or directory",
    ]
    assert run.stdout.decode() == batch_counts([files[-1]])[0]
