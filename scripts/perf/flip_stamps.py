"""Reads the file bench/flip_stamps.c writes: its meta lines (name value)
and, per flip, the monotonic time and the process's CPU time in ns."""


def read_stamps(path):
    meta, mono, cpu = {}, [], []
    for line in open(path):
        parts = line.split()
        if not parts:
            continue
        if parts[0][0].isdigit():
            mono.append(int(parts[0]))
            cpu.append(int(parts[1]))
        else:
            meta[parts[0]] = float(parts[1])
    return meta, mono, cpu


def first_flip_after(meta, mono, wall_ns):
    """The index of the first flip at or after the wall-clock time wall_ns."""
    first_wall = meta["first_flip_wall_ns"]
    return next(k for k, t in enumerate(mono) if first_wall + (t - mono[0]) >= wall_ns)
