// The editor's rows in their groups (rowGroups.ts). A group that holds the
// block being edited (or a row with an open menu) is drawn whole, and stays so
// while the block is edited: a menu hangs below its row and would be clipped
// at the group's edge, and a group that became skippable under the caret (as
// a menu closed, say) could be taken for one off the screen until the
// browser's next look, which WebKit answers by putting the caret at the
// block's start.
import type { ReactElement } from "react";
import type { Block } from "../../backend/records";
import { groupHeightGuess, rowGroups } from "./rowGroups";

export interface BlockRowGroupsProps {
  blocks: readonly Block[];
  /** Whether the block's row is drawn whole: it is being edited, or it shows a menu. */
  drawnWhole(block: Block): boolean;
  row(block: Block): ReactElement;
}

export function BlockRowGroups({ blocks, drawnWhole, row }: BlockRowGroupsProps) {
  return (
    <>
      {rowGroups(blocks.length).map(({ start, end }) => {
        const members = blocks.slice(start, end);
        const skippable = !members.some(drawnWhole);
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
