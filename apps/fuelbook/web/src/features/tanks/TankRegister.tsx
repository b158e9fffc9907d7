// The register of the company's tanks, in natural code order, with their actions.
import type { LitreMovement, Tank } from '../../lib/model/document.ts';
import { openingDipLitres } from '../../lib/model/setup.ts';
import { HeadingRow } from '../../components/FormParts.tsx';
import { formatLitres } from '../../lib/model/units.ts';
import { tankHasActivity, tanksByCode } from './tankEdits.ts';

export interface TankRegisterProps {
  tanks: readonly Tank[];
  movements: readonly LitreMovement[];
  onReconcile: (tankId: string) => void;
  onEdit: (tankId: string) => void;
  onSetActive: (tankId: string, active: boolean) => void;
}

export function TankRegister({ tanks, movements, onReconcile, onEdit, onSetActive }: TankRegisterProps) {
  if (tanks.length === 0) {
    return (
      <p className="card text-sm text-muted" data-guide-target="tank-register">
        No tanks yet. Add the first storage tank above.
      </p>
    );
  }
  return (
    <div className="card overflow-x-auto p-0" data-guide-target="tank-register">
      <table className="w-full border-collapse text-left">
        <thead>
          <HeadingRow headings={['Code', 'Name', 'Location', 'Capacity', 'Opening dip', 'Status', 'Actions']} />
        </thead>
        <tbody>
          {tanksByCode(tanks).map((tank) => (
            <tr key={tank.id} className="border-0 border-b border-solid border-line last:border-b-0" data-guide-target="tank-current-position" data-guide-record-id={tank.id}>
              <td className="td font-semibold">{tank.code}</td>
              <td className="td">{tank.name}</td>
              <td className="td">{tank.location?.trim() ? tank.location : 'n/a'}</td>
              <td className="td whitespace-nowrap tabular-nums">{formatLitres(tank.capacityLitres)}</td>
              <td className="td whitespace-nowrap tabular-nums">{formatLitres(openingDipLitres(tank, movements))}</td>
              <td className="td">
                <span className={`status ${tank.active ? 'status-ok' : 'status-muted'}`}>{tank.active ? 'Active' : 'Inactive'}</span>
              </td>
              <td className="td">
                <div className="flex flex-wrap gap-2">
                  <button
                    type="button"
                    className="btn-secondary"
                    data-guide-target="tank-recon-open"
                    data-guide-record-id={tank.id}
                    aria-label={`Tank recon ${tank.code}`}
                    onClick={() => onReconcile(tank.id)}
                  >
                    Tank recon
                  </button>
                  <button type="button" className="btn-secondary" aria-label={`Edit ${tank.code}`} onClick={() => onEdit(tank.id)}>
                    Edit
                  </button>
                  {tank.active ? (
                    <button
                      type="button"
                      className="btn-secondary"
                      aria-label={`Deactivate ${tank.code}`}
                      title={tankHasActivity(tank, movements) ? 'Deactivate (tank stays in history)' : 'Deactivate tank'}
                      onClick={() => onSetActive(tank.id, false)}
                    >
                      Deactivate
                    </button>
                  ) : (
                    <button type="button" className="btn-secondary" aria-label={`Reactivate ${tank.code}`} onClick={() => onSetActive(tank.id, true)}>
                      Reactivate
                    </button>
                  )}
                </div>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
