// The editor's rows in their groups (rowGroups.ts). A group that holds a row
// with an open menu is drawn whole: the menu hangs below its row and would be
// clipped at the group's edge.
import type { ReactElement } from "react";
import type { Block } from "../backend/records";
import { groupHeightGuess, rowGroups } from "./rowGroups";

export interface BlockRowGroupsProps {
  blocks: readonly Block[];
  /** Whether the block's row shows a menu. */
  menuOpen(block: Block): boolean;
  row(block: Block): ReactElement;
}

export function BlockRowGroups({ blocks, menuOpen, row }: BlockRowGroupsProps) {
  return (
    <>
      {rowGroups(blocks.length).map(({ start, end }) => {
        const members = blocks.slice(start, end);
        const skippable = !members.some(menuOpen);
        return (
          // Keyed by place: a row that moves to another group is drawn there anew.
          <div
            key={start}
            data-row-group=""
            className={skippable ? "[content-visibility:auto]" : undefined}
            style={skippable ? { containIntrinsicSize: groupHeightGuess(members.length) } : undefined}
          >
            {members.map(row)}
          </div>
        );
      })}
    </>
  );
}
