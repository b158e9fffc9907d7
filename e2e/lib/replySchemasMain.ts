// vite-node e2e/lib/replySchemasMain.ts <work folder> <output file> <program>...: writes
// the programs' reply schemas as a JSON list (see replySchemasApart.ts).
import { writeFileSync } from 'node:fs';
import { replySchemas } from './replySchemas';

const [workDir, out, ...programs] = process.argv.slice(2);
if (!workDir || !out || programs.length === 0) {
  console.error('usage: replySchemasMain.ts <work folder> <output file> <program>...');
  process.exit(2);
}
writeFileSync(out, JSON.stringify(programs.map((program) => replySchemas(program, workDir))));
