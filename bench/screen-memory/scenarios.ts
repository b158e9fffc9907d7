// Every program's walk to its heaviest ordinary screens, one module each.
import { assetdesk } from './assetdesk.ts';
import { fuelbook } from './fuelbook.ts';
import { leasedesk } from './leasedesk.ts';
import type { Scenario } from './scenario.ts';
import { scrubber } from './scrubber.ts';
import { taxdesk } from './taxdesk.ts';
import { toolhub } from './toolhub.ts';
import { vatdesk } from './vatdesk.ts';

export const scenarios: Scenario[] = [leasedesk, vatdesk, taxdesk, assetdesk, fuelbook, scrubber, toolhub];
