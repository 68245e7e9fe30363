// Length limits on note texts count characters by code point, so a cut never
// falls between the two halves of a surrogate pair.

/** The first `count` code points of the text (the whole text when it is shorter). */
export function cutToCodePoints(text: string, count: number): string {
  if (text.length <= count) return text;
  let units = 0;
  let points = 0;
  while (units < text.length && points < count) {
    const code = text.charCodeAt(units);
    const pair = code >= 0xd800 && code <= 0xdbff && units + 1 < text.length;
    const next = pair ? text.charCodeAt(units + 1) : 0;
    units += pair && next >= 0xdc00 && next <= 0xdfff ? 2 : 1;
    points += 1;
  }
  return text.slice(0, units);
}
