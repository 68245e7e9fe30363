// A picked picture made small enough to keep inside a stored tree: at most
// 320 pixels on the longer side, as a JPEG data URL.
import { refuse, succeed, type Outcome } from "../../familyTree/outcome";

export const PHOTO_SIDE = 320;
export const PHOTO_QUALITY = 0.72;
export const NO_CANVAS = "This browser could not prepare the photo. Try another one.";

export const notAnImage = (name: string) => `${name} is not an image. Choose a JPG, PNG or WebP file.`;
export const unreadableImage = (name: string) => `Could not read ${name} as an image. It may be damaged.`;

/** The photo's size: scaled down so neither side exceeds 320, never enlarged, at least 1 × 1. */
export function photoSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, PHOTO_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** The decoded picture, or null when the file is not a readable image. */
function decoded(file: Blob): Promise<HTMLImageElement | null> {
  return new Promise((done) => {
    const address = URL.createObjectURL(file);
    const image = new Image();
    image.onload = () => {
      URL.revokeObjectURL(address);
      done(image);
    };
    image.onerror = () => {
      URL.revokeObjectURL(address);
      done(null);
    };
    image.src = address;
  });
}

export async function preparePhoto(file: File): Promise<Outcome<string>> {
  if (!file.type.startsWith("image/")) return refuse(notAnImage(file.name));
  const image = await decoded(file);
  if (!image || image.naturalWidth === 0 || image.naturalHeight === 0) return refuse(unreadableImage(file.name));
  const size = photoSize(image.naturalWidth, image.naturalHeight);
  const canvas = document.createElement("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext("2d");
  if (!context) return refuse(NO_CANVAS);
  context.drawImage(image, 0, 0, size.width, size.height);
  return succeed(canvas.toDataURL("image/jpeg", PHOTO_QUALITY));
}
