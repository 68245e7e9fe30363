// Addresses of the pictures the build ships in generated-assets/. The names
// are shared with the artwork script, which draws one picture per name.
import names from "./artwork-names.json";

export const blockTypeNames: readonly string[] = names.blockTypes;
export const templateIconNames: readonly string[] = names.templateIcons;
export const categoryNames: readonly string[] = names.categories;

export function artworkAddress(name: string): string {
  return `/generated-assets/${name}.png`;
}

function table(prefix: string, keys: readonly string[]): Readonly<Record<string, string>> {
  return Object.fromEntries(keys.map((key) => [key, artworkAddress(`${prefix}${key}`)]));
}

/** Block type → picture (256 x 256). */
export const blockTypeImages = table("block-", blockTypeNames);
/** Note-template icon name → picture (256 x 256). */
export const templateIconImages = table("template-", templateIconNames);
/** Template category id → picture (256 x 256). */
export const categoryImages = table("category-", categoryNames);

export const artworkImages = {
  brandMark: artworkAddress("brand-mark"),
  libraryEmpty: artworkAddress("library-empty"),
  bookCoverDefault: artworkAddress("book-cover-default"),
} as const;

/** The application logo at the root of the page. */
export const LOGO_ADDRESS = "/Tarrowen1.png";
