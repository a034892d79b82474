#!/usr/bin/env python3
"""clang-tidy over the sources a build compiles, with each source's findings kept by hash.

A source is checked again only when it, a header it includes (as ninja last recorded), the
compile command, .clang-tidy or clang-tidy itself changed; otherwise its findings come from the
cache. Prints every finding once (a header's finding is reported by each source that includes
it) and exits 0; the caller counts and judges them.

    run_tidy.py --build DIR [--jobs N] [--cache DIR] [PATH_PREFIX...]
"""

import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

FINDING = re.compile(r'^(/.*):[0-9]+:[0-9]+: (warning|error):')


def in_tree(finding):
    """The finding with its file named by its place in the tree: headers reached through the
    build's include roots (links) count under their own folder."""
    m = FINDING.match(finding)
    return os.path.realpath(m.group(1)) + finding[m.end(1):]


def object_of(command):
    """The object file a compile command writes (its -o argument)."""
    args = shlex.split(command)
    for i, a in enumerate(args[:-1]):
        if a == '-o':
            return args[i + 1]
    return None


def ninja_deps(build):
    """Object file (relative to the build) -> the files ninja last saw it include."""
    out = subprocess.run(['ninja', '-C', build, '-t', 'deps'], capture_output=True, text=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if line and not line.startswith(' '):
            current = line.split(':', 1)[0]
            deps[current] = []
        elif line.strip() and current is not None:
            deps[current].append(line.strip())
    return deps


class Hasher:
    """Hashes of file contents, each file read once; installed headers by size and time only."""

    def __init__(self):
        self.memo = {}

    def of(self, path):
        if path not in self.memo:
            try:
                if path.startswith('/usr/'):
                    st = os.stat(path)
                    self.memo[path] = f'{st.st_size}:{st.st_mtime_ns}'
                else:
                    with open(path, 'rb') as f:
                        self.memo[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.memo[path] = 'missing'
        return self.memo[path]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--build', required=True)
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    ap.add_argument('--cache', help='findings by hash; default BUILD/tidy-cache')
    ap.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument('paths', nargs='*', help='sources under these folders of the tree (default all)')
    args = ap.parse_args()

    build = os.path.abspath(args.build)
    root = os.path.abspath(args.root)
    cache = os.path.abspath(args.cache or os.path.join(build, 'tidy-cache'))
    os.makedirs(cache, exist_ok=True)
    with open(os.path.join(build, 'compile_commands.json')) as f:
        commands = json.load(f)
    prefixes = [os.path.join(root, p.rstrip('/')) for p in args.paths] or [root]

    def wanted(path):
        return any(path == p or path.startswith(p + '/') for p in prefixes)

    version = subprocess.run(['clang-tidy', '--version'], capture_output=True, text=True).stdout
    with open(os.path.join(root, '.clang-tidy'), 'rb') as f:
        config = f.read().decode()
    deps = ninja_deps(build)
    hasher = Hasher()

    jobs = []
    for entry in commands:
        src = os.path.abspath(os.path.join(entry['directory'], entry['file']))
        if not src.startswith(root + '/') or not wanted(src):
            continue
        command = entry.get('command') or shlex.join(entry.get('arguments', []))
        key = hashlib.sha256()
        for part in (version, config, command, src, hasher.of(src)):
            key.update(part.encode() + b'\0')
        for dep in deps.get(object_of(command) or '', []):
            key.update(dep.encode() + b'\0' + hasher.of(dep).encode() + b'\0')
        jobs.append((src, os.path.join(cache, key.hexdigest())))

    def check(job):
        src, cached = job
        if os.path.exists(cached):
            with open(cached) as f:
                return f.read(), True
        run = subprocess.run(['clang-tidy', '-p', build, '--quiet', '--extra-arg=-Wno-error', src],
                             capture_output=True, text=True)
        found = '\n'.join(in_tree(line) for line in run.stdout.splitlines() if FINDING.match(line))
        with open(cached + '.tmp', 'w') as f:
            f.write(found)
        os.replace(cached + '.tmp', cached)
        return found, False

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(check, jobs))
    if not args.paths:
        # A whole-tree run drops the findings of sources and headers as they no longer are.
        used = {os.path.basename(cached) for _, cached in jobs}
        for name in os.listdir(cache):
            if name not in used:
                os.remove(os.path.join(cache, name))
    findings = sorted({line for text, _ in results for line in text.splitlines() if line})
    for line in findings:
        print(line)
    hits = sum(1 for _, hit in results if hit)
    print(f'tidy: {len(jobs)} sources, {len(jobs) - hits} checked, {hits} from the cache', file=sys.stderr)
    return 0


if __name__ == '__main__':
    sys.exit(main())
