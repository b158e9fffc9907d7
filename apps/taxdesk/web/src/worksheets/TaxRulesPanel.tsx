// The statutory rate and section 20 parameters. A value away from the default takes
// effect only once the preparer ticks the declaration.
import { useState } from 'react';
import { ConfirmDialog } from '../components/ConfirmDialog.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';
import {
  DECLARATION_ALERT,
  TAX_RULE_FIELDS,
  priorRateCheck,
  ruleChangeKind,
  ruleChangePatch,
  ruleCheck,
  ruleValueInEffect,
  ruleValueText,
  type TaxRuleDefinition,
} from './taxRules.ts';

const DECLARATION_WARNING =
  'You are changing a statutory computation rule. The defaults — a 27% tax rate, a R1,000,000 fixed threshold and 80% of taxable income — reflect the standard company tax rate and the section 20(1) assessed-loss limitation applicable to companies for years of assessment ending on or after 31 March 2023. Tolvar will apply the value you enter to every computation in this workbook. A value that does not reflect the legislation applicable to this taxpayer and year of assessment will produce an incorrect tax computation.';
const DECLARATION_TEXT =
  'I declare that I have satisfied myself that this value reflects the legislation applicable to this taxpayer and year of assessment, and I accept responsibility for reviewing the resulting computation before sign-off.';

interface Pending {
  rule: TaxRuleDefinition;
  value: number;
}

export function TaxRulesPanel() {
  const { currentWorkbook, updateWorkbook } = useTaxWorkbook();
  const [pending, setPending] = useState<Pending>();
  const [ticked, setTicked] = useState(false);
  const [alert, setAlert] = useState(false);
  const priorShown = currentWorkbook.priorYearTaxRate ?? 0;
  const rate = currentWorkbook.taxRate ?? 0;

  const commit = (rule: TaxRuleDefinition, value: number) => {
    const kind = ruleChangeKind(currentWorkbook, rule, value);
    if (kind === 'apply') updateWorkbook(ruleChangePatch(currentWorkbook, rule, value, false));
    if (kind === 'declare') {
      setTicked(false);
      setAlert(false);
      setPending({ rule, value });
    }
  };
  const close = () => {
    setPending(undefined);
    setTicked(false);
    setAlert(false);
  };

  return (
    <details className="tax-panel tax-collapsible" data-guide-target="tax-rules-settings">
      <summary>
        <span className="tax-panel-title">Tax rules</span> <span className="tax-muted">Statutory rate and section 20 parameters.</span>
      </summary>
      <p className="tax-muted">
        Statutory parameters applied by this workbook&apos;s computation. The defaults are the standard company positions; changing a value requires a preparer declaration before it takes effect.
      </p>
      <div className="tax-fields tax-rule-fields">
        {TAX_RULE_FIELDS.map((rule) => {
          const inEffect = ruleValueInEffect(currentWorkbook, rule);
          return (
            <label key={rule.field} className="tax-field">
              <span>{rule.label}</span>
              {/* Not keyed by the pending change: the field stays mounted, so closing the
                  declaration gives the focus back to it, and it shows the value in effect. */}
              <AmountInput value={inEffect} ariaLabel={rule.label} percent={rule.kind === 'percent'} align="right" validate={(value) => ruleCheck(rule, value)} onCommit={(value) => commit(rule, value)} />
              <span className="tax-muted tax-small">
                Default: {ruleValueText(rule, rule.default)}
                {inEffect !== rule.default && ' — non-default value in effect'}
              </span>
            </label>
          );
        })}
        <label className="tax-field">
          <span>Prior year tax rate (%)</span>
          <AmountInput
            value={priorShown}
            blankZero
            ariaLabel="Prior year tax rate (%)"
            percent
            align="right"
            validate={priorRateCheck}
            onCommit={(value) => {
              if (value === priorShown) return;
              updateWorkbook({ priorYearTaxRate: value === 0 ? null : value });
            }}
          />
          <span className="tax-muted tax-small">
            Rate your opening deferred balances were measured at. Leave blank when unchanged
            {priorShown !== 0 && priorShown !== rate && ' — rate-change remeasurement in effect'}
          </span>
        </label>
      </div>
      {pending && (
        <ConfirmDialog
          title={`Change ${pending.rule.label} away from the default?`}
          confirmLabel="Apply with declaration"
          targetId="tax-rules-declaration"
          onCancel={close}
          onConfirm={() => {
            if (!ticked) {
              setAlert(true);
              return;
            }
            updateWorkbook(ruleChangePatch(currentWorkbook, pending.rule, pending.value, true));
            close();
          }}
          body={
            <>
              <p className="tax-warn-strong">{DECLARATION_WARNING}</p>
              <p>
                New value: {ruleValueText(pending.rule, pending.value)} (default {ruleValueText(pending.rule, pending.rule.default)}).
              </p>
              <label className="tax-check">
                <input
                  type="checkbox"
                  aria-label="Preparer declaration"
                  checked={ticked}
                  onChange={(event) => {
                    setTicked(event.target.checked);
                    if (event.target.checked) setAlert(false);
                  }}
                />
                <span>{DECLARATION_TEXT}</span>
              </label>
              {alert && (
                <p role="alert" className="tax-danger">
                  {DECLARATION_ALERT}
                </p>
              )}
            </>
          }
        />
      )}
    </details>
  );
}
