#!/bin/sh
# A stand-in for the speech engine, for tests only: it speaks no word. It
# keeps the contract the program relies on: the passage on standard input,
# "--model M --length_scale S --output_file F" as its arguments, a WAV file
# written to F and exit status 0. The WAV's 8-bit samples are the passage's
# bytes, so every answer can be told from the others.
#
# In its working folder it appends one line per run to "stand-in-runs" (the
# arguments it was given), and the word "overlap" when another run of it was
# still going. A word in the file "stand-in-mode" there makes it misbehave:
#   fail          two lines of error output, the second ending in CR LF; exit 1
#   silent-fail   exit 1 without any error output
#   no-output     exit 0 without writing the file
#   short         write "RIFF", four bytes and "WAVE" only: 12 bytes
#   thirteen      the same 12 bytes and one more
#   hang          never end, in a process of its own (a time limit must stop both)
#   hold          wait for the file "stand-in-release" before writing
#   close-input   close standard input at once, then fail
set -u
echo "$*" >> stand-in-runs
mode=$(cat stand-in-mode 2>/dev/null || true)
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --output_file) out="$2"; shift 2 ;;
    *) shift ;;
  esac
done

case "$mode" in
  close-input) exec 0<&-; echo "input closed" >&2; exit 1 ;;
  hang) echo $$ > stand-in-pid; sleep 600 & echo $! > stand-in-child-pid; wait; exit 0 ;;
esac

if ! mkdir stand-in-busy 2>/dev/null; then echo overlap >> stand-in-runs; fi
cat > stand-in-passage

if [ "$mode" = hold ]; then
  tries=0
  while [ ! -e stand-in-release ] && [ $tries -lt 1200 ]; do sleep 0.05; tries=$((tries + 1)); done
fi

# Little-endian bytes of a number: le VALUE COUNT
le() {
  v=$1; c=$2; s=""
  while [ "$c" -gt 0 ]; do s="$s\\$(printf '%03o' $((v & 255)))"; v=$((v >> 8)); c=$((c - 1)); done
  printf "$s"
}

status=0
case "$mode" in
  fail) printf 'loading the voice\nthe voice model is damaged\r\n' >&2; status=1 ;;
  silent-fail) status=1 ;;
  no-output) ;;
  short) printf 'RIFF\001\002\003\004WAVE' > "$out" ;;
  thirteen) printf 'RIFF\001\002\003\004WAVEx' > "$out" ;;
  *)
    size=$(wc -c < stand-in-passage)
    { printf 'RIFF'; le $((36 + size)) 4; printf 'WAVEfmt '; le 16 4; le 1 2; le 1 2; le 16000 4; le 16000 4
      le 1 2; le 8 2; printf 'data'; le "$size" 4; cat stand-in-passage; } > "$out" ;;
esac
rmdir stand-in-busy 2>/dev/null
exit $status
