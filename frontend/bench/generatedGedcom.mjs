// A connected family tree as another program would write it, as GEDCOM text:
// a founding couple; every child marries someone from outside and has three
// children, until the people run out. Dates, places, facts, notes and
// citations on each. Used by the family-tree benchmarks.
const PLACES = Array.from({ length: 800 }, (_, n) => `Parish ${n}, County ${n % 40}`);
const SURNAMES = Array.from({ length: 1500 }, (_, n) => `Surname${n.toString(36)}`);
const GIVEN = ["Mary", "John", "Ann", "William", "Elizabeth", "Thomas", "Sarah", "James", "Jane", "George"];

export function generatedGedcom(count) {
  const lines = ["0 HEAD", "1 SOUR Generator", "1 CHAR UTF-8"];
  for (let s = 1; s <= 200; s += 1) lines.push(`0 @S${s}@ SOUR`, `1 TITL Register ${s}`, `1 AUTH Parish ${s}`);
  const people = [];
  const families = [];
  const person = (year, sex, famc) => {
    const n = people.length + 1;
    people.push({ n, year, sex, famc, fams: [] });
    return people[n - 1];
  };
  const couples = [[person(1700, "M", null), person(1702, "F", null)]];
  for (let next = 0; next < couples.length && people.length < count; next += 1) {
    const [a, b] = couples[next];
    const f = families.length + 1;
    const children = [];
    for (let c = 0; c < 3 && people.length < count; c += 1) {
      const child = person(a.year + 25 + c * 2, c % 2 ? "F" : "M", f);
      children.push(child);
      if (people.length < count) {
        const spouse = person(child.year + 1, c % 2 ? "M" : "F", null);
        couples.push(c % 2 ? [spouse, child] : [child, spouse]);
      }
    }
    families.push({ f, partners: [a, b], children });
    a.fams.push(f);
    b.fams.push(f);
  }
  for (const p of people) {
    const surname = SURNAMES[p.n % SURNAMES.length];
    lines.push(`0 @I${p.n}@ INDI`, `1 NAME ${GIVEN[p.n % GIVEN.length]} /${surname}/`, `1 SEX ${p.sex}`);
    lines.push(
      "1 BIRT",
      `2 DATE ABT ${p.year}`,
      `2 PLAC ${PLACES[p.n % PLACES.length]}`,
      `2 SOUR @S${(p.n % 200) + 1}@`,
      "3 PAGE p. 4",
      "3 QUAY 2",
    );
    if (p.year < 1930)
      lines.push("1 DEAT", `2 DATE ${p.year + 40 + (p.n % 45)}`, `2 PLAC ${PLACES[(p.n * 7) % PLACES.length]}`);
    lines.push("1 RESI", `2 DATE ${p.year + 20}`, `2 PLAC ${PLACES[(p.n * 3) % PLACES.length]}`);
    if (p.n % 3 === 0)
      lines.push(
        "1 OCCU Labourer",
        "2 DATE 1881",
        "1 CENS",
        "2 DATE 1881",
        `2 PLAC ${PLACES[(p.n * 5) % PLACES.length]}`,
      );
    if (p.n % 4 === 0)
      lines.push(
        `1 NOTE Person ${p.n} was found in the ${surname} papers, letter ${p.n % 97}`,
        "2 CONT with a second line",
        "2 CONC  that goes on.",
      );
    for (const f of p.fams) lines.push(`1 FAMS @F${f}@`);
    if (p.famc) lines.push(`1 FAMC @F${p.famc}@`);
  }
  for (const { f, partners, children } of families) {
    lines.push(`0 @F${f}@ FAM`, `1 HUSB @I${partners[0].n}@`, `1 WIFE @I${partners[1].n}@`);
    for (const child of children) lines.push(`1 CHIL @I${child.n}@`);
    lines.push("1 MARR", `2 DATE ${partners[0].year + 22}`, `2 PLAC ${PLACES[f % PLACES.length]}`);
  }
  lines.push("0 TRLR");
  return lines.join("\r\n");
}
