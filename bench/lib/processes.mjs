// What the benchmarks read about a running program from /proc: the process and the
// helper processes it started, their processor time and their memory (PSS).
import { closeSync, openSync, readFileSync, readSync, readdirSync } from 'node:fs';

// The process and everything it started (WebKit's web and network processes).
export function familyOf(pid) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {}
  }
  const family = new Set([pid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const [child, parent] of parents) {
      if (family.has(parent) && !family.has(child)) {
        family.add(child);
        grew = true;
      }
    }
  }
  return [...family];
}

// PSS in MiB over the process tree; `byProcess` gets each process's share by its name,
// split into anonymous memory, mapped files (libraries, fonts: shared with every other
// process that maps them, so this part shrinks when more programs run) and shared memory.
export function pssMiB(pid, byProcess) {
  let kib = 0;
  for (const p of familyOf(pid)) {
    try {
      const rollup = readFileSync(`/proc/${p}/smaps_rollup`, 'utf8');
      const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
      const pss = field('Pss');
      if (!rollup.match(/^Pss:/m)) continue;
      kib += pss;
      if (byProcess) {
        const name = readFileSync(`/proc/${p}/comm`, 'utf8').trim();
        const share = (byProcess[name] ??= { pss: 0, anon: 0, file: 0, shmem: 0, rss: 0 });
        share.pss += pss / 1024;
        share.anon += field('Pss_Anon') / 1024;
        share.file += field('Pss_File') / 1024;
        share.shmem += field('Pss_Shmem') / 1024;
        share.rss += field('Rss') / 1024;
      }
    } catch {}
  }
  return kib / 1024;
}

// Calls `onFrame` with the frame number of each resident page of the process's mapped
// files and shared memory (from /proc/<pid>/pagemap, which gives frame numbers to root
// only: false without them); returns the PSS in KiB of its anonymous mappings.
export function walkMappedFrames(pid, onFrame) {
  const page = 4096;
  const buffer = Buffer.alloc(8 * 4096);
  let smaps, fd;
  try {
    smaps = readFileSync(`/proc/${pid}/smaps`, 'utf8');
    fd = openSync(`/proc/${pid}/pagemap`, 'r');
  } catch {
    return 0;
  }
  let anonKib = 0;
  try {
    for (const block of smaps.split(/^(?=[0-9a-f]+-[0-9a-f]+ )/m)) {
      const head = block.match(/^([0-9a-f]+)-([0-9a-f]+) \S+ \S+ \S+ (\d+)\s*(.*)$/m);
      if (!head || Number(block.match(/^Rss:\s+(\d+) kB/m)?.[1] ?? 0) === 0) continue;
      if (Number(head[3]) === 0 && !head[4].startsWith('/')) {
        anonKib += Number(block.match(/^Pss:\s+(\d+) kB/m)?.[1] ?? 0);
        continue;
      }
      const end = parseInt(head[2], 16) / page;
      for (let at = parseInt(head[1], 16) / page; at < end; at += 4096) {
        const read = readSync(fd, buffer, 0, Math.min(4096, end - at) * 8, at * 8);
        for (let i = 0; i < read / 8; i++) {
          const entry = buffer.readBigUInt64LE(i * 8);
          if (!(entry >> 63n)) continue;
          const frame = entry & ((1n << 55n) - 1n);
          if (frame === 0n) return false;
          onFrame(frame);
        }
      }
    }
  } finally {
    closeSync(fd);
  }
  return anonKib;
}

// PSS of the process tree as if no other WebKit program or X server ran: each page of a
// mapped file is shared among the processes that map it, less those of the processes
// `otherWebKitProcesses` names (other windows under test share WebKit's and the GL
// driver's pages and lower the figure by tens of MiB). null without frame numbers.
export function quietPssMiB(family, ownServer) {
  const own = new Map();
  let anonKib = 0;
  for (const p of family) {
    const kib = walkMappedFrames(p, (frame) => own.set(frame, (own.get(frame) ?? 0) + 1));
    if (kib === false) return null;
    anonKib += kib;
  }
  const others = new Map();
  for (const p of otherWebKitProcesses(family, ownServer)) {
    walkMappedFrames(p, (frame) => {
      if (own.has(frame)) others.set(frame, (others.get(frame) ?? 0) + 1);
    });
  }
  const counts = openSync('/proc/kpagecount', 'r');
  const entry = Buffer.alloc(8);
  let pages = 0;
  try {
    for (const [frame, mine] of own) {
      readSync(counts, entry, 0, 8, Number(frame) * 8);
      const all = Number(entry.readBigUInt64LE(0));
      pages += mine / Math.max(mine, all - (others.get(frame) ?? 0));
    }
  } finally {
    closeSync(counts);
  }
  return (anonKib + pages * 4) / 1024;
}

// Processes outside `family` (and the bench's own X server) that map WebKit's library or
// the software GL driver's LLVM: each takes a share of those pages, so the window's PSS
// is lower while other WebKit programs or X servers run.
export function otherWebKitProcesses(family, ownServer) {
  const own = new Set([...family, ownServer]);
  const others = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name) || own.has(Number(name))) continue;
    try {
      if (/libwebkit2gtk|libLLVM/.test(readFileSync(`/proc/${name}/maps`, 'utf8'))) others.push(Number(name));
    } catch {}
  }
  return others;
}

// Processor time in seconds (user and system) of the processes `pids`, with that of their
// children that have ended and been waited for.
export function cpuSeconds(pids) {
  const tick = 100; // USER_HZ on Linux
  let ticks = 0;
  for (const p of pids) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // utime, stime, cutime, cstime: fields 14 to 17 of stat, 12 to 15 after the name.
      ticks += Number(fields[11]) + Number(fields[12]) + Number(fields[13]) + Number(fields[14]);
    } catch {}
  }
  return ticks / tick;
}

// Waits until the processes of `pid`'s family have spent no processor time for a whole
// second (a window that has finished drawing); false when they are still busy after
// `ceilingMs`.
export async function settled(pid, ceilingMs = 120_000) {
  const until = Date.now() + ceilingMs;
  let last = cpuSeconds(familyOf(pid));
  for (;;) {
    await new Promise((r) => setTimeout(r, 1000));
    const now = cpuSeconds(familyOf(pid));
    if (now - last < 0.02) return true;
    if (Date.now() > until) return false;
    last = now;
  }
}

// The system's load averages over 1, 5 and 15 minutes, as /proc/loadavg writes them.
export function loadAverage() {
  return readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
}
