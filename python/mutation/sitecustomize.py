"""mutmut in the processes that a test starts: the program run as
``python3 -m``, a script, a Dask or Spark worker.

mutmut tells the process which mutant is under test (or that it is mapping
each function to the tests that call it) by ``$MUTANT_UNDER_TEST``, which a
child inherits, and names a function by its module. A module run by
``python3 -m`` is ``__main__`` in that process, so its names are taken back
and forth here. While it maps, this writes the functions each child calls
into a file of the child's own in ``$NINECHECK_MUTMUT_CALLS``, which
``calls_in_children`` hands to mutmut: it sees only the calls in its own
process, and would take a function that only a child runs as one that no
test calls."""

import os

if os.environ.get("MUTANT_UNDER_TEST"):
    import atexit
    import sys

    import mutmut.mutation.trampoline as trampoline

    def _main_module():
        spec = getattr(sys.modules.get("__main__"), "__spec__", None)
        return spec.name if spec is not None else None

    _under_test = trampoline.get_mutant_under_test

    def _mutant_under_test():
        name, main = _under_test(), _main_module()
        if main and name.startswith(main + "."):
            return "__main__" + name[len(main):]
        return name

    trampoline.get_mutant_under_test = _mutant_under_test

    if os.environ["MUTANT_UNDER_TEST"] == "stats" and os.environ.get("NINECHECK_MUTMUT_CALLS"):
        _seen = set()
        _pending = []
        _writer = [os.getpid()]

        def _path():
            return os.path.join(os.environ["NINECHECK_MUTMUT_CALLS"], str(os.getpid()))

        def _write():
            if _pending:
                with open(_path(), "a", encoding="utf-8") as calls:
                    calls.write("".join(name + "\n" for name in _pending))
                _pending.clear()

        def _record(name, caller=None):
            if name.startswith("__main__."):
                name = _main_module() + name[len("__main__"):]
            # A process of multiprocessing's (a Dask worker) or a Spark
            # worker, forked by PySpark's daemon, ends with no exit
            # handlers, so its calls are written at once; and it outlives a
            # test, so a call is written again once the test that read the
            # file has removed it. Any other process writes at exit: a
            # write lets go of the GIL, and a test of threads would see it.
            processes = sys.modules.get("multiprocessing")
            at_once = "pyspark.worker" in sys.modules or (
                processes is not None and processes.parent_process() is not None)
            # A forked process (PySpark's daemon forks each worker) writes
            # its own calls to its own file, not those its parent had.
            if _writer[0] != os.getpid():
                _writer[0] = os.getpid()
                _seen.clear()
                _pending.clear()
            if at_once and not os.path.exists(_path()):
                _seen.clear()
            if name not in _seen:
                _seen.add(name)
                _pending.append(name)
                if at_once:
                    _write()

        trampoline.record_trampoline_hit = _record
        atexit.register(_write)
