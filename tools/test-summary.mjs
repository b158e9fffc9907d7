// Adds up the results of the suites of ./tolvar test and prints the closing line
// "N passed, N failed". Each folder given holds `exit-codes` (a line "<suite> <code>
// [<seconds>]" per suite) and each suite's results: <suite>.xml (CTest JUnit) or <suite>.json
// (Vitest). A suite that ended without results, or a folder without exit codes,
// counts as a failure.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

function junit(file) {
  const xml = readFileSync(file, 'utf8');
  const head = xml.match(/<testsuite\b[^>]*>/);
  if (!head) return null;
  const attr = (name) => Number((head[0].match(new RegExp(`\\b${name}="(\\d+)"`)) || [])[1] || 0);
  const failed = attr('failures') + attr('errors');
  return { passed: attr('tests') - failed - attr('skipped') - attr('disabled'), failed };
}

function vitest(file) {
  const report = JSON.parse(readFileSync(file, 'utf8'));
  // A file that fails to load has no tests but is a failure all the same.
  const brokenFiles = (report.testResults || []).filter((f) => f.status === 'failed' && f.assertionResults.length === 0).length;
  return { passed: report.numPassedTests, failed: report.numFailedTests + brokenFiles };
}

function counts(dir, suite) {
  const xml = join(dir, `${suite}.xml`);
  if (existsSync(xml)) return junit(xml);
  const json = join(dir, `${suite}.json`);
  if (existsSync(json)) return vitest(json);
  return null;
}

let passed = 0;
let failed = 0;
for (const dir of process.argv.slice(2)) {
  const codes = join(dir, 'exit-codes');
  if (!existsSync(codes)) {
    console.log(`${dir}: no results`);
    failed += 1;
    continue;
  }
  const exitCodes = readFileSync(codes, 'utf8').trim().split('\n').map((line) => line.split(' '));
  for (const [suite, code, seconds] of exitCodes) {
    const took = seconds === undefined ? '' : ` in ${seconds} s`;
    const found = counts(dir, suite);
    if (!found) {
      console.log(`${suite}: no results (exit code ${code})${took}`);
      failed += 1;
      continue;
    }
    // A runner that failed without a failing test (a crash, a timeout) still fails the run.
    const extra = Number(code) !== 0 && found.failed === 0 ? 1 : 0;
    console.log(`${suite}: ${found.passed} passed, ${found.failed + extra} failed${took}`);
    passed += found.passed;
    failed += found.failed + extra;
  }
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
