// The JSON Schema of every command's reply, drawn from the page's own types: the
// `<Program>Commands` interface of apps/<program>/web/src/commands.ts names each
// command's reply type, and TypeScript's checker (through ts-json-schema-generator)
// turns those types into a schema. Objects allow no property the page does not
// declare, and every property not marked optional is required, so a field renamed
// on either side fails.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { createGenerator } from 'ts-json-schema-generator';
import ts from 'typescript';

export interface ReplySchemas {
  program: string;
  // Command name to the schema of its reply (with the shared definitions inlined by ref).
  schema: Record<string, unknown>;
  // Commands whose reply type is `never`: they only ever refuse.
  refusingOnly: string[];
}

const repo = resolve(__dirname, '../..');

// Each command's reply type as written in the Commands interface, and the import
// lines that give its names.
function replyTypes(program: string): { replies: Array<[string, string]>; imports: string[] } {
  const file = join(repo, 'apps', program, 'web/src/commands.ts');
  const source = ts.createSourceFile(file, readFileSync(file, 'utf8'), ts.ScriptTarget.Latest, true);
  const replies: Array<[string, string]> = [];
  const imports: string[] = [];
  const own: string[] = [];
  for (const statement of source.statements) {
    if (ts.isImportDeclaration(statement) && ts.isStringLiteral(statement.moduleSpecifier)) {
      const from = statement.moduleSpecifier.text;
      const target = from.startsWith('.') ? resolve(dirname(file), from) : from;
      const names = statement.importClause?.namedBindings;
      if (names && ts.isNamedImports(names)) {
        const list = names.elements.map((e) => e.getText(source).replace(/^type\s+/, '')).join(', ');
        imports.push(`import type { ${list} } from ${JSON.stringify(target)};`);
      }
    }
    // The file's own exported types, for replies that name them.
    if ((ts.isInterfaceDeclaration(statement) || ts.isTypeAliasDeclaration(statement)) &&
        statement.modifiers?.some((m) => m.kind === ts.SyntaxKind.ExportKeyword) &&
        !/Commands$/.test(statement.name.text)) {
      own.push(statement.name.text);
    }
    if (!ts.isInterfaceDeclaration(statement) || !/^[A-Z]\w*Commands$/.test(statement.name.text)) continue;
    for (const member of statement.members) {
      if (!ts.isPropertySignature(member) || !member.type || !ts.isTypeLiteralNode(member.type)) continue;
      const reply = member.type.members.find((m) => m.name?.getText(source) === 'reply');
      if (!reply || !ts.isPropertySignature(reply) || !reply.type) continue;
      replies.push([member.name.getText(source).replace(/^['"]|['"]$/g, ''), reply.type.getText(source)]);
    }
  }
  if (own.length > 0) imports.push(`import type { ${own.join(', ')} } from ${JSON.stringify(file)};`);
  return { replies, imports };
}

// A reply of bytes reaches the page as a Uint8Array, fetched apart from the reply's text;
// the replies kept natively hold those bytes as Base64 text.
const wireType = (type: string) => (type.trim() === 'Uint8Array' ? 'string' : type);

// Builds the schemas of one program's replies; `workDir` takes the generated module.
export function replySchemas(program: string, workDir: string): ReplySchemas {
  const { replies, imports } = replyTypes(program);
  if (replies.length === 0) throw new Error(`${program}: no Commands interface with replies in commands.ts`);
  const refusingOnly = replies.filter(([, type]) => type.trim() === 'never').map(([name]) => name);
  const kept = replies.filter(([name]) => !refusingOnly.includes(name));
  mkdirSync(workDir, { recursive: true });
  const module = join(workDir, `${program}-replies.ts`);
  writeFileSync(
    module,
    `${imports.join('\n')}\n\nexport interface Replies {\n${kept.map(([name, type]) => `  ${JSON.stringify(name)}: ${wireType(type)};`).join('\n')}\n}\n`,
  );
  const generator = createGenerator({
    path: module,
    tsconfig: join(repo, 'apps', program, 'web/tsconfig.json'),
    type: 'Replies',
    skipTypeCheck: true,
    expose: 'export',
    topRef: false,
    additionalProperties: false,
  });
  return { program, schema: generator.createSchema('Replies') as Record<string, unknown>, refusingOnly };
}
