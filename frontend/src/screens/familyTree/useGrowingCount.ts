// How many items of a long drawing to draw: a first batch at once, then one
// batch more each frame until all are drawn. A chart of hundreds of cards is
// laid out (its texts measured) over several frames rather than in one long
// one. The count only grows, so a drawing that changes keeps what it drew.
import { useEffect, useState } from "react";

export function useGrowingCount(total: number, batch: number): number {
  const [count, setCount] = useState(batch);
  useEffect(() => {
    if (count >= total) return;
    const frame = requestAnimationFrame(() => setCount((now) => now + batch));
    return () => cancelAnimationFrame(frame);
  }, [count, total, batch]);
  return Math.min(count, total);
}
