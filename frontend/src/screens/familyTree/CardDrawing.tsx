// The cards of a card layout and the lines between them, those that reach
// into the drawn part of the chart (chartRegion). Cards and links are
// memoised, so moving the view or selecting someone redraws only what changed;
// a new drawing's cards come a batch a frame.
import { memo, useMemo } from "react";
import { displayName, initials, lifeSpan } from "../../familyTree/names";
import type { FamilyTree, TreePerson } from "../../familyTree/records";
import { personById } from "../../familyTree/relations";
import { CARD_HEIGHT, CARD_WIDTH, truncateLabel, type CardLayout, type ChartNode } from "./chartLayouts";
import { cardsInRegion, reaches, type ChartRegion } from "./chartRegion";
import { ROLE_COLOURS, SELECTED } from "./chartColours";
import { useGrowingCount } from "./useGrowingCount";

/** How many cards are added to the drawing each frame. */
const CARDS_A_FRAME = 24;

interface CardProps {
  node: ChartNode;
  person: TreePerson;
  selected: boolean;
  clipId: string;
  onSelect(personId: string): void;
  onFocus(personId: string): void;
}

const Card = memo(function Card({ node, person, selected, clipId, onSelect, onFocus }: CardProps) {
  const colours = ROLE_COLOURS[node.role];
  const span = lifeSpan(person) || (person.living ? "Living" : "Dates unknown");
  return (
    <g
      transform={`translate(${node.x} ${node.y})`}
      data-person={person.id}
      className="cursor-pointer"
      onClick={() => onSelect(person.id)}
      onDoubleClick={() => onFocus(person.id)}
    >
      {selected && (
        <rect
          x={-4}
          y={-4}
          width={184}
          height={80}
          rx={13}
          fill="none"
          stroke={SELECTED}
          strokeWidth={1}
          opacity={0.45}
        />
      )}
      <rect
        width={CARD_WIDTH}
        height={CARD_HEIGHT}
        rx={10}
        fill={colours.fill}
        stroke={selected ? SELECTED : colours.border}
        strokeWidth={selected ? 2.4 : 1.2}
      />
      {person.photo ? (
        <>
          <clipPath id={clipId}>
            <circle cx={30} cy={36} r={20} />
          </clipPath>
          <image
            href={person.photo}
            x={10}
            y={16}
            width={40}
            height={40}
            preserveAspectRatio="xMidYMid slice"
            clipPath={`url(#${clipId})`}
          />
        </>
      ) : (
        <>
          <circle cx={30} cy={36} r={20} fill="rgba(255,255,255,0.08)" stroke={colours.border} strokeWidth={1} />
          <text x={30} y={40} textAnchor="middle" fontSize={13} fontWeight={600} fill="#dbe7f3">
            {initials(person)}
          </text>
        </>
      )}
      <text x={58} y={30} fontSize={13} fontWeight={600} fill="#f2f7fc">
        {truncateLabel(displayName(person), 17)}
      </text>
      <text x={58} y={48} fontSize={11} fill="#9fb3c8">
        {span}
      </text>
      {person.occupation && (
        <text x={58} y={63} fontSize={9.5} fill="#7d8fa3">
          {truncateLabel(person.occupation, 22)}
        </text>
      )}
    </g>
  );
});

/**
 * The path of each link whose two ends have cards and whose box reaches into the region; a
 * person with several cards is joined at the last.
 */
function linkPaths(
  layout: CardLayout,
  region: ChartRegion,
): Array<{ key: string; kind: "parent" | "partner"; d: string }> {
  const last = new Map<string, ChartNode>();
  for (const node of layout.nodes) last.set(node.personId, node);
  const paths: Array<{ key: string; kind: "parent" | "partner"; d: string }> = [];
  layout.links.forEach((link, i) => {
    const from = last.get(link.from);
    const to = last.get(link.to);
    if (!from || !to) return;
    const left = Math.min(from.x, to.x);
    const top = Math.min(from.y, to.y);
    if (
      !reaches(
        region,
        left,
        top,
        Math.max(from.x, to.x) + CARD_WIDTH - left,
        Math.max(from.y, to.y) + CARD_HEIGHT - top,
      )
    )
      return;
    if (link.kind === "partner") {
      const [left, right] = from.x <= to.x ? [from, to] : [to, from];
      const y = left.y + CARD_HEIGHT / 2;
      paths.push({ key: `${i}`, kind: "partner", d: `M ${left.x + CARD_WIDTH} ${y} L ${right.x} ${y}` });
    } else {
      const startX = from.x + CARD_WIDTH / 2;
      const startY = from.y + CARD_HEIGHT;
      const middle = (startY + to.y) / 2;
      paths.push({
        key: `${i}`,
        kind: "parent",
        d: `M ${startX} ${startY} V ${middle} H ${to.x + CARD_WIDTH / 2} V ${to.y}`,
      });
    }
  });
  return paths;
}

const Links = memo(function Links({ layout, region }: { layout: CardLayout; region: ChartRegion }) {
  return (
    <g>
      {linkPaths(layout, region).map((path) =>
        path.kind === "partner" ? (
          <path key={path.key} d={path.d} stroke="#F5A300" strokeWidth={2} opacity={0.75} />
        ) : (
          <path key={path.key} d={path.d} fill="none" stroke="rgba(0, 162, 255, 0.45)" strokeWidth={1.4} />
        ),
      )}
    </g>
  );
});

export interface CardDrawingProps {
  tree: FamilyTree;
  layout: CardLayout;
  /** The part of the chart to draw. */
  region: ChartRegion;
  selectedId: string | null;
  onSelect(personId: string): void;
  onFocus(personId: string): void;
}

export function CardDrawing({ tree, layout, region, selectedId, onSelect, onFocus }: CardDrawingProps) {
  const inRegion = useMemo(() => cardsInRegion(layout, region), [layout, region]);
  const drawn = useGrowingCount(inRegion.length, CARDS_A_FRAME);
  return (
    <>
      <Links layout={layout} region={region} />
      {inRegion.slice(0, drawn).map((i) => {
        const node = layout.nodes[i]!;
        const person = personById(tree, node.personId);
        if (!person) return null;
        return (
          <Card
            key={`${i}-${node.personId}`}
            node={node}
            person={person}
            selected={node.personId === selectedId}
            clipId={`chart-photo-${i}`}
            onSelect={onSelect}
            onFocus={onFocus}
          />
        );
      })}
    </>
  );
}
