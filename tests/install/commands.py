"""What the install tests share: running a command and failing with its output."""
import subprocess


def run(cmd, check=True, **kw):
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=240, **kw)
    if check and done.returncode != 0:
        raise AssertionError(f"{cmd} exited {done.returncode}\n{done.stdout}\n{done.stderr}")
    return done
