// Adds up the results of every suite of ./tolvar test and prints the closing line
// "N passed, N failed". A suite that ended without a result file counts as a failure.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
const exitCodes = Object.fromEntries(
  readFileSync(join(dir, 'exit-codes'), 'utf8').trim().split('\n').map((line) => line.split(' ')),
);

function ctest() {
  const file = join(dir, 'ctest.xml');
  if (!existsSync(file)) return null;
  const xml = readFileSync(file, 'utf8');
  const head = xml.match(/<testsuite\b[^>]*>/);
  if (!head) return null;
  const attr = (name) => Number((head[0].match(new RegExp(`\\b${name}="(\\d+)"`)) || [])[1] || 0);
  const failed = attr('failures') + attr('errors');
  return { passed: attr('tests') - failed - attr('skipped') - attr('disabled'), failed };
}

function vitest(name) {
  const file = join(dir, `${name}.json`);
  if (!existsSync(file)) return null;
  const report = JSON.parse(readFileSync(file, 'utf8'));
  // A file that fails to load has no tests but is a failure all the same.
  const brokenFiles = (report.testResults || []).filter((f) => f.status === 'failed' && f.assertionResults.length === 0).length;
  return { passed: report.numPassedTests, failed: report.numFailedTests + brokenFiles };
}

let passed = 0;
let failed = 0;
for (const [suite, code] of Object.entries(exitCodes)) {
  const counts = suite === 'ctest' ? ctest() : vitest(suite);
  if (!counts) {
    console.log(`${suite}: no results (exit code ${code})`);
    failed += 1;
    continue;
  }
  // A runner that failed without a failing test (a crash, a timeout) still fails the run.
  const extra = Number(code) !== 0 && counts.failed === 0 ? 1 : 0;
  console.log(`${suite}: ${counts.passed} passed, ${counts.failed + extra} failed`);
  passed += counts.passed;
  failed += counts.failed + extra;
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 ? 1 : 0);
