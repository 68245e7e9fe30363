// Chapter text cut into pieces of whole sentences for the voice: short
// enough to synthesise quickly, never spanning two paragraphs.

export const SPEECH_CHUNK_LIMIT = 240;

export interface SpeechChunk {
  text: string;
  /** The paragraph's index in the split at blank lines, as the reader numbers them. */
  paragraphIndex: number;
}

const ABBREVIATIONS = new Set([
  "mr.",
  "mrs.",
  "ms.",
  "dr.",
  "st.",
  "prof.",
  "sr.",
  "jr.",
  "vs.",
  "etc.",
  "e.g.",
  "i.e.",
  "cf.",
  "no.",
]);

// End marks, then closing quotes or brackets, then the white space after them.
const SENTENCE_END = /([.!?…]+)["'”’)\]]*\s+/g;

function endsASentence(text: string, marksEnd: number, next: string): boolean {
  if (!/^["'“‘([]?[A-Z0-9]/.test(next)) return false;
  const word = text.slice(text.lastIndexOf(" ", marksEnd - 1) + 1, marksEnd).replace(/^["'“‘([]+/, "");
  return !ABBREVIATIONS.has(word.toLowerCase()) && !/^[A-Z]\.$/.test(word);
}

export function splitSentences(paragraph: string): string[] {
  const text = paragraph.replace(/\s+/g, " ").trim();
  if (text === "") return [];
  const sentences: string[] = [];
  let start = 0;
  for (const match of text.matchAll(SENTENCE_END)) {
    const end = (match.index ?? 0) + match[0].length;
    const marksEnd = (match.index ?? 0) + (match[1] ?? "").length;
    if (!endsASentence(text, marksEnd, text.slice(end, end + 2))) continue;
    const sentence = text.slice(start, end).trim();
    if (sentence !== "") sentences.push(sentence);
    start = end;
  }
  const rest = text.slice(start).trim();
  if (rest !== "") sentences.push(rest);
  return sentences;
}

/** A sentence too long for one piece, cut at spaces into runs of at most `limit`. */
function wordRuns(sentence: string, limit: number): string[] {
  const runs: string[] = [];
  let run = "";
  for (const word of sentence.split(" ")) {
    if (run !== "" && run.length + 1 + word.length > limit) {
      runs.push(run);
      run = word;
    } else {
      run = run === "" ? word : `${run} ${word}`;
    }
  }
  if (run !== "") runs.push(run);
  return runs;
}

export function speechChunks(text: string, limit = SPEECH_CHUNK_LIMIT): SpeechChunk[] {
  const chunks: SpeechChunk[] = [];
  text.split(/\n{2,}/).forEach((part, paragraphIndex) => {
    let piece = "";
    const close = () => {
      if (piece !== "") chunks.push({ text: piece, paragraphIndex });
      piece = "";
    };
    for (const sentence of splitSentences(part.trim())) {
      if (sentence.length > limit) {
        close();
        for (const run of wordRuns(sentence, limit)) chunks.push({ text: run, paragraphIndex });
      } else if (piece !== "" && piece.length + 1 + sentence.length > limit) {
        close();
        piece = sentence;
      } else {
        piece = piece === "" ? sentence : `${piece} ${sentence}`;
      }
    }
    close();
  });
  return chunks;
}
