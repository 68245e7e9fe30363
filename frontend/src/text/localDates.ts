// Every date the page shows without a form of its own goes through here, so
// one screen never writes 17.12.2026 beside Dec 17, 2026: the forms below are
// written by the system's locale (the browser's, or the desktop's LANG in the
// window). A caller whose screen fixes a language names that locale.

const FORMS = {
  /** The locale's own short date: 12/17/2026, 17.12.2026. */
  date: {},
  /** The month abbreviated, the day and the year: Dec 17, 2026; 17. Dez. 2026. */
  shortDate: { month: "short", day: "numeric", year: "numeric" },
  /** The month abbreviated and the day: Dec 17; 17. Dez. */
  shortMonthDay: { month: "short", day: "numeric" },
  /** The month's name and the day: December 17; 17. Dezember. */
  monthDay: { month: "long", day: "numeric" },
  /** The month abbreviated, the day and the time to the minute: Dec 17, 3:07 PM. */
  dayAndTime: { month: "short", day: "numeric", hour: "numeric", minute: "2-digit" },
  /** The locale's time of day to the second: 3:07:09 PM, 15:07:09. */
  time: { hour: "numeric", minute: "2-digit", second: "2-digit" },
} satisfies Record<string, Intl.DateTimeFormatOptions>;

export type DateForm = keyof typeof FORMS;

// A formatter costs far more to build than to use: one per locale and form.
const formatters = new Map<string, Intl.DateTimeFormat>();

function formatter(form: DateForm, locale: string | undefined): Intl.DateTimeFormat {
  const key = `${locale ?? ""} ${form}`;
  let found = formatters.get(key);
  if (!found) {
    found = new Intl.DateTimeFormat(locale, FORMS[form]);
    formatters.set(key, found);
  }
  return found;
}

/**
 * Builds the formatter of the system's short date ahead of its first use. The
 * first formatter a page builds loads the locale's calendar data, a task of a
 * hundred milliseconds and more: built while the page is idle, it is not paid
 * by the first screen that shows dates, when keys may be waiting.
 */
export function prepareLocalDates(): void {
  formatter("date", undefined);
}

/** A date or a time text in the given form; a value that is no time gives the empty text. */
export function formatLocalDate(value: Date | string | number, form: DateForm = "date", locale?: string): string {
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? "" : formatter(form, locale).format(date);
}
