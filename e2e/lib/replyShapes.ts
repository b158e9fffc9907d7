// Checks replies the native side sent against the schema of the page's reply types
// (replySchemas.ts): one sentence per fault, "<command>: <where> <what>".
import Ajv, { type ErrorObject, type ValidateFunction } from 'ajv';
import type { ReplySchemas } from './replySchemas';

// One kept reply: the command and the envelope the page received.
export interface ReplySample {
  command: string;
  reply: { ok: boolean; value?: unknown };
}

function sentence(error: ErrorObject): string {
  const where = error.instancePath ? `${error.instancePath} ` : '';
  if (error.keyword === 'additionalProperties') {
    return `${where}must NOT have additional property '${String(error.params.additionalProperty)}'`;
  }
  if (error.keyword === 'const') return `${where}must be equal to constant ${JSON.stringify(error.params.allowedValue)}`;
  return `${where}${error.message ?? error.keyword}`;
}

export function replyShapeFaults(schemas: ReplySchemas, samples: readonly ReplySample[]): string[] {
  const root = schemas.schema as { properties?: Record<string, object>; definitions?: Record<string, object> };
  const ajv = new Ajv({ allErrors: true, strict: false });
  const validators = new Map<string, ValidateFunction>();
  const validator = (command: string): ValidateFunction | undefined => {
    if (!validators.has(command)) {
      const reply = root.properties?.[command];
      if (reply) validators.set(command, ajv.compile({ definitions: root.definitions ?? {}, ...reply }));
    }
    return validators.get(command);
  };
  const faults: string[] = [];
  for (const sample of samples) {
    // "dialog:save" and the other names with a colon are the shell's own service
    // commands, typed where the shared bridge client calls them.
    if (!sample.reply.ok || sample.command.includes(':')) continue;
    if (schemas.refusingOnly.includes(sample.command)) {
      faults.push(`${sample.command}: answered a value, but the page's type says it only refuses`);
      continue;
    }
    const validate = validator(sample.command);
    if (!validate) {
      faults.push(`${sample.command}: no reply type in commands.ts`);
      continue;
    }
    if (validate(sample.reply.value)) continue;
    const seen = new Set<string>();
    for (const error of validate.errors ?? []) {
      const text = `${sample.command}: ${sentence(error)}`;
      if (!seen.has(text)) faults.push(text);
      seen.add(text);
    }
  }
  return [...new Set(faults)];
}
