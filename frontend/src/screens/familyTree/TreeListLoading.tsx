// What a tab shows while its list of a large tree is worked out: a status a
// screen reader announces.
export function TreeListLoading({ what }: { what: string }) {
  return (
    <p role="status" className="p-2 text-sm text-muted-foreground">
      {`Working out the ${what}…`}
    </p>
  );
}
