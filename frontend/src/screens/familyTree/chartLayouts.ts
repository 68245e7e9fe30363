// The chart's layouts: pure functions of a tree, the starting person and a
// number of generations that give every card's place (or, for the fan, every
// ring segment) in drawing units.
import { nameSortKey } from "../../familyTree/names";
import type { FamilyTree } from "../../familyTree/records";
import { childrenOf, generationMap, parentsOf, partnersOf, personById } from "../../familyTree/relations";

export type LayoutId = "ancestor" | "descendant" | "hourglass" | "full" | "fan";
export type CardRole = "focus" | "ancestor" | "descendant" | "partner";

/** The layout buttons, in their order. */
export const LAYOUTS: ReadonlyArray<{ id: LayoutId; label: string }> = [
  { id: "ancestor", label: "Ancestors" },
  { id: "descendant", label: "Descendants" },
  { id: "hourglass", label: "Hourglass" },
  { id: "full", label: "Everyone" },
  { id: "fan", label: "Fan chart" },
];

export const CARD_WIDTH = 176;
export const CARD_HEIGHT = 72;
export const GAP_X = 28;
export const GAP_Y = 64;
/** Cards stand this far apart in a row, and rows this far apart. */
export const STEP_X = CARD_WIDTH + GAP_X;
export const STEP_Y = CARD_HEIGHT + GAP_Y;

export interface ChartNode {
  personId: string;
  x: number;
  y: number;
  generation: number;
  role: CardRole;
}

export interface ChartLink {
  from: string;
  to: string;
  kind: "parent" | "partner";
}

export interface CardLayout {
  nodes: ChartNode[];
  links: ChartLink[];
  width: number;
  height: number;
}

export interface FanSegment {
  personId: string | null;
  sosa: number;
  generation: number;
  startAngle: number;
  endAngle: number;
  innerRadius: number;
  outerRadius: number;
}

export interface FanLayout {
  rootId: string | null;
  segments: FanSegment[];
  centreX: number;
  centreY: number;
  innerRadius: number;
  width: number;
  height: number;
}

export const emptyLayout = (): CardLayout => ({ nodes: [], links: [], width: 0, height: 0 });

/** A whole number of generations held between 1 and `most`. */
function heldGenerations(generations: number, most: number): number {
  const rounded = Math.round(generations);
  return Number.isFinite(rounded) ? Math.min(most, Math.max(1, rounded)) : 1;
}

/** Shifts the nodes so the smallest x and y are 0 and measures the box around the cards. */
export function normalised(nodes: ChartNode[], links: ChartLink[]): CardLayout {
  if (nodes.length === 0) return { nodes, links, width: 0, height: 0 };
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -Infinity;
  let maxY = -Infinity;
  for (const node of nodes) {
    minX = Math.min(minX, node.x);
    minY = Math.min(minY, node.y);
    maxX = Math.max(maxX, node.x);
    maxY = Math.max(maxY, node.y);
  }
  return {
    nodes: nodes.map((node) => ({ ...node, x: node.x - minX, y: node.y - minY })),
    links,
    width: maxX + CARD_WIDTH - minX,
    height: maxY + CARD_HEIGHT - minY,
  };
}

/**
 * The ancestor numbering: 1 is the starting person; the first two parents of
 * number n take 2n and 2n + 1. Someone reached along two lines holds two numbers.
 */
export function sosaMap(tree: FamilyTree, startId: string, generations: number): Map<number, string> {
  const numbers = new Map<number, string>();
  if (!personById(tree, startId)) return numbers;
  numbers.set(1, startId);
  for (let g = 0; g < generations; g += 1) {
    for (let n = 2 ** g; n < 2 ** (g + 1); n += 1) {
      const personId = numbers.get(n);
      if (personId === undefined) continue;
      const parents = parentsOf(tree, personId);
      if (parents[0]) numbers.set(2 * n, parents[0].personId);
      if (parents[1]) numbers.set(2 * n + 1, parents[1].personId);
    }
  }
  return numbers;
}

export function ancestorLayout(tree: FamilyTree, startId: string, generations: number): CardLayout {
  const nodes: ChartNode[] = [];
  const links: ChartLink[] = [];
  const numbers = sosaMap(tree, startId, generations);
  for (const [n, personId] of numbers) {
    const h = Math.floor(Math.log2(n));
    const slot = STEP_X * 2 ** (generations - h);
    nodes.push({
      personId,
      x: (n - 2 ** h) * slot + slot / 2 - CARD_WIDTH / 2,
      y: -h * STEP_Y,
      generation: -h,
      role: n === 1 ? "focus" : "ancestor",
    });
    if (n > 1) links.push({ from: personId, to: numbers.get(Math.floor(n / 2))!, kind: "parent" });
  }
  return normalised(nodes, links);
}

interface Measured {
  personId: string;
  generation: number;
  partners: string[];
  ownWidth: number;
  children: Measured[];
  childrenWidth: number;
  width: number;
}

/** The block each person of the descendant layout needs; someone met twice is left out the second time. */
function measured(
  tree: FamilyTree,
  personId: string,
  generation: number,
  generations: number,
  met: Set<string>,
): Measured {
  met.add(personId);
  const partners = partnersOf(tree, personId).map((partner) => partner.personId);
  const ownWidth = (1 + partners.length) * STEP_X;
  const children: Measured[] = [];
  if (generation < generations) {
    for (const child of childrenOf(tree, personId)) {
      if (met.has(child.personId)) continue;
      children.push(measured(tree, child.personId, generation + 1, generations, met));
    }
  }
  const childrenWidth =
    children.length === 0 ? 0 : children.reduce((sum, child) => sum + child.width, 0) + GAP_X * (children.length - 1);
  return {
    personId,
    generation,
    partners,
    ownWidth,
    children,
    childrenWidth,
    width: Math.max(ownWidth, childrenWidth),
  };
}

function placed(block: Measured, left: number, nodes: ChartNode[], links: ChartLink[]) {
  const x = left + (block.width - block.ownWidth) / 2;
  const y = block.generation * STEP_Y;
  nodes.push({
    personId: block.personId,
    x,
    y,
    generation: block.generation,
    role: block.generation === 0 ? "focus" : "descendant",
  });
  block.partners.forEach((partnerId, i) => {
    nodes.push({ personId: partnerId, x: x + (i + 1) * STEP_X, y, generation: block.generation, role: "partner" });
    links.push({ from: block.personId, to: partnerId, kind: "partner" });
  });
  let childLeft = left + (block.width - block.childrenWidth) / 2;
  for (const child of block.children) {
    links.push({ from: block.personId, to: child.personId, kind: "parent" });
    placed(child, childLeft, nodes, links);
    childLeft += child.width + GAP_X;
  }
}

export function descendantLayout(tree: FamilyTree, startId: string, generations: number): CardLayout {
  if (!personById(tree, startId)) return emptyLayout();
  const nodes: ChartNode[] = [];
  const links: ChartLink[] = [];
  placed(measured(tree, startId, 0, generations, new Set()), 0, nodes, links);
  return normalised(nodes, links);
}

/** Ancestors above and descendants below one card of the starting person. */
export function hourglassLayout(tree: FamilyTree, startId: string, generations: number): CardLayout {
  const up = ancestorLayout(tree, startId, generations);
  const down = descendantLayout(tree, startId, generations);
  if (up.nodes.length === 0) return down;
  if (down.nodes.length === 0) return up;
  const upFocus = up.nodes.find((node) => node.role === "focus")!;
  const downFocus = down.nodes.find((node) => node.role === "focus")!;
  const dx = upFocus.x - downFocus.x;
  const dy = upFocus.y - downFocus.y;
  const nodes = [...up.nodes];
  for (const node of down.nodes) if (node !== downFocus) nodes.push({ ...node, x: node.x + dx, y: node.y + dy });
  const links = [...up.links, ...down.links.filter((link) => !(link.kind === "partner" && link.from === startId))];
  return normalised(nodes, links);
}

const compareLabels = (a: string, b: string) => a.localeCompare(b);

/** Everybody connected to the starting person, in rows by generation, couples side by side. */
export function everyoneLayout(tree: FamilyTree, startId: string, generations: number): CardLayout {
  const generationOf = new Map<string, number>();
  for (const [personId, generation] of generationMap(tree, startId)) {
    if (Math.abs(generation) <= generations) generationOf.set(personId, generation);
  }
  if (generationOf.size === 0) return emptyLayout();

  const rows = new Map<number, string[]>();
  for (const [personId, generation] of generationOf) {
    const row = rows.get(generation);
    if (row) row.push(personId);
    else rows.set(generation, [personId]);
  }

  const pairOf = new Map<string, string>();
  for (const family of tree.families) {
    if (family.partners.length !== 2) continue;
    const [a, b] = family.partners as [string, string];
    const ga = generationOf.get(a);
    if (ga === undefined || ga !== generationOf.get(b) || a === b || pairOf.has(a) || pairOf.has(b)) continue;
    pairOf.set(a, b);
    pairOf.set(b, a);
  }

  const nodes: ChartNode[] = [];
  const links: ChartLink[] = [];
  const centres = new Map<string, number>();
  for (const generation of [...rows.keys()].sort((a, b) => a - b)) {
    const grouped = new Set<string>();
    const groups: string[][] = [];
    for (const personId of rows.get(generation)!) {
      if (grouped.has(personId)) continue;
      const partner = pairOf.get(personId);
      const group = partner !== undefined && !grouped.has(partner) ? [personId, partner] : [personId];
      for (const member of group) grouped.add(member);
      groups.push(group);
    }
    const scored = groups.map((group) => {
      const means: number[] = [];
      for (const member of group) {
        const near = [...parentsOf(tree, member), ...childrenOf(tree, member), ...partnersOf(tree, member)]
          .map((relative) => centres.get(relative.personId))
          .filter((centre) => centre !== undefined);
        if (near.length > 0) means.push(near.reduce((sum, centre) => sum + centre, 0) / near.length);
      }
      const score = means.length === 0 ? Infinity : means.reduce((sum, mean) => sum + mean, 0) / means.length;
      const label = group.map((member) => nameSortKey(personById(tree, member)!)).join(" ");
      return { group, score, label };
    });
    scored.sort((a, b) => (a.score === b.score ? compareLabels(a.label, b.label) : a.score < b.score ? -1 : 1));
    let x = 0;
    const role: CardRole = generation === 0 ? "focus" : generation < 0 ? "ancestor" : "descendant";
    for (const { group } of scored) {
      group.forEach((member, i) => {
        nodes.push({ personId: member, x: x + i * STEP_X, y: generation * STEP_Y, generation, role });
        centres.set(member, x + i * STEP_X + CARD_WIDTH / 2);
      });
      if (group.length === 2) links.push({ from: group[0]!, to: group[1]!, kind: "partner" });
      x += group.length * STEP_X + GAP_X;
    }
  }
  for (const family of tree.families) {
    for (const parent of family.partners) {
      if (!generationOf.has(parent)) continue;
      for (const child of family.children)
        if (generationOf.has(child)) links.push({ from: parent, to: child, kind: "parent" });
    }
  }
  return normalised(nodes, links);
}

/** The card layout of the chart; every id that is not one of the first three draws everyone. */
export function chartLayout(
  tree: FamilyTree,
  startId: string | null,
  layout: LayoutId,
  generations: number,
): CardLayout {
  if (startId === null || !personById(tree, startId)) return emptyLayout();
  const held = heldGenerations(generations, 12);
  if (layout === "ancestor") return ancestorLayout(tree, startId, held);
  if (layout === "descendant") return descendantLayout(tree, startId, held);
  if (layout === "hourglass") return hourglassLayout(tree, startId, held);
  return everyoneLayout(tree, startId, held);
}

export const FAN_CENTRE_RADIUS = 66;
export const FAN_RING_DEPTH = 92;

/** The ancestors as rings of the upper half disc, opening from the left over the top to the right. */
export function fanLayout(tree: FamilyTree, startId: string | null, generations: number): FanLayout {
  const empty: FanLayout = {
    rootId: null,
    segments: [],
    centreX: 0,
    centreY: 0,
    innerRadius: FAN_CENTRE_RADIUS,
    width: 0,
    height: 0,
  };
  if (startId === null || !personById(tree, startId)) return empty;
  const held = heldGenerations(generations, 9);
  const numbers = sosaMap(tree, startId, held);
  const segments: FanSegment[] = [];
  for (let p = 1; p <= held; p += 1) {
    const count = 2 ** p;
    for (let w = 0; w < count; w += 1) {
      segments.push({
        personId: numbers.get(count + w) ?? null,
        sosa: count + w,
        generation: p,
        startAngle: Math.PI + (w * Math.PI) / count,
        endAngle: Math.PI + ((w + 1) * Math.PI) / count,
        innerRadius: FAN_CENTRE_RADIUS + (p - 1) * FAN_RING_DEPTH,
        outerRadius: FAN_CENTRE_RADIUS + p * FAN_RING_DEPTH,
      });
    }
  }
  const outer = FAN_CENTRE_RADIUS + FAN_RING_DEPTH * held;
  return {
    rootId: startId,
    segments,
    centreX: outer + 12,
    centreY: outer + 12,
    innerRadius: FAN_CENTRE_RADIUS,
    width: 2 * outer + 24,
    height: outer + 12 + 36,
  };
}

/** A label cut to n characters: back to a blank past the middle where there is one, then "…". */
export function truncateLabel(text: string, n: number): string {
  if (text.length <= n) return text;
  const head = text.slice(0, n - 1);
  const blank = head.lastIndexOf(" ");
  return `${blank > n / 2 ? head.slice(0, blank) : head}\u2026`;
}
