// The chart's colours: each role's card fill and border.
import type { CardRole } from "./chartLayouts";

export const ROLE_COLOURS: Readonly<Record<CardRole, { fill: string; border: string }>> = {
  focus: { fill: "rgba(0, 162, 255, 0.20)", border: "#00A2FF" },
  ancestor: { fill: "rgba(75, 60, 255, 0.18)", border: "#6f63ff" },
  descendant: { fill: "rgba(0, 210, 127, 0.16)", border: "#00D27F" },
  partner: { fill: "rgba(245, 163, 0, 0.14)", border: "#F5A300" },
};

export const SELECTED = "#00A2FF";
export const BACKGROUND = "#0a0c11";
