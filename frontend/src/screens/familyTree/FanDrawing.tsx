// The fan chart: the ancestors as ring segments around the starting person.
import { memo } from "react";
import { displayName, lifeSpan } from "../../familyTree/names";
import type { FamilyTree } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { truncateLabel, type FanLayout, type FanSegment } from "./chartLayouts";

/** The ring sector of a segment around (cx, cy). */
export function sectorPath(segment: FanSegment, cx: number, cy: number): string {
  const { startAngle: a0, endAngle: a1, innerRadius: r0, outerRadius: r1 } = segment;
  const at = (r: number, a: number) => `${cx + r * Math.cos(a)} ${cy + r * Math.sin(a)}`;
  const large = a1 - a0 > Math.PI ? 1 : 0;
  return `M ${at(r0, a0)} A ${r0} ${r0} 0 ${large} 1 ${at(r0, a1)} L ${at(r1, a1)} A ${r1} ${r1} 0 ${large} 0 ${at(r1, a0)} Z`;
}

/** A label's turn in degrees, brought between −90 and 90 so that it never stands upside down. */
export function uprightDegrees(angle: number): number {
  let degrees = (angle * 180) / Math.PI + 90;
  while (degrees > 90) degrees -= 180;
  while (degrees < -90) degrees += 180;
  return degrees;
}

interface SegmentProps {
  segment: FanSegment;
  name: string | null;
  selected: boolean;
  cx: number;
  cy: number;
  onSelect(personId: string): void;
  onFocus(personId: string): void;
}

const Segment = memo(function Segment({ segment, name, selected, cx, cy, onSelect, onFocus }: SegmentProps) {
  const { personId } = segment;
  const fill =
    personId === null ? "rgba(255, 255, 255, 0.03)" : selected ? "rgba(0, 162, 255, 0.42)" : "rgba(75, 60, 255, 0.20)";
  const middleAngle = (segment.startAngle + segment.endAngle) / 2;
  const middleRadius = (segment.innerRadius + segment.outerRadius) / 2;
  const size = segment.generation <= 2 ? 11 : 10;
  const room = Math.max(4, Math.floor(((segment.endAngle - segment.startAngle) * middleRadius) / (size * 0.56)));
  const x = cx + middleRadius * Math.cos(middleAngle);
  const y = cy + middleRadius * Math.sin(middleAngle);
  return (
    <g
      data-person={personId ?? undefined}
      className={personId ? "cursor-pointer" : undefined}
      onClick={personId ? () => onSelect(personId) : undefined}
      onDoubleClick={personId ? () => onFocus(personId) : undefined}
    >
      <path
        d={sectorPath(segment, cx, cy)}
        fill={fill}
        stroke={selected ? "#00A2FF" : "rgba(0, 162, 255, 0.28)"}
        strokeWidth={selected ? 2 : 0.8}
      />
      {name !== null && (
        <text
          x={x}
          y={y}
          textAnchor="middle"
          dominantBaseline="central"
          fontSize={size}
          fill="#eaf3fb"
          transform={`rotate(${uprightDegrees(middleAngle)} ${x} ${y})`}
        >
          {truncateLabel(name, room)}
        </text>
      )}
    </g>
  );
});

export interface FanDrawingProps {
  tree: FamilyTree;
  fan: FanLayout;
  selectedId: string | null;
  onSelect(personId: string): void;
  onFocus(personId: string): void;
}

export function FanDrawing({ tree, fan, selectedId, onSelect, onFocus }: FanDrawingProps) {
  const root = fan.rootId === null ? null : personById(tree, fan.rootId);
  return (
    <>
      {fan.segments.map((segment) => {
        const person = segment.personId === null ? null : personById(tree, segment.personId);
        return (
          <Segment
            key={segment.sosa}
            segment={segment}
            name={person ? displayName(person) : null}
            selected={segment.personId !== null && segment.personId === selectedId}
            cx={fan.centreX}
            cy={fan.centreY}
            onSelect={onSelect}
            onFocus={onFocus}
          />
        );
      })}
      {root && (
        <g data-person={root.id} className="cursor-pointer" onClick={() => onSelect(root.id)}>
          <circle
            cx={fan.centreX}
            cy={fan.centreY}
            r={fan.innerRadius}
            fill="rgba(0, 162, 255, 0.22)"
            stroke="#00A2FF"
            strokeWidth={1.6}
          />
          <text x={fan.centreX} y={fan.centreY - 4} textAnchor="middle" fontSize={11} fontWeight={600} fill="#f2f7fc">
            {truncateLabel(displayName(root), 14)}
          </text>
          <text x={fan.centreX} y={fan.centreY + 12} textAnchor="middle" fontSize={9.5} fill="#9fb3c8">
            {lifeSpan(root)}
          </text>
        </g>
      )}
    </>
  );
}
